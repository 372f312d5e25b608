#ifndef TERMWEAVE_LUABUDGET_H
#define TERMWEAVE_LUABUDGET_H

#include <cstddef>
#include <string>

struct lua_State;
struct lua_Debug;

namespace TERMWEAVE {

// The script may come with the request, so no call into it may run or grow
// without bound: the host can be a Java VM that must outlive any script.
const long long SCRIPT_INSTRUCTION_BUDGET = 100000000;
const size_t SCRIPT_MEMORY_CEILING = 256u * 1024u * 1024u;

// What one interpreter may spend: its instructions are counted per call into
// the script, its memory over its whole life. Kept beside the interpreter and
// reached from any of its threads through the allocator's user data.
class LuaBudget {
public:
    struct Limits {
        long long instructions;
        size_t bytes;
    };

    LuaBudget();
    LuaBudget(const LuaBudget&) = delete;
    LuaBudget& operator=(const LuaBudget&) = delete;

    // A new interpreter that allocates through this budget and counts its
    // instructions; null when not even its first blocks fit.
    lua_State* newState();
    // Starts the count of one call into the script.
    void startCall(lua_State* L);
    // The engine's text for a failed call that overspent, else the empty text.
    std::string overspent() const;

    // Charges work done where the count hook does not see it; raises the
    // budget error once the call has spent everything.
    static void charge(lua_State* L, long long instructions);
    // A new thread runs up to one hook step before its first count.
    static void chargeNewThread(lua_State* L);
    // A full collection costs in proportion to the memory in use.
    static void chargeCollection(lua_State* L);
    // Raises the memory error unless a block of this size still fits.
    static void reserve(lua_State* L, size_t bytes);
    static size_t bytesLeft(lua_State* L);
    // What the current call may still spend before charge raises.
    static long long instructionsLeft(lua_State* L);

    // Lets the tests end hostile scripts quickly; interpreters started
    // afterwards use these limits.
    static void setLimitsForTests(const Limits& limits);

private:
    static LuaBudget& of(lua_State* L);
    static void* allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* L, lua_Debug* ar);
    static void raiseSpent(lua_State* L);

    Limits limits;
    size_t bytesUsed;
    long long instructionsUsed;
    bool instructionsSpent;
    bool memoryRefused;
};

} // namespace TERMWEAVE

#endif
