#include "termweave/sandbox/LuaGuard.h"

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaStackGuard.h"

namespace TERMWEAVE {

namespace {

bool hasUpvalues(lua_State* L, int function)
{
    if (lua_getupvalue(L, function, 1) == nullptr)
        return false;
    lua_pop(L, 1);
    return true;
}

// Calls the function at upvalue 1 with the arguments of this call. A C function
// that needs no upvalues of its own runs as this call, so that its errors name
// it as the script called it.
int callGuarded(lua_State* L)
{
    lua_CFunction guarded = lua_tocfunction(L, lua_upvalueindex(1));
    if (guarded != nullptr && !hasUpvalues(L, lua_upvalueindex(1)))
        return guarded(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Upvalue 1 the guarded function, upvalue 2 its check. A guarded function may
// call back into the script, so it runs only where the C stack allows.
int checkedCall(lua_State* L)
{
    LuaStackGuard::check(L);
    lua_tocfunction(L, lua_upvalueindex(2))(L);
    return callGuarded(L);
}

int resultsCharged(lua_State* L)
{
    int results = callGuarded(L);
    LuaBudget::charge(L, results);
    return results;
}

void wrap(lua_State* L, int table, const char* name, lua_CFunction wrapper)
{
    table = lua_absindex(L, table);
    lua_getfield(L, table, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, table, name);
}

} // namespace

void LuaGuard::guard(lua_State* L, int table, const Check* checks)
{
    table = lua_absindex(L, table);
    for (const Check* row = checks; row->name != nullptr; ++row) {
        lua_getfield(L, table, row->name);
        lua_pushcfunction(L, row->check);
        lua_pushcclosure(L, checkedCall, 2);
        lua_setfield(L, table, row->name);
    }
}

void LuaGuard::chargeResults(lua_State* L, int table, const char* name)
{
    wrap(L, table, name, resultsCharged);
}

} // namespace TERMWEAVE
