#include "termweave/JsonBound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

JsonBound::JsonBound(lua_State* L, size_t cap) : L(L), cap(cap), total(0) {}

size_t JsonBound::of(int index)
{
    lua_pushvalue(L, index);
    value(0);
    lua_pop(L, 1);
    return total;
}

void JsonBound::add(size_t bytes)
{
    total = full() || bytes > cap - total ? cap + 1 : total + bytes;
}

// The value on top of the stack.
void JsonBound::value(int depth)
{
    switch (lua_type(L, -1)) {
    case LUA_TSTRING:
        add(textBytes(-1));
        break;
    case LUA_TNUMBER:
        add(numberBytes(lua_tonumber(L, -1)));
        break;
    case LUA_TBOOLEAN:
        add(std::strlen("false"));
        break;
    case LUA_TTABLE:
        table(depth);
        break;
    default: // nil and cjson.null; cjson refuses everything else
        add(std::strlen("null"));
    }
}

// Written as an array when every key is a whole number from 1 up (holes
// become null), else as an object with quoted keys.
void JsonBound::table(int depth)
{
    add(2);
    if (depth >= kJsonMaxDepth || full()) // cjson refuses deeper nesting itself
        return;
    luaL_checkstack(L, 3, nullptr);
    bool array = true;
    double highestIndex = 0;
    size_t entries = 0;
    size_t keyBytes = 0;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        ++entries;
        double index = lua_type(L, -2) == LUA_TNUMBER ? lua_tonumber(L, -2) : 0;
        if (index >= 1 && std::floor(index) == index)
            highestIndex = std::max(highestIndex, index);
        else
            array = false;
        keyBytes = std::min(cap + 1, keyBytes + keyBytesAt(-2));
        add(2); // separator and colon
        value(depth + 1);
        lua_pop(L, 1);
        if (full()) {
            lua_pop(L, 1);
            return;
        }
    }
    if (!array) {
        add(keyBytes);
        return;
    }
    double nullBytes = (highestIndex - static_cast<double>(entries)) * std::strlen("null,");
    add(nullBytes > static_cast<double>(cap) ? cap + 1 : static_cast<size_t>(nullBytes));
}

size_t JsonBound::keyBytesAt(int index) const
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING:
        return textBytes(index);
    case LUA_TNUMBER: // only an object's keys are written, and rarely numbers
        return std::strlen("\"-1.2345678901234e+308\"");
    default: // cjson refuses the table
        return 0;
    }
}

// A quote, backslash or slash is escaped with a backslash, a control character
// at most as \u00XX.
size_t JsonBound::textBytes(int index) const
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    size_t bytes = 2;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bytes += c < 0x20 || c == 0x7f ? 6 : (c == '"' || c == '\\' || c == '/') ? 2 : 1;
    }
    return bytes;
}

size_t JsonBound::numberBytes(double number)
{
    if (!std::isfinite(number))
        return std::strlen("-Infinity");
    return static_cast<size_t>(std::snprintf(nullptr, 0, "%.14g", number));
}

} // namespace TERMWEAVE
