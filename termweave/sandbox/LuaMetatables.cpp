#include "termweave/sandbox/LuaMetatables.h"

#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaGuard.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// A guard keeps under this key the metatable the script gave the sealed
// table, or false; no script can make the key, a light userdata.
const char kScriptMetatableKey = 0;
// Where the interpreter keeps the guards' metamethods, made once.
const char* const kForwardersKey = "termweave.metatableForwarders";
const char* const kModeField = "__mode";
const char* const kGcRefused = "__gc is not available to the conversion script";
const char* const kModeRefused = "__mode is not available to the conversion script";

bool isGuard(lua_State* L, int table)
{
    bool guard = lua_rawgetp(L, table, &kScriptMetatableKey) != LUA_TNIL;
    lua_pop(L, 1);
    return guard;
}

bool isSealed(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return false;
    bool sealed = isGuard(L, -1);
    lua_pop(L, 1);
    return sealed;
}

// Pushes the metatable the script gave the value, which a guard keeps aside;
// pushes nothing and answers false when there is none.
bool pushScriptMetatable(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return false;
    if (lua_rawgetp(L, -1, &kScriptMetatableKey) == LUA_TNIL) {
        lua_pop(L, 1);
        return true;
    }
    lua_remove(L, -2);
    if (lua_toboolean(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

// Pushes a field of that metatable as Lua reads metamethods, raw; nil when none.
int pushScriptMetafield(lua_State* L, int index, const char* field)
{
    if (!pushScriptMetatable(L, index)) {
        lua_pushnil(L);
        return LUA_TNIL;
    }
    lua_pushstring(L, field);
    int type = lua_rawget(L, -2);
    lua_remove(L, -2);
    return type;
}

bool isModeKey(lua_State* L, int index)
{
    size_t length = 0;
    const char* key = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &length) : nullptr;
    return key != nullptr && length == std::strlen(kModeField) && std::memcmp(key, kModeField, length) == 0;
}

// The value's type as Lua names it in errors: a metatable's "__name" text first.
const char* typeName(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TTABLE && pushScriptMetafield(L, index, "__name") == LUA_TSTRING)
        return lua_tostring(L, -1); // kept on the stack until the error is raised
    if (lua_type(L, index) == LUA_TTABLE)
        lua_pop(L, 1);
    return luaL_typename(L, index);
}

int typeError(lua_State* L, int index, const char* operation)
{
    return luaL_error(L, "attempt to %s a %s value", operation, typeName(L, index));
}

// The handler of a binary event as Lua finds it: the first operand's, else the
// second's; false, with nothing pushed, when neither has one.
bool pushHandler(lua_State* L, const char* event)
{
    for (int operand = 1; operand <= 2; ++operand) {
        if (pushScriptMetafield(L, operand, event) != LUA_TNIL)
            return true;
        lua_pop(L, 1);
    }
    return false;
}

// What a handler gave, once it returns, or once it resumes after a yield: Lua
// lets metamethods yield, and so must the guard's.
int handlerResult(lua_State*, int, lua_KContext)
{
    return 1;
}

int allResults(lua_State* L, int, lua_KContext)
{
    return lua_gettop(L);
}

int negatedResult(lua_State* L, int, lua_KContext)
{
    lua_pushboolean(L, !lua_toboolean(L, -1));
    return 1;
}

int callHandler(lua_State* L, lua_KFunction finish = handlerResult)
{
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_callk(L, 2, 1, 0, finish);
    return finish(L, LUA_OK, 0);
}

const char* eventOf(lua_State* L)
{
    return lua_tostring(L, lua_upvalueindex(1));
}

// The metamethods of a guard whose sealed table has a metatable of the
// script's: each does what that metatable would, and what Lua does without it.
// Upvalue 1 the event, upvalue 2 Lua's `next`.

int forwardIndex(lua_State* L)
{
    int type = pushScriptMetafield(L, 1, "__index");
    if (type == LUA_TNIL)
        return 1;
    if (type == LUA_TFUNCTION)
        return callHandler(L);
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
    return 1;
}

int forwardArithmetic(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    return typeError(L, lua_isnumber(L, 1) ? 2 : 1, "perform arithmetic on");
}

int forwardBitwise(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    return typeError(L, lua_isnumber(L, 1) ? 2 : 1, "perform bitwise operation on");
}

int forwardConcat(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    bool firstIsText = lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER;
    return typeError(L, firstIsText ? 2 : 1, "concatenate");
}

int forwardEqual(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    lua_pushboolean(L, 0);
    return 1;
}

int orderError(lua_State* L)
{
    const char* first = typeName(L, 1);
    const char* second = typeName(L, 2);
    if (std::strcmp(first, second) == 0)
        return luaL_error(L, "attempt to compare two %s values", first);
    return luaL_error(L, "attempt to compare %s with %s", first, second);
}

int forwardLessThan(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    return orderError(L);
}

// Without __le, a <= b is not (b < a).
int forwardLessEqual(lua_State* L)
{
    if (pushHandler(L, eventOf(L)))
        return callHandler(L);
    lua_settop(L, 2);
    lua_insert(L, 1);
    if (!pushHandler(L, "__lt")) {
        lua_insert(L, 1);
        return orderError(L);
    }
    return callHandler(L, negatedResult);
}

int forwardLength(lua_State* L)
{
    if (pushScriptMetafield(L, 1, "__len") != LUA_TNIL)
        return callHandler(L);
    lua_pushinteger(L, static_cast<lua_Integer>(lua_rawlen(L, 1)));
    return 1;
}

// Lua names the called variable when it cannot call it; the name of this call
// is that variable's.
int callError(lua_State* L)
{
    lua_Debug call;
    if (lua_getstack(L, 0, &call) && lua_getinfo(L, "n", &call) && call.namewhat != nullptr && *call.namewhat != '\0')
        return luaL_error(L, "attempt to call a %s value (%s '%s')", typeName(L, 1), call.namewhat, call.name);
    return typeError(L, 1, "call");
}

int forwardCall(lua_State* L)
{
    if (pushScriptMetafield(L, 1, "__call") == LUA_TNIL)
        return callError(L);
    lua_insert(L, 1);
    lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, allResults);
    return allResults(L, LUA_OK, 0);
}

