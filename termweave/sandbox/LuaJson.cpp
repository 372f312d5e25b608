#include "termweave/sandbox/LuaJson.h"

#include <climits>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/JsonDecoder.h"
#include "termweave/sandbox/JsonEncoder.h"
#include "termweave/sandbox/JsonSettings.h"
#include "termweave/sandbox/LuaBudget.h"

namespace TERMWEAVE {

namespace {

const char* const kOnOff[] = {"off", "on", nullptr};
const char* const kInvalidNumberOptions[] = {"off", "on", "null", nullptr};
// The functions of cjson.safe that answer an error instead of raising it.
const char* const kAnsweringErrors[] = {"encode", "decode"};

// Every function of a module reaches its settings as upvalue 1.
JsonSettings& settingsOf(lua_State* L)
{
    return *static_cast<JsonSettings*>(lua_touserdata(L, lua_upvalueindex(1)));
}

void checkArgumentCount(lua_State* L, int most)
{
    luaL_argcheck(L, lua_gettop(L) <= most, most + 1, "found too many arguments");
}

// A setting given as true or false, or as one of the option names; the
// current one when the argument is left out.
int optionArgument(lua_State* L, int arg, const char* const options[], int current)
{
    if (lua_isnoneornil(L, arg))
        return current;
    if (lua_isboolean(L, arg))
        return lua_toboolean(L, arg);
    return luaL_checkoption(L, arg, nullptr, options);
}

// A value out of range is blamed on the first argument, whichever it was, as
// lua-cjson words it.
int integerArgument(lua_State* L, int arg, int lowest, int highest, int current)
{
    if (lua_isnoneornil(L, arg))
        return current;
    lua_Integer value = luaL_checkinteger(L, arg);
    if (value < lowest || value > highest)
        luaL_argerror(L, 1, lua_pushfstring(L, "expected integer between %d and %d", lowest, highest));
    return static_cast<int>(value);
}

// The sandbox's ceiling comes first, so that a depth above it is refused as
// such, however large.
int depthArgument(lua_State* L, int current)
{
    checkArgumentCount(L, 1);
    if (!lua_isnoneornil(L, 1) && luaL_checkinteger(L, 1) > kJsonMaxDepth)
        luaL_argerror(L, 1,
                      lua_pushfstring(L, "deeper than %d is not available to the conversion script", kJsonMaxDepth));
    return integerArgument(L, 1, 1, INT_MAX, current);
}

int encode(lua_State* L)
{
    luaL_argcheck(L, lua_gettop(L) == 1, 1, "expected 1 argument");
    JsonEncoder encoder(L, settingsOf(L));
    encoder.encode(1);
    return 1;
}

int decode(lua_State* L)
{
    luaL_argcheck(L, lua_gettop(L) == 1, 1, "expected 1 argument");
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    JsonDecoder decoder(L, settingsOf(L), text, length);
    decoder.decode();
    return 1;
}

int encodeSparseArray(lua_State* L)
{
    checkArgumentCount(L, 3);
    JsonSettings& settings = settingsOf(L);
    settings.sparseConverted = optionArgument(L, 1, kOnOff, settings.sparseConverted) != 0;
    settings.sparseRatio = integerArgument(L, 2, 0, INT_MAX, settings.sparseRatio);
    settings.sparseSafe = integerArgument(L, 3, 0, INT_MAX, settings.sparseSafe);
    lua_pushboolean(L, settings.sparseConverted);
    lua_pushinteger(L, settings.sparseRatio);
    lua_pushinteger(L, settings.sparseSafe);
    return 3;
}

// A depth setting: sets the field when given, and answers it.
int depthSetting(lua_State* L, int JsonSettings::*depth)
{
    JsonSettings& settings = settingsOf(L);
    settings.*depth = depthArgument(L, settings.*depth);
    lua_pushinteger(L, settings.*depth);
    return 1;
}

// A setting that is on or off: sets the field when given, and answers it.
int onOffSetting(lua_State* L, bool JsonSettings::*flag)
{
    checkArgumentCount(L, 1);
    JsonSettings& settings = settingsOf(L);
    settings.*flag = optionArgument(L, 1, kOnOff, settings.*flag) != 0;
    lua_pushboolean(L, settings.*flag);
    return 1;
}

int encodeMaxDepth(lua_State* L)
{
    return depthSetting(L, &JsonSettings::encodeMaxDepth);
}

int decodeMaxDepth(lua_State* L)
{
    return depthSetting(L, &JsonSettings::decodeMaxDepth);
}

int encodeNumberPrecision(lua_State* L)
{
    checkArgumentCount(L, 1);
    JsonSettings& settings = settingsOf(L);
    settings.precision = integerArgument(L, 1, 1, kJsonMaxPrecision, settings.precision);
    lua_pushinteger(L, settings.precision);
    return 1;
}

int encodeKeepBuffer(lua_State* L)
{
    return onOffSetting(L, &JsonSettings::keepBuffer);
}

int encodeInvalidNumbers(lua_State* L)
{
    checkArgumentCount(L, 1);
    JsonSettings& settings = settingsOf(L);
    settings.encodeInvalid =
        static_cast<JsonSettings::InvalidNumbers>(optionArgument(L, 1, kInvalidNumberOptions, settings.encodeInvalid));
    if (settings.encodeInvalid == JsonSettings::AS_NULL)
        lua_pushliteral(L, "null");
    else
        lua_pushboolean(L, settings.encodeInvalid == JsonSettings::WRITTEN);
    return 1;
}

int decodeInvalidNumbers(lua_State* L)
{
    return onOffSetting(L, &JsonSettings::decodeInvalid);
}

// Upvalue 1 the module's own encode or decode, whose error it answers as nil
// and the message. As in lua-cjson, a wrong count of arguments is raised, and so
// is a refused block: as it came, which the sandbox knows for its memory
// ceiling. A limit that ended the call ends it whatever caught it.
int answeringErrors(lua_State* L)
{
    luaL_argcheck(L, lua_gettop(L) == 1, 1, "expected 1 argument");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    int status = lua_pcall(L, 1, 1, 0);
    LuaBudget::raiseIfSpent(L);
    if (status == LUA_ERRMEM)
        return lua_error(L);
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

const luaL_Reg kFunctions[] = {{"encode", encode},
                               {"decode", decode},
                               {"encode_sparse_array", encodeSparseArray},
                               {"encode_max_depth", encodeMaxDepth},
                               {"decode_max_depth", decodeMaxDepth},
                               {"encode_number_precision", encodeNumberPrecision},
                               {"encode_keep_buffer", encodeKeepBuffer},
                               {"encode_invalid_numbers", encodeInvalidNumbers},
                               {"decode_invalid_numbers", decodeInvalidNumbers},
                               {"new", LuaJson::open},
                               {nullptr, nullptr}};

} // namespace

int LuaJson::open(lua_State* L)
{
    lua_newtable(L);
    *static_cast<JsonSettings*>(lua_newuserdata(L, sizeof(JsonSettings))) = JsonSettings();
    luaL_setfuncs(L, kFunctions, 1);
    lua_pushlightuserdata(L, nullptr);
    lua_setfield(L, -2, "null");
    lua_pushliteral(L, "cjson");
    lua_setfield(L, -2, "_NAME");
    lua_pushliteral(L, "2.1.0");
    lua_setfield(L, -2, "_VERSION");
    return 1;
}

int LuaJson::openSafe(lua_State* L)
{
    open(L);
    for (const char* name : kAnsweringErrors) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, answeringErrors, 1);
        lua_setfield(L, -2, name);
    }
    // One function for every safe module, as lua-cjson has it.
    lua_pushcfunction(L, openSafe);
    lua_setfield(L, -2, "new");
    return 1;
}

} // namespace TERMWEAVE
