#ifndef TERMWEAVE_SANDBOX_LUATABLEFUNCTIONS_H
#define TERMWEAVE_SANDBOX_LUATABLEFUNCTIONS_H

struct lua_State;

namespace TERMWEAVE {

// table.insert, table.remove, table.move, table.concat, table.unpack and
// ipairs as Lua 5.3 has them, each element access charged to the call's budget
// as it is made; table.sort is Lua's own with each comparison charged. Lua's
// run their loops in C, where the count hook sees nothing, and an access
// through a chain of __index or __newindex tables walks the whole chain.
class LuaTableFunctions {
public:
    // Replaces the functions of the table library and ipairs of the globals at
    // `globals`.
    static void install(lua_State* L, int globals);
};

} // namespace TERMWEAVE

#endif
