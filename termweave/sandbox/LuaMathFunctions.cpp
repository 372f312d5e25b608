#include "termweave/sandbox/LuaMathFunctions.h"

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaCharges.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// Whether the value at `a` goes before the one at `b` in what is sought; Lua
// compares the arguments in this order, which a script's __lt can tell.
bool greater(lua_State* L, int a, int b)
{
    return lua_compare(L, b, a, LUA_OPLT);
}

bool less(lua_State* L, int a, int b)
{
    return lua_compare(L, a, b, LUA_OPLT);
}

// The first of the arguments that no later one goes before.
int extreme(lua_State* L, bool (*before)(lua_State*, int, int))
{
    int count = lua_gettop(L);
    luaL_argcheck(L, count >= 1, 1, "value expected");
    int best = 1;
    for (int i = 2; i <= count; ++i) {
        LuaCharges::chargeComparison(L, best, i);
        if (before(L, i, best))
            best = i;
    }
    lua_pushvalue(L, best);
    return 1;
}

int max(lua_State* L)
{
    return extreme(L, greater);
}

int min(lua_State* L)
{
    return extreme(L, less);
}

} // namespace

const luaL_Reg LuaMathFunctions::kFunctions[] = {{"max", max}, {"min", min}, {nullptr, nullptr}};

} // namespace TERMWEAVE
