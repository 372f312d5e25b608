#ifndef TERMWEAVE_SANDBOX_LUAPATTERNFUNCTIONS_H
#define TERMWEAVE_SANDBOX_LUAPATTERNFUNCTIONS_H

struct lua_State;

namespace TERMWEAVE {

// string.find, string.match, string.gmatch and string.gsub as Lua has them,
// matched by LuaPattern so that their work is charged to the call's budget:
// Lua's own run in C, where the count hook cannot stop a backtracking pattern.
class LuaPatternFunctions {
public:
    // Replaces the four functions in the string library table at `table`,
    // which strings share as their methods.
    static void install(lua_State* L, int table);
};

} // namespace TERMWEAVE

#endif
