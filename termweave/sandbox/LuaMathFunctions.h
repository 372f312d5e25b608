#ifndef TERMWEAVE_SANDBOX_LUAMATHFUNCTIONS_H
#define TERMWEAVE_SANDBOX_LUAMATHFUNCTIONS_H

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// math.max and math.min as Lua 5.3 has them, each comparison charged to the
// call's budget before it is made: Lua's compare in C, where the count hook
// sees nothing, and two long texts of zero bytes take a third of a second.
class LuaMathFunctions {
public:
    // Ours in the math library.
    static const luaL_Reg kFunctions[];
};

} // namespace TERMWEAVE

#endif
