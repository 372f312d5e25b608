#ifndef TERMWEAVE_SANDBOX_LUAGUARD_H
#define TERMWEAVE_SANDBOX_LUAGUARD_H

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// Library functions wrapped for the sandbox: a check runs before the function,
// on the same arguments, and raises to refuse the call, charges its work to the
// budget or narrows its arguments. Every guarded function first checks that
// the C stack has room for it.
class LuaGuard {
public:
    struct Check {
        const char* name;
        lua_CFunction check;
    };

    // Guards the named functions of the table at `table`; the rows end with a
    // null name, as a luaL_Reg list does.
    static void guard(lua_State* L, int table, const Check* checks);
    // Each value the named function returns is charged as one instruction: it
    // made them in C, one by one.
    static void chargeResults(lua_State* L, int table, const char* name);
};

} // namespace TERMWEAVE

#endif