int forwardToString(lua_State* L)
{
    if (pushScriptMetafield(L, 1, "__tostring") != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    lua_pop(L, 1);
    const char* kind = pushScriptMetafield(L, 1, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : "table";
    lua_pushfstring(L, "%s: %p", kind, lua_topointer(L, 1));
    return 1;
}

int forwardPairs(lua_State* L)
{
    if (pushScriptMetafield(L, 1, "__pairs") != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 3);
        return 3;
    }
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

struct Forwarder {
    const char* event;
    lua_CFunction forward;
};

// Every event whose metamethod Lua looks up on a table; a unary event gets
// its operand twice.
const Forwarder kForwarders[] = {
    {"__index", forwardIndex},       {"__len", forwardLength},     {"__eq", forwardEqual},
    {"__lt", forwardLessThan},       {"__le", forwardLessEqual},   {"__add", forwardArithmetic},
    {"__sub", forwardArithmetic},    {"__mul", forwardArithmetic}, {"__mod", forwardArithmetic},
    {"__pow", forwardArithmetic},    {"__div", forwardArithmetic}, {"__idiv", forwardArithmetic},
    {"__unm", forwardArithmetic},    {"__band", forwardBitwise},   {"__bor", forwardBitwise},
    {"__bxor", forwardBitwise},      {"__shl", forwardBitwise},    {"__shr", forwardBitwise},
    {"__bnot", forwardBitwise},      {"__concat", forwardConcat},  {"__call", forwardCall},
    {"__tostring", forwardToString}, {"__pairs", forwardPairs},
};

int noResults(lua_State*, int, lua_KContext)
{
    return 0;
}

// A sealed table never takes "__mode"; any other new key goes where the
// script's metatable of it sends it, or into the table.
int guardedNewIndex(lua_State* L)
{
    if (isModeKey(L, 2))
        return luaL_error(L, "%s", kModeRefused);
    int type = pushScriptMetafield(L, 1, "__newindex");
    if (type == LUA_TFUNCTION) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_callk(L, 3, 0, 0, noResults);
    } else if (type != LUA_TNIL) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_settable(L, -3);
    } else {
        lua_settop(L, 3);
        lua_rawset(L, 1);
    }
    return 0;
}

