#include "termweave/LuaSandbox.h"

#include <algorithm>
#include <cstring>

#include <lua5.3/lua.hpp>

extern "C" {
#include <lua5.3/lua-cjson.h>
}

#include "termweave/JsonBound.h"
#include "termweave/LuaBudget.h"
#include "termweave/LuaPatternFunctions.h"

namespace TERMWEAVE {

namespace {

const char* const CJSON = "cjson";

struct Library {
    const char* name;
    lua_CFunction open;
};

// Everything a script can reach; its require finds these and nothing else.
const Library LIBRARIES[] = {
    {"_G", luaopen_base},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_MATHLIBNAME, luaopen_math},
    {LUA_UTF8LIBNAME, luaopen_utf8},
    {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_OSLIBNAME, luaopen_os},
    {CJSON, luaopen_cjson},
};

// Base functions that read files.
const char* const BASE_REMOVED[] = {"dofile", "loadfile"};
// Of the operating system only the clock and the calendar.
const char* const OS_KEPT[] = {"time", "clock", "date", "difftime"};
// Collector settings that could make every allocation run a whole collection.
const char* const GC_REFUSED[] = {"setpause", "setstepmul"};
const char* const GC_FULL_RUNS[] = {"collect", "step"};

template <size_t N>
bool listed(const char* const (&list)[N], const char* name)
{
    return std::any_of(list, list + N, [name](const char* item) { return std::strcmp(item, name) == 0; });
}

// A check runs before the library function it guards, on the same arguments:
// it raises to refuse the call, or narrows the arguments.
struct Check {
    const char* name;
    lua_CFunction check;
};

// Precompiled chunks skip the checks of Lua's own compiler.
int textChunksOnly(lua_State* L)
{
    // The mode is the third argument; an environment, when given, stays fourth.
    if (lua_gettop(L) >= 3) {
        lua_pushliteral(L, "t");
        lua_replace(L, 3);
    } else {
        lua_settop(L, 2);
        lua_pushliteral(L, "t");
    }
    return 0;
}

// Finalizers run with the count hook switched off, so no script may set one.
// Lua marks an object for finalization only when its metatable holds __gc as
// it is set, so refusing such a metatable here is enough.
int noFinalizer(lua_State* L)
{
    if (lua_type(L, 2) != LUA_TTABLE)
        return 0;
    lua_pushliteral(L, "__gc");
    int kind = lua_rawget(L, 2);
    lua_pop(L, 1);
    if (kind != LUA_TNIL)
        luaL_error(L, "__gc is not available to the conversion script");
    return 0;
}

int boundedCollection(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (listed(GC_REFUSED, option))
        luaL_error(L, "collectgarbage(\"%s\") is not available to the conversion script", option);
    if (listed(GC_FULL_RUNS, option))
        LuaBudget::chargeCollection(L);
    return 0;
}

int chargedThread(lua_State* L)
{
    LuaBudget::chargeNewThread(L);
    return 0;
}

// Text made from shared tables can be far larger than the memory they take.
int encodedSizeFits(lua_State* L)
{
    if (lua_gettop(L) != 1) // cjson refuses the call itself
        return 0;
    LuaBudget::reserve(L, JsonBound(L, LuaBudget::bytesLeft(L)).of(1));
    return 0;
}

// cjson nests one C call per level: deeper than its default, a script could
// end the host on its stack.
int depthWithinDefault(lua_State* L)
{
    if (!lua_isnoneornil(L, 1) && luaL_checkinteger(L, 1) > JSON_MAX_DEPTH)
        luaL_argerror(L, 1,
                      lua_pushfstring(L, "deeper than %d is not available to the conversion script",
                                      static_cast<int>(JSON_MAX_DEPTH)));
    return 0;
}

bool isEmptyText(lua_State* L, int arg)
{
    return lua_type(L, arg) == LUA_TSTRING && lua_rawlen(L, arg) == 0;
}

// An empty text repeated grows no memory, so the repetitions, which run in C
// where no instruction is counted, are charged: string.rep("", 1e15) would
// otherwise loop for days.
int chargedEmptyRepeat(lua_State* L)
{
    int isInteger = 0;
    lua_Integer copies = lua_tointegerx(L, 2, &isInteger);
    if (isInteger && copies > 0 && isEmptyText(L, 1) && (lua_isnoneornil(L, 3) || isEmptyText(L, 3)))
        LuaBudget::charge(L, copies);
    return 0;
}

// Moving empty places grows no memory either: one instruction per place.
int chargedMove(lua_State* L)
{
    int firstIsInteger = 0;
    int lastIsInteger = 0;
    lua_Integer first = lua_tointegerx(L, 2, &firstIsInteger);
    lua_Integer last = lua_tointegerx(L, 3, &lastIsInteger);
    if (!firstIsInteger || !lastIsInteger || last < first)
        return 0;
    lua_Unsigned span = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first);
    LuaBudget::charge(
        L, span < static_cast<lua_Unsigned>(LUA_MAXINTEGER) ? static_cast<long long>(span) + 1 : LUA_MAXINTEGER);
    return 0;
}

