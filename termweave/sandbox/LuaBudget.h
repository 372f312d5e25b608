#ifndef TERMWEAVE_SANDBOX_LUABUDGET_H
#define TERMWEAVE_SANDBOX_LUABUDGET_H

#include <pthread.h>

#include <cstddef>
#include <string>

#include "termweave/sandbox/LuaOutput.h"
#include "termweave/sandbox/LuaWatchdog.h"

struct lua_State;
struct lua_Debug;

namespace TERMWEAVE {

// The script may come with the request, so no call into it may run or grow
// without bound: the host can be a Java VM that must outlive any script.
const long long kScriptInstructionBudget = 100000000;
const size_t kScriptMemoryCeiling = 256u * 1024u * 1024u;
// A backstop for work the instruction count misjudges: the thread's CPU time
// spent inside the script over the whole request.
const double kScriptCpuCeilingSeconds = 10.0;
// The C stack the sandbox keeps free below every library function that may
// call back into the script: what Lua's own nesting of C calls and of its
// parser may still take below the last check, with room to spare for a host
// that guards the end of its threads' stacks (a Java VM does).
const size_t kScriptStackReserve = 192u * 1024u;
// The texts the script hands back in one request together, conversions,
// globals read and error texts alike: each one is copied by the host, which
// may keep it for the whole request, and what a conversion becomes costs the
// rule-language compiler a token for every blank. A whole home's conversions
// take a small share of it.
const size_t kScriptResultsCeiling = 4u * 1024u * 1024u;

// What one interpreter may spend: its instructions are counted per call into
// the script, its memory and CPU time over its whole life, which is one request.
// Library functions that work in C, where no instruction is counted, charge
// their work as instructions; each charge is also where such a function stops
// once the CPU ceiling has passed or the C stack runs low. The first limit
// broken ends the request: every later call is refused. Kept beside the
// interpreter and reached from any of its threads through the allocator's user
// data.
class LuaBudget {
public:
    struct Limits {
        long long instructions;
        size_t bytes;
        double cpuSeconds = kScriptCpuCeilingSeconds;
        size_t results = kScriptResultsCeiling;
    };

    LuaBudget();
    ~LuaBudget();
    LuaBudget(const LuaBudget&) = delete;
    LuaBudget& operator=(const LuaBudget&) = delete;

    // A new interpreter that allocates through this budget and counts its
    // instructions, for a new request; null when not even its first blocks fit.
    lua_State* newState();
    // Closes the interpreter newState made.
    void close(lua_State* L);
    // Starts and ends the count of one call into the script.
    void startCall(lua_State* L);
    void endCall();
    // The limit that ended the request, or the empty text while none has.
    const std::string& ended() const { return endedBy; }
    // Decides whether a call that failed with the error object on top failed of
    // a limit, which then ends the request; the limit's text, or the empty text
    // when the script's own error ended the call.
    std::string limitOfFailure(lua_State* L, int code);
    // Counts a text the script hands back; false, with the request ended, when
    // it would take the request's texts past their ceiling.
    bool handBack(size_t bytes);
    LuaOutput& output() { return printed; }

    // Charges work done where the count hook does not see it; raises the
    // budget error once the call has spent everything.
    static void charge(lua_State* L, long long instructions);
    // Work over bytes in C, charged at a rate near what Lua code costs.
    static void chargeBytes(lua_State* L, size_t bytes);
    // A new thread runs up to one hook step before its first count.
    static void chargeNewThread(lua_State* L);
    // The script goes on in another of its Lua threads.
    static void switchTo(lua_State* L, lua_State* running);
    // Raises Lua's "C stack overflow" when less than the reserve is left.
    static void checkStack(lua_State* L);
    static bool stackIsLow(lua_State* L);
    // A full collection costs in proportion to the memory in use.
    static void chargeCollection(lua_State* L);
    // Raises the error of the limit that ended the request or spent the call,
    // if any: code that caught an error must not go on after one.
    static void raiseIfSpent(lua_State* L);
    static bool isSpent(lua_State* L);
    // A limit's error is raised when nothing more may be made: its text is
    // made once, at the start, and kept, so that raising it makes nothing.
    static void keepLimitTexts(lua_State* L);
    static size_t bytesLeft(lua_State* L);
    // What the current call may still spend before charge raises.
    static long long instructionsLeft(lua_State* L);
    static LuaOutput& output(lua_State* L) { return of(L).printed; }

    // Lets the tests end hostile scripts quickly; interpreters started
    // afterwards use these limits.
    static void setLimitsForTests(const Limits& limits);

private:
    static LuaBudget& of(lua_State* L);
    static void* allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* L, lua_Debug* ar);
    void addWork(long long instructions);
    bool overspent() const
    {
        return !endedBy.empty() || instructionsUsed > limits.instructions ||
            watch.expired.load(std::memory_order_relaxed);
    }
    const char* spentLimit() const;
    bool stackIsLow() const;
    static void raiseStackOverflow(lua_State* L);
    void followThread();
    static void raiseEnd(lua_State* L, const char* limit);

    Limits limits;
    size_t bytesUsed;
    long long instructionsUsed;
    size_t resultsHandedBack;
    bool memoryRefused;
    std::string endedBy;
    LuaWatchdog::Watch watch;
    // The thread that calls the script, and the lowest address of its stack.
    pthread_t followedThread;
    clockid_t followedClock;
    const char* stackFloor;
    LuaOutput printed;
};

} // namespace TERMWEAVE

#endif
