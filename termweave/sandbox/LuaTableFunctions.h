#ifndef TERMWEAVE_SANDBOX_LUATABLEFUNCTIONS_H
#define TERMWEAVE_SANDBOX_LUATABLEFUNCTIONS_H

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaGuard.h"

namespace TERMWEAVE {

// table.insert, table.remove, table.move, table.concat, table.unpack and
// ipairs as Lua 5.3 has them, each element access charged to the call's budget
// as it is made; table.sort is Lua's own with each comparison charged. Lua's
// run their loops in C, where the count hook sees nothing, and an access
// through a chain of __index or __newindex tables walks the whole chain.
class LuaTableFunctions {
public:
    // Ours in the table library: all but sort.
    static const luaL_Reg kFunctions[];
    // Lua's sort, behind the check that charges its comparisons.
    static const LuaGuard::Check kChecks[];
    // Ours in the base library: ipairs.
    static const luaL_Reg kBaseFunctions[];
};

} // namespace TERMWEAVE

#endif
