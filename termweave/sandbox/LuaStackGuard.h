#ifndef TERMWEAVE_SANDBOX_LUASTACKGUARD_H
#define TERMWEAVE_SANDBOX_LUASTACKGUARD_H

#include <cstddef>

#include "termweave/sandbox/ScriptLimits.h"

struct lua_State;

namespace TERMWEAVE {

// Keeps kScriptStackReserve of C stack free below every library function that
// may call back into the script: what Lua's own nesting of C calls and of its
// parser may still take below the last check, with room to spare for a host
// that guards the end of its threads' stacks (a Java VM does). A script that
// nests deeper fails with Lua's catchable "C stack overflow" instead of ending
// the process. Each interpreter's budget keeps one, which follows the thread
// that calls the script.
class LuaStackGuard {
public:
    LuaStackGuard() : floor(nullptr) {}

    // Guards the stack of the calling thread from now on.
    void followThisThread();
    // True once a thread's stack is followed: the system may not tell its end.
    bool follows() const { return floor != nullptr; }
    // True when less than the reserve is left below the caller.
    bool isLow() const
    {
        const char* here = static_cast<const char*>(__builtin_frame_address(0));
        return floor != nullptr && here - floor < static_cast<ptrdiff_t>(kScriptStackReserve);
    }

    // The guard of the interpreter's call: raises "C stack overflow" when its stack is low.
    static void check(lua_State* L);
    static bool isLow(lua_State* L);
    static void raiseOverflow(lua_State* L);

private:
    // The lowest address of the followed thread's stack; null while unknown,
    // and then nothing is checked.
    const char* floor;
};

} // namespace TERMWEAVE

#endif
