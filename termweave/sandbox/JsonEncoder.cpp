#include "termweave/sandbox/JsonEncoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/JsonEscapes.h"
#include "termweave/sandbox/LuaBudget.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// encoder keeps nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// A nesting level keeps three slots: its table, where the walk is (the last
// index or key written) and, for an array, its length.
const int kFrameSlots = 3;
// Room for a key and its value on top of the frame, and a grown buffer.
const int kSpareSlots = 4;
// The longest number text: a sign, 14 digits, a point and "e-308".
const size_t kNumberBytes = 32;
const char kHexDigits[] = "0123456789abcdef";
// Near the ceiling the buffer grows by this fraction of itself.
const size_t kNearCeilingGrowth = 8;

// The letter after the backslash for each byte that a JSON string cannot hold
// as it is, 'u' for \u00XX, 0 for bytes written as they are.
constexpr std::array<char, 256> escapes()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table[0x7f] = 'u';
    for (const auto& escape : kJsonEscapes)
        table[static_cast<unsigned char>(escape[0])] = escape[1];
    return table;
}

constexpr std::array<char, 256> kEscapes = escapes();

// lua-cjson counts the highest index in a C int, where an index of 2^31 or
// more reads as the lowest int: such a table is written as an object unless
// a lower index follows in the walk. Scripts see this, so it is kept.
int highestIndex(double index)
{
    return index < 2147483648.0 ? static_cast<int>(index) : INT_MIN;
}

// The product of entries and ratio as a C int holds it, wrapping around.
int wrappedProduct(int entries, int ratio)
{
    return static_cast<int>(static_cast<uint32_t>(entries) * static_cast<uint32_t>(ratio));
}

// The innermost frame is an array's when its last slot holds a length.
bool isArray(lua_State* L)
{
    return lua_type(L, -1) == LUA_TNUMBER;
}

} // namespace

JsonEncoder::JsonEncoder(lua_State* L, const JsonSettings& settings)
    : L(L),
      settings(settings),
      depth(0),
      bufferSlot(0),
      text(local),
      size(0),
      capacity(kLocalBytes)
{
}

void JsonEncoder::encode(int index)
{
    index = lua_absindex(L, index);
    luaL_checkstack(L, kFrameSlots + kSpareSlots, nullptr);
    lua_pushnil(L);
    bufferSlot = lua_gettop(L);
    lua_pushvalue(L, index);
    writeTop();
    while (depth > 0) {
        if (pushNextItem())
            writeTop();
        else
            closeTable();
    }
    lua_pushlstring(L, text, size);
}

// Writes the value on top and takes it off, or opens its table's frame.
void JsonEncoder::writeTop()
{
    LuaBudget::charge(L, 1);
    switch (lua_type(L, -1)) {
    case LUA_TTABLE:
        openTable();
        return;
    case LUA_TSTRING:
        writeString(-1);
        break;
    case LUA_TNUMBER:
        writeNumber(lua_tonumber(L, -1));
        break;
    case LUA_TBOOLEAN:
        lua_toboolean(L, -1) ? put("true", 4) : put("false", 5);
        break;
    case LUA_TNIL:
        put("null", 4);
        break;
    case LUA_TLIGHTUSERDATA: // cjson.null is the one written
        if (lua_touserdata(L, -1) != nullptr)
            refuse(-1, "type not supported");
        put("null", 4);
        break;
    default:
        refuse(-1, "type not supported");
    }
    lua_pop(L, 1);
}

void JsonEncoder::openTable()
{
    if (++depth > settings.encodeMaxDepth)
        luaL_error(L, "Cannot serialise, excessive nesting (%d)", depth);
    luaL_checkstack(L, kFrameSlots + kSpareSlots, nullptr);
    int length = arrayLength();
    if (length > 0) {
        put('[');
        lua_pushinteger(L, 0);
        lua_pushinteger(L, length);
    } else {
        put('{');
        lua_pushnil(L);
        lua_pushnil(L);
    }
}

