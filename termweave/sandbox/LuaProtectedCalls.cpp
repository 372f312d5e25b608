#include "termweave/sandbox/LuaProtectedCalls.h"

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaCharges.h"
#include "termweave/sandbox/LuaStackGuard.h"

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
    LuaStackGuard::check(L);
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, finish);
    return finish(L, status, 0);
}

// Upvalue 1 the script's message handler, which runs only while the budget
// lasts and the C stack allows: Lua calls it where the error was raised, which
// may be a stack overflow.
int meteredHandler(lua_State* L)
{
    if (LuaBudget::isSpent(L) || LuaStackGuard::isLow(L))
        return 1; // the error as it is
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int protectedCallWithHandler(lua_State* L)
{
    LuaStackGuard::check(L);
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

// Resumes `co` with the top `arguments` values of L as Lua does, and tells the
// watchdog which Lua thread runs meanwhile. Leaves the results, or the error,
// on L; the count of results, or -1 for an error. A coroutine that failed of
// the spent budget fails its resumer as well.
int resume(lua_State* L, lua_State* co, int arguments)
{
    LuaStackGuard::check(L);
    if (!lua_checkstack(co, arguments)) {
        lua_pushliteral(L, "too many arguments to resume");
        return -1;
    }
    if (lua_status(co) == LUA_OK && lua_gettop(co) == 0) {
        lua_pushliteral(L, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(L, co, arguments);
    LuaBudget::switchTo(L, co);
    int status = lua_resume(co, L, arguments);
    LuaBudget::switchTo(L, L);
    LuaBudget::raiseIfSpent(L);
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_xmove(co, L, 1);
        return -1;
    }
    int results = lua_gettop(co);
    if (!lua_checkstack(L, results + 1)) {
        lua_pop(co, results);
        lua_pushliteral(L, "too many results to resume");
        return -1;
    }
    lua_xmove(co, L, results);
    return results;
}

int coroutineResume(lua_State* L)
{
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co != nullptr, 1, "thread expected");
    int results = resume(L, co, lua_gettop(L) - 1);
    lua_pushboolean(L, results >= 0);
    lua_insert(L, results >= 0 ? -(results + 1) : -2);
    return results >= 0 ? results + 1 : 2;
}

// Upvalue 1 the coroutine; its error passes on, a text with the place of the call.
int wrappedCoroutine(lua_State* L)
{
    int results = resume(L, lua_tothread(L, lua_upvalueindex(1)), lua_gettop(L));
    if (results >= 0)
        return results;
    if (lua_type(L, -1) == LUA_TSTRING) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int coroutineWrap(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    LuaCharges::chargeNewThread(L);
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, wrappedCoroutine, 1);
    return 1;
}

} // namespace

const luaL_Reg LuaProtectedCalls::kBaseFunctions[] = {
    {"pcall", protectedCall}, {"xpcall", protectedCallWithHandler}, {nullptr, nullptr}};
const luaL_Reg LuaProtectedCalls::kCoroutineFunctions[] = {
    {"resume", coroutineResume}, {"wrap", coroutineWrap}, {nullptr, nullptr}};

} // namespace TERMWEAVE
