#include "termweave/LuaProtectedCalls.h"

#include <lua5.3/lua.hpp>

#include "termweave/LuaBudget.h"
#include "termweave/LuaGuard.h"

namespace TERMWEAVE {

namespace {

// The values of the stack below xpcall's results: the function and its handler.
const lua_KContext kXpcallBelow = 2;

// What a protected call returns once it is over, at once or after a yield.
int finish(lua_State* L, int status, lua_KContext below)
{
    LuaBudget::raiseIfSpent(L);
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        return 2;
    }
    return lua_gettop(L) - static_cast<int>(below);
}

int protectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, finish);
    return finish(L, status, 0);
}

// Upvalue 1 the script's message handler, which runs only while the budget lasts.
int meteredHandler(lua_State* L)
{
    if (LuaBudget::isSpent(L))
        return 1; // the error as it is
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int protectedCallWithHandler(lua_State* L)
{
    int arguments = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, meteredHandler, 1);
    lua_replace(L, 2);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    int status = lua_pcallk(L, arguments - 2, LUA_MULTRET, 2, kXpcallBelow, finish);
    return finish(L, status, kXpcallBelow);
}

} // namespace

void LuaProtectedCalls::install(lua_State* L, int globals)
{
    globals = lua_absindex(L, globals);
    lua_pushcfunction(L, protectedCall);
    lua_setfield(L, globals, "pcall");
    lua_pushcfunction(L, protectedCallWithHandler);
    lua_setfield(L, globals, "xpcall");
    // A coroutine that failed of the spent budget fails its resumer as well.
    lua_getfield(L, globals, LUA_COLIBNAME);
    LuaGuard::passSpentBudget(L, -1, "resume");
    lua_pop(L, 1);
}

} // namespace TERMWEAVE
