#include "termweave/sandbox/LuaSandbox.h"

#include <algorithm>
#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaCharges.h"
#include "termweave/sandbox/LuaGuard.h"
#include "termweave/sandbox/LuaJson.h"
#include "termweave/sandbox/LuaLoader.h"
#include "termweave/sandbox/LuaMathFunctions.h"
#include "termweave/sandbox/LuaMetatables.h"
#include "termweave/sandbox/LuaPatternFunctions.h"
#include "termweave/sandbox/LuaProtectedCalls.h"
#include "termweave/sandbox/LuaRuleText.h"
#include "termweave/sandbox/LuaStackGuard.h"
#include "termweave/sandbox/LuaTableFunctions.h"

namespace TERMWEAVE {

namespace {

struct Library {
    const char* name;
    lua_CFunction open;
};

// Everything a script can reach; its require finds these and nothing else.
const Library kLibraries[] = {
    {"_G", luaopen_base},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_MATHLIBNAME, luaopen_math},
    {LUA_UTF8LIBNAME, luaopen_utf8},
    {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_OSLIBNAME, luaopen_os},
    {"cjson", LuaJson::open},
    {"ruletext", LuaRuleText::open},
};
// And these, which are no globals, opened at their first require.
const Library kRequiredOnly[] = {
    {"cjson.safe", LuaJson::openSafe},
};

// Base functions that read files.
const char* const kBaseRemoved[] = {"dofile", "loadfile"};
// Of the operating system only the clock and the calendar.
const char* const kOsKept[] = {"time", "clock", "date", "difftime"};
// Collector settings that could make every allocation run a whole collection.
const char* const kGcRefused[] = {"setpause", "setstepmul"};
const char* const kGcFullRuns[] = {"collect", "step"};

template <size_t N>
bool listed(const char* const (&list)[N], const char* name)
{
    return std::any_of(list, list + N, [name](const char* item) { return std::strcmp(item, name) == 0; });
}

int boundedCollection(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (listed(kGcRefused, option))
        luaL_error(L, "collectgarbage(\"%s\") is not available to the conversion script", option);
    if (listed(kGcFullRuns, option))
        LuaCharges::chargeCollection(L);
    return 0;
}

// The script's output goes to the engine, which hands it to the host's log,
// never to the host's standard output. print writes what tostring would, one
// tab between the values. It is charged for the bytes the output looked at,
// which stops looking where its caps are reached; from then on a print does
// nothing at all, not even make the texts of its values.
int printToOutput(lua_State* L)
{
    LuaStackGuard::check(L);
    LuaOutput& output = LuaBudget::output(L);
    if (output.full())
        return 0;
    int count = lua_gettop(L);
    luaL_checkstack(L, count, "too many values to print");
    for (int i = 1; i <= count; ++i)
        luaL_tolstring(L, i, nullptr);
    size_t looked = 0;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            looked += output.add("\t", 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, count + i, &length);
        looked += output.add(text, length);
    }
    output.endLine();
    LuaCharges::chargeBytes(L, looked);
    return 0;
}

// Nothing more to check than the C stack: string.format may call back into the
// script (through __tostring) with a buffer of some kilobytes on the stack.
// tostring's own frame is small, and Lua's bound on nested C calls holds it.
int callsBack(lua_State*)
{
    return 0;
}

// Only the sandbox's libraries can be required; nothing is searched for.
int requireLibrary(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(L, -1, name) != LUA_TNIL)
        return 1;
    for (const Library& library : kRequiredOnly) {
        if (std::strcmp(library.name, name) == 0) {
            luaL_requiref(L, name, library.open, 0);
            return 1;
        }
    }
    return luaL_error(L, "module '%s' is not available to the conversion script", name);
}

// What the sandbox itself makes of the base and string libraries.
const luaL_Reg kBaseFunctions[] = {
    {"require", requireLibrary}, {"load", LuaLoader::load}, {"print", printToOutput}, {nullptr, nullptr}};
const LuaGuard::Check kBaseChecks[] = {{"collectgarbage", boundedCollection}, {nullptr, nullptr}};
const LuaGuard::Check kStringChecks[] = {{"format", callsBack}, {nullptr, nullptr}};

// What of a library is ours; the rest is Lua's own. Its `functions` take the
// place of Lua's, Lua's functions named in its `checks` run behind a check of
// ours (LuaGuard), and its `setUp`, where given, first makes what needs more
// than a function.
struct OwnPart {
    const char* library;
    const luaL_Reg* functions;
    const LuaGuard::Check* checks;
    void (*setUp)(lua_State* L, int library);
};

// The sandbox's table of contents: everything of ours, library by library.
const OwnPart kOwnParts[] = {
    {"_G", kBaseFunctions, kBaseChecks, nullptr},
    {"_G", LuaProtectedCalls::kBaseFunctions, nullptr, nullptr},
    {"_G", LuaMetatables::kFunctions, LuaMetatables::kChecks, LuaMetatables::setUp},
    {"_G", LuaTableFunctions::kBaseFunctions, nullptr, nullptr},
    {"_G", nullptr, LuaCharges::kBaseChecks, nullptr},
    {LUA_STRLIBNAME, LuaPatternFunctions::kFunctions, kStringChecks, nullptr},
    {LUA_STRLIBNAME, nullptr, LuaCharges::kStringChecks, LuaCharges::setUpString},
    {LUA_TABLIBNAME, LuaTableFunctions::kFunctions, LuaTableFunctions::kChecks, nullptr},
    {LUA_MATHLIBNAME, LuaMathFunctions::kFunctions, nullptr, nullptr},
    {LUA_UTF8LIBNAME, nullptr, LuaCharges::kUtf8Checks, LuaCharges::setUpUtf8},
    {LUA_COLIBNAME, LuaProtectedCalls::kCoroutineFunctions, LuaCharges::kCoroutineChecks, nullptr},
    {LUA_OSLIBNAME, nullptr, LuaCharges::kOsChecks, nullptr},
};

// Puts a row of the table of contents into its library.
void installPart(lua_State* L, int globals, const OwnPart& part)
{
    lua_getfield(L, globals, part.library);
    int library = lua_gettop(L);
    if (part.setUp != nullptr)
        part.setUp(L, library);
    if (part.functions != nullptr)
        luaL_setfuncs(L, part.functions, 0);
    if (part.checks != nullptr)
        LuaGuard::guard(L, library, part.checks);
    lua_settop(L, library - 1);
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
    LuaBudget::keepLimitTexts(L);
    for (const Library& library : kLibraries) {
        luaL_requiref(L, library.name, library.open, 1);
        lua_pop(L, 1);
    }
    lua_pushglobaltable(L);
    int globals = lua_gettop(L);
    removeFields(L, globals, kBaseRemoved);
    lua_getfield(L, globals, LUA_OSLIBNAME);
    keepFields(L, -1, kOsKept);
    lua_pop(L, 1);
    for (const OwnPart& part : kOwnParts)
        installPart(L, globals, part);
    lua_settop(L, 0);
    return 0;
}

} // namespace TERMWEAVE
