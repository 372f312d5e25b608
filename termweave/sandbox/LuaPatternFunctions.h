#ifndef TERMWEAVE_SANDBOX_LUAPATTERNFUNCTIONS_H
#define TERMWEAVE_SANDBOX_LUAPATTERNFUNCTIONS_H

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// string.find, string.match, string.gmatch and string.gsub as Lua has them,
// matched by LuaPattern so that their work is charged to the call's budget:
// Lua's own run in C, where the count hook cannot stop a backtracking pattern.
class LuaPatternFunctions {
public:
    // Ours in the string library, which strings share as their methods.
    static const luaL_Reg kFunctions[];
};

} // namespace TERMWEAVE

#endif