// Keeps `metatable` (nil for none) aside in the guard, whose metamethods then
// answer for it.
void keepScriptMetatable(lua_State* L, int guard, int metatable)
{
    guard = lua_absindex(L, guard);
    bool kept = !lua_isnil(L, metatable);
    if (kept)
        lua_pushvalue(L, metatable);
    else
        lua_pushboolean(L, 0);
    lua_rawsetp(L, guard, &kScriptMetatableKey);
    lua_getfield(L, LUA_REGISTRYINDEX, kForwardersKey);
    for (const Forwarder& row : kForwarders) {
        if (kept)
            lua_getfield(L, -1, row.event);
        else
            lua_pushnil(L);
        lua_setfield(L, guard, row.event);
    }
    lua_pop(L, 1);
}

// From now on the table at `index` is a metatable: its own metatable becomes a
// guard, which keeps the one the script gave it, if any.
void seal(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    bool hadMetatable = lua_getmetatable(L, index);
    if (hadMetatable && isGuard(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (!hadMetatable)
        lua_pushnil(L);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, guardedNewIndex);
    lua_setfield(L, -2, "__newindex");
    keepScriptMetatable(L, -1, -2);
    lua_setmetatable(L, index);
    lua_pop(L, 1);
}

void refuseField(lua_State* L, int table, const char* field, const char* refusal)
{
    lua_pushstring(L, field);
    int type = lua_rawget(L, table);
    lua_pop(L, 1);
    if (type != LUA_TNIL)
        luaL_error(L, "%s", refusal);
}

// Lua marks an object for finalization only when its metatable holds __gc as
// it is set, so refusing such a metatable here is enough; finalizers run with
// the count hook switched off.
int setMetatable(lua_State* L)
{
    int kind = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, kind == LUA_TNIL || kind == LUA_TTABLE, 2, "nil or table expected");
    if (pushScriptMetafield(L, 1, "__metatable") != LUA_TNIL)
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    if (kind == LUA_TTABLE) {
        refuseField(L, 2, "__gc", kGcRefused);
        refuseField(L, 2, kModeField, kModeRefused);
        seal(L, 2);
    }
    if (lua_getmetatable(L, 1) && isGuard(L, -1)) {
        keepScriptMetatable(L, -1, 2);
    } else {
        lua_settop(L, 2);
        lua_setmetatable(L, 1);
    }
    lua_settop(L, 1);
    return 1;
}

int getMetatable(lua_State* L)
{
    luaL_checkany(L, 1);
    if (!pushScriptMetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushliteral(L, "__metatable");
    if (lua_rawget(L, -2) == LUA_TNIL)
        lua_pop(L, 1);
    return 1;
}

int noModeInSealed(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TTABLE && isModeKey(L, 2) && isSealed(L, 1))
        luaL_error(L, "%s", kModeRefused);
    return 0;
}

} // namespace

const luaL_Reg LuaMetatables::kFunctions[] = {
    {"setmetatable", setMetatable}, {"getmetatable", getMetatable}, {nullptr, nullptr}};
const LuaGuard::Check LuaMetatables::kChecks[] = {{"rawset", noModeInSealed}, {nullptr, nullptr}};

void LuaMetatables::setUp(lua_State* L, int globals)
{
    globals = lua_absindex(L, globals);
    lua_createtable(L, 0, static_cast<int>(sizeof kForwarders / sizeof kForwarders[0]));
    for (const Forwarder& row : kForwarders) {
        lua_pushstring(L, row.event);
        lua_getfield(L, globals, "next");
        lua_pushcclosure(L, row.forward, 2);
        lua_setfield(L, -2, row.event);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kForwardersKey);
}

} // namespace TERMWEAVE
