#include "termweave/sandbox/LuaLoader.h"

#include <algorithm>
#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaCharges.h"
#include "termweave/sandbox/LuaStackGuard.h"

namespace TERMWEAVE {

namespace {

// Small enough that what the parser does with one slice, however the text is
// made, takes a moment; large enough to cost nothing next to parsing it.
const size_t kParseSlice = 1024;
// Where `load` keeps the last piece its reader gave, as Lua's own load does.
const int kPieceSlot = 5;
// Lua's parser is given text only: a binary chunk skips its checks.
const char* const kTextOnly = "t";
const char* const kChunkTooLarge = "chunk exceeded its size limit";

// The text still to be parsed, and where more comes from.
struct Slices {
    const char* text;
    size_t left;
    int reader; // stack index of the script's reader function, 0 when none (is left)
    size_t given;
    size_t ceiling;
    const char* mode; // the kinds of chunk the caller allows, until the first byte is checked
};

// The next piece from the script's reader, kept alive in its slot.
void readPiece(lua_State* L, Slices& slices)
{
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, slices.reader);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        slices.reader = 0;
        return;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "reader function must return a string");
    lua_replace(L, kPieceSlot);
    slices.text = lua_tolstring(L, kPieceSlot, &slices.left);
    if (slices.left == 0)
        slices.reader = 0;
}

// Lua's check of the chunk's first byte against the mode the caller gave,
// with its message, which tells no place; an empty chunk is text.
void checkMode(lua_State* L, Slices& slices)
{
    const char* kind = slices.left > 0 && slices.text[0] == LUA_SIGNATURE[0] ? "binary" : "text";
    if (std::strchr(slices.mode, kind[0]) == nullptr) {
        lua_pushfstring(L, "attempt to load a %s chunk (mode is '%s')", kind, slices.mode);
        lua_error(L);
    }
    slices.mode = nullptr;
}

const char* nextSlice(lua_State* L, void* data, size_t* size)
{
    Slices& slices = *static_cast<Slices*>(data);
    if (slices.left == 0 && slices.reader != 0)
        readPiece(L, slices);
    if (slices.mode != nullptr)
        checkMode(L, slices);
    size_t length = std::min(slices.left, kParseSlice);
    if (length > slices.ceiling - slices.given)
        luaL_error(L, "%s", kChunkTooLarge);
    LuaCharges::chargeBytes(L, length);
    const char* slice = slices.text;
    slices.text += length;
    slices.left -= length;
    slices.given += length;
    *size = length;
    return length > 0 ? slice : nullptr;
}

int loaded(lua_State* L, Slices& slices, const char* chunkName)
{
    return lua_load(L, nextSlice, &slices, chunkName, kTextOnly);
}

} // namespace

int LuaLoader::load(lua_State* L)
{
    LuaStackGuard::check(L);
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* mode = luaL_optstring(L, 3, "bt");
    int environment = lua_isnone(L, 4) ? 0 : 4;
    int status;
    if (text != nullptr) {
        const char* chunkName = luaL_optstring(L, 2, text);
        Slices slices{text, length, 0, 0, kScriptChunkCeiling, mode};
        status = loaded(L, slices, chunkName);
    } else {
        const char* chunkName = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, kPieceSlot);
        Slices slices{nullptr, 0, 1, 0, kScriptChunkCeiling, mode};
        status = loaded(L, slices, chunkName);
    }
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (environment != 0) {
        lua_pushvalue(L, environment);
        if (lua_setupvalue(L, -2, 1) == nullptr)
            lua_pop(L, 1);
    }
    return 1;
}

int LuaLoader::loadText(lua_State* L, const char* text, size_t length, const char* chunkName, size_t ceiling)
{
    Slices slices{text, length, 0, 0, ceiling, kTextOnly};
    return loaded(L, slices, chunkName);
}

} // namespace TERMWEAVE