// The length of the table on top when it is written as an array, else 0 or
// less: every key a whole number from 1 up, and not excessively sparse.
int JsonEncoder::arrayLength()
{
    int highest = 0;
    int entries = 0;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        LuaBudget::charge(L, 1);
        double index = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0;
        if (index < 1 || std::floor(index) != index) {
            lua_pop(L, 1);
            return 0;
        }
        if (index > highest)
            highest = highestIndex(index);
        ++entries;
    }
    if (settings.sparseRatio > 0 && highest > wrappedProduct(entries, settings.sparseRatio) &&
        highest > settings.sparseSafe) {
        if (!settings.sparseConverted)
            refuse(-1, "excessively sparse array");
        return 0;
    }
    return highest;
}

// Pushes the next value of the innermost table, after its separator and key;
// false when the table has no more.
bool JsonEncoder::pushNextItem()
{
    // The frame: the table at -3, the walk at -2, an array's length at -1.
    if (isArray(L)) {
        lua_Integer written = lua_tointeger(L, -2);
        if (written == lua_tointeger(L, -1))
            return false;
        if (written > 0)
            put(',');
        lua_pushinteger(L, written + 1);
        lua_replace(L, -3);
        lua_rawgeti(L, -3, written + 1);
        return true;
    }
    bool first = lua_isnil(L, -2);
    lua_pushvalue(L, -2);
    if (lua_next(L, -4) == 0)
        return false;
    if (!first)
        put(',');
    writeKey(-2);
    lua_copy(L, -2, -4);
    lua_remove(L, -2);
    return true;
}

void JsonEncoder::closeTable()
{
    put(isArray(L) ? ']' : '}');
    lua_pop(L, kFrameSlots);
    --depth;
}

void JsonEncoder::writeKey(int index)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING:
        writeString(index);
        break;
    case LUA_TNUMBER:
        put('"');
        writeNumber(lua_tonumber(L, index));
        put('"');
        break;
    default:
        refuse(index, "table key must be a number or string");
    }
    put(':');
}

void JsonEncoder::writeString(int index)
{
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    const char* end = bytes + length;
    put('"');
    const char* run = bytes;
    for (const char* at = bytes; at < end; ++at) {
        unsigned char c = static_cast<unsigned char>(*at);
        char escape = kEscapes[c];
        if (escape == 0)
            continue;
        put(run, static_cast<size_t>(at - run));
        run = at + 1;
        if (escape != 'u') {
            const char pair[] = {'\\', escape};
            put(pair, sizeof pair);
            continue;
        }
        const char unicode[] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xf]};
        put(unicode, sizeof unicode);
    }
    put(run, static_cast<size_t>(end - run));
    put('"');
}

void JsonEncoder::writeNumber(double number)
{
    if (!std::isfinite(number)) {
        switch (settings.encodeInvalid) {
        case JsonSettings::REFUSED:
            luaL_error(L, "Cannot serialise number: must not be NaN or Inf");
            break;
        case JsonSettings::WRITTEN:
            if (std::isnan(number))
                put("nan", 3);
            else
                number < 0 ? put("-inf", 4) : put("inf", 3);
            break;
        case JsonSettings::AS_NULL:
            put("null", 4);
            break;
        }
        return;
    }
    // As printf's %.<precision>g writes it, but in no locale.
    char digits[kNumberBytes];
    std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::general, settings.precision);
    put(digits, static_cast<size_t>(written.ptr - digits));
}

void JsonEncoder::refuse(int index, const char* reason)
{
    luaL_error(L, "Cannot serialise %s: %s", luaL_typename(L, index), reason);
}

void JsonEncoder::put(const char* bytes, size_t count)
{
    if (capacity - size < count)
        grow(count);
    std::memcpy(text + size, bytes, count);
    size += count;
}

// Doubles the buffer in the script's memory: a text past the ceiling ends
// with the memory error, and the old block is the collector's. Near the
// ceiling, where twice the buffer would not fit, it grows by an eighth: the
// text and its result then fit as long as they can, at a few more copies.
void JsonEncoder::grow(size_t more)
{
    size_t needed = size + more;
    size_t wanted = std::max(needed, capacity * 2);
    if (wanted > LuaBudget::bytesLeft(L))
        wanted = std::max(needed, capacity + capacity / kNearCeilingGrowth);
    char* moved = static_cast<char*>(lua_newuserdata(L, wanted));
    std::memcpy(moved, text, size);
    lua_replace(L, bufferSlot);
    text = moved;
    capacity = wanted;
}

} // namespace TERMWEAVE
