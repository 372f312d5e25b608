#ifndef TERMWEAVE_SANDBOX_LUAMETATABLES_H
#define TERMWEAVE_SANDBOX_LUAMETATABLES_H

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaGuard.h"

namespace TERMWEAVE {

// setmetatable, getmetatable and rawset as Lua has them, except that no table
// of the script becomes weak. Lua's collector resolves the entries of a table
// with weak keys one pass at a time, in C where no hook fires: a table whose
// values chain to earlier keys makes one collection take minutes. A metatable's
// "__mode" is read at every collection, not when the metatable is set, so a
// table used as a metatable is sealed: it is refused when it holds "__mode",
// and from then on its own metatable is a guard of the sandbox whose
// __newindex refuses the key. A metatable the script gives such a table is
// kept aside and answered by the guard's metamethods, so the script sees the
// metatables it set and their metamethods work as before.
class LuaMetatables {
public:
    // Ours in the base library: setmetatable and getmetatable.
    static const luaL_Reg kFunctions[];
    // Lua's rawset, behind the check that keeps "__mode" out of a sealed table.
    static const LuaGuard::Check kChecks[];
    // Makes the guards' metamethods once for the interpreter whose globals are at `globals`.
    static void setUp(lua_State* L, int globals);
};

} // namespace TERMWEAVE

#endif
