#ifndef TERMWEAVE_SANDBOX_LUABUDGET_H
#define TERMWEAVE_SANDBOX_LUABUDGET_H

#include <pthread.h>

#include <cstddef>
#include <string>

#include "termweave/sandbox/LuaOutput.h"
#include "termweave/sandbox/LuaStackGuard.h"
#include "termweave/sandbox/LuaWatchdog.h"
#include "termweave/sandbox/ScriptLimits.h"

struct lua_State;
struct lua_Debug;

namespace TERMWEAVE {

// The account of one interpreter, which lives for one request: the
// instructions of each call into the script, its memory, CPU time and the
// texts it hands back over the whole request. What library functions that
// work in C cost is LuaCharges'; each charge is also where such a function
// stops once the CPU ceiling has passed or the C stack runs low. The first
// limit broken ends the request: every later call is refused. Kept beside the
// interpreter and reached from any of its threads through the allocator's user
// data.
class LuaBudget {
public:
    struct Limits {
        long long instructions;
        size_t bytes;
        double cpuSeconds = kScriptCpuCeilingSeconds;
        size_t requestTexts = kScriptRequestTextsCeiling;
    };

    // Instructions between two counts; small enough to end a call soon after
    // its budget, large enough to cost nothing measurable.
    static constexpr int kHookStep = 1000;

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
    // it would take the request's texts past their ceiling. Each one is copied
    // by the host, which may keep it for the whole request, and what a
    // conversion becomes costs the rule-language compiler a token for every
    // blank; a whole home's conversions take a small share of the ceiling.
    bool handBack(size_t bytes);
    LuaOutput& output() { return printed; }
    // The watch of the request's CPU time, which the engine's own work shares.
    LuaWatchdog::Watch& cpuWatch() { return watch; }

    // Charges work done where the count hook does not see it; raises the
    // budget error once the call has spent everything.
    static void charge(lua_State* L, long long instructions);
    // The script goes on in another of its Lua threads.
    static void switchTo(lua_State* L, lua_State* running);
    // Raises the error of the limit that ended the request or spent the call,
    // if any: code that caught an error must not go on after one.
    static void raiseIfSpent(lua_State* L);
    static bool isSpent(lua_State* L);
    // A limit's error is raised when nothing more may be made: its text is
    // made once, at the start, and kept, so that raising it makes nothing.
    static void keepLimitTexts(lua_State* L);
    static size_t bytesInUse(lua_State* L);
    static size_t bytesLeft(lua_State* L);
    // What the current call may still spend before charge raises.
    static long long instructionsLeft(lua_State* L);
    static LuaOutput& output(lua_State* L) { return of(L).printed; }
    static const LuaStackGuard& stackGuard(lua_State* L) { return of(L).stack; }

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
            watch.expired(LuaWatchdog::SCRIPT);
    }
    const char* spentLimit() const;
    void followThread();
    static void raiseEnd(lua_State* L, const char* limit);

    Limits limits;
    size_t bytesUsed;
    long long instructionsUsed;
    size_t textsHandedBack;
    bool memoryRefused;
    std::string endedBy;
    LuaWatchdog::Watch watch;
    // What the thread did before the call, which it goes back to after it.
    LuaWatchdog::Work workAfterCall;
    // The thread that calls the script, whose CPU clock the watchdog reads and
    // whose stack the guard keeps.
    pthread_t followedThread;
    clockid_t followedClock;
    LuaStackGuard stack;
    LuaOutput printed;
};

} // namespace TERMWEAVE

#endif