const Check BASE_CHECKS[] = {
    {"load", textChunksOnly}, {"setmetatable", noFinalizer}, {"collectgarbage", boundedCollection}};
const Check STRING_CHECKS[] = {{"rep", chargedEmptyRepeat}};
const Check TABLE_CHECKS[] = {{"move", chargedMove}};
const Check COROUTINE_CHECKS[] = {{"create", chargedThread}, {"wrap", chargedThread}};
const Check CJSON_CHECKS[] = {
    {"encode", encodedSizeFits}, {"encode_max_depth", depthWithinDefault}, {"decode_max_depth", depthWithinDefault}};

bool hasUpvalues(lua_State* L, int function)
{
    if (lua_getupvalue(L, function, 1) == nullptr)
        return false;
    lua_pop(L, 1);
    return true;
}

// Upvalue 1 the guarded function, upvalue 2 its check.
int checkedCall(lua_State* L)
{
    lua_tocfunction(L, lua_upvalueindex(2))(L);
    // A C function that needs no upvalues of its own runs as this call, so
    // that its errors name it as the script called it.
    lua_CFunction guarded = lua_tocfunction(L, lua_upvalueindex(1));
    if (guarded != nullptr && !hasUpvalues(L, lua_upvalueindex(1)))
        return guarded(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

template <size_t N>
void guard(lua_State* L, int table, const Check (&checks)[N])
{
    table = lua_absindex(L, table);
    for (const Check& row : checks) {
        lua_getfield(L, table, row.name);
        lua_pushcfunction(L, row.check);
        lua_pushcclosure(L, checkedCall, 2);
        lua_setfield(L, table, row.name);
    }
}

void guardCjson(lua_State* L, int table);

// cjson.new makes a module of its own, which needs the same checks.
int newGuardedCjson(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 1);
    guardCjson(L, -1);
    return 1;
}

void guardCjson(lua_State* L, int table)
{
    table = lua_absindex(L, table);
    guard(L, table, CJSON_CHECKS);
    lua_getfield(L, table, "new");
    lua_pushcclosure(L, newGuardedCjson, 1);
    lua_setfield(L, table, "new");
}

// Only what the sandbox opened can be required; nothing is searched for.
int requireOpened(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(L, -1, name) == LUA_TNIL)
        return luaL_error(L, "module '%s' is not available to the conversion script", name);
    return 1;
}

template <size_t N>
void removeFields(lua_State* L, int table, const char* const (&names)[N])
{
    table = lua_absindex(L, table);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, table, name);
    }
}

template <size_t N>
void keepFields(lua_State* L, int table, const char* const (&names)[N])
{
    table = lua_absindex(L, table);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING && listed(names, lua_tostring(L, -1)))
            continue;
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, table); // clearing a field is allowed while traversing
    }
}

} // namespace

int LuaSandbox::open(lua_State* L)
{
    for (const Library& library : LIBRARIES) {
        luaL_requiref(L, library.name, library.open, 1);
        lua_pop(L, 1);
    }
    lua_pushglobaltable(L);
    int globals = lua_gettop(L);
    removeFields(L, globals, BASE_REMOVED);
    guard(L, globals, BASE_CHECKS);
    lua_pushcfunction(L, requireOpened);
    lua_setfield(L, globals, "require");
    lua_getfield(L, globals, LUA_OSLIBNAME);
    keepFields(L, -1, OS_KEPT);
    lua_getfield(L, globals, LUA_COLIBNAME);
    guard(L, -1, COROUTINE_CHECKS);
    lua_getfield(L, globals, CJSON);
    guardCjson(L, -1);
    lua_getfield(L, globals, LUA_STRLIBNAME);
    LuaPatternFunctions::install(L, -1);
    guard(L, -1, STRING_CHECKS);
    lua_getfield(L, globals, LUA_TABLIBNAME);
    guard(L, -1, TABLE_CHECKS);
    lua_settop(L, 0);
    return 0;
}

} // namespace TERMWEAVE
