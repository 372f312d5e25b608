#include "termweave/sandbox/JsonDecoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/JsonEscapes.h"
#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaCharges.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// decoder keeps nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// An open array keeps its table and its count of items, an open object its
// table and, between the key and its value, the key.
const int kFrameSlots = 2;
// Room for a value on top of the frame and for a string's buffer.
const int kSpareSlots = 4;
// Exponents are read up to this, far beyond any double's range.
const long long kExponentSaturation = 1000000000;

// The names lua-cjson gives the tokens in its messages, by kind.
const char* const kTokenNames[] = {"T_OBJ_BEGIN", "T_OBJ_END", "T_ARR_BEGIN", "T_ARR_END", "T_STRING", "T_NUMBER",
                                   "T_BOOLEAN",   "T_NULL",    "T_COLON",     "T_COMMA",   "T_END"};

using Kind = JsonDecoder::Kind;

// The token of each byte that is one, whitespace, or OTHER for the first byte
// of a longer token.
constexpr std::array<Kind, 256> byteKinds()
{
    std::array<Kind, 256> table{};
    for (Kind& kind : table)
        kind = JsonDecoder::OTHER;
    table[' '] = table['\t'] = table['\n'] = table['\r'] = JsonDecoder::SPACE;
    table['{'] = JsonDecoder::OBJ_BEGIN;
    table['}'] = JsonDecoder::OBJ_END;
    table['['] = JsonDecoder::ARR_BEGIN;
    table[']'] = JsonDecoder::ARR_END;
    table[':'] = JsonDecoder::COLON;
    table[','] = JsonDecoder::COMMA;
    return table;
}

constexpr std::array<Kind, 256> kByteKinds = byteKinds();

// What each escape letter stands for; 0 where the letter is no escape (\u is
// read on its own).
constexpr std::array<char, 256> unescapes()
{
    std::array<char, 256> table{};
    for (const auto& escape : kJsonEscapes)
        table[static_cast<unsigned char>(escape[1])] = escape[0];
    return table;
}

constexpr std::array<char, 256> kUnescapes = unescapes();

struct Literal {
    const char* text;
    size_t length;
    Kind kind;
    bool truth;
};

const Literal kLiterals[] = {{"true", 4, JsonDecoder::BOOLEAN, true},
                             {"false", 5, JsonDecoder::BOOLEAN, false},
                             {"null", 4, JsonDecoder::NUL, false}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool startsWithFolded(const char* at, const char* end, const char* lowered)
{
    size_t length = std::strlen(lowered);
    if (static_cast<size_t>(end - at) < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if ((at[i] | 0x20) != lowered[i])
            return false;
    return true;
}

// The four hex digits of a \u escape; -1 when they are not there.
long hexQuad(const char* at, const char* end)
{
    if (end - at < 4)
        return -1;
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = hexValue(at[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

size_t putUtf8(unsigned long code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Whether a number out of a double's range is too large rather than too
// small: the place of its first significant digit plus its exponent tells,
// in digits of its base and powers of two or ten alike.
bool tooLarge(const char* first, const char* last, bool hex)
{
    long long place = 0;
    bool significant = false;
    bool fraction = false;
    const char* at = first;
    for (; at < last; ++at) {
        if (*at == '.') {
            fraction = true;
            continue;
        }
        if (hex ? hexValue(*at) < 0 : !isDigit(*at))
            break;
        significant = significant || *at != '0';
        if (!fraction && significant)
            ++place;
        else if (fraction && !significant)
            --place;
    }
    long long exponent = 0;
    if (at < last) { // 'e' or 'p', then a signed exponent
        ++at;
        bool negative = at < last && *at == '-';
        if (at < last && (*at == '-' || *at == '+'))
            ++at;
        for (; at < last && isDigit(*at); ++at)
            exponent = std::min(exponent * 10 + (*at - '0'), kExponentSaturation);
        if (negative)
            exponent = -exponent;
    }
    return place * (hex ? 4 : 1) + exponent > 0;
}

// Reads a number without its sign as C's strtod does in the "C" locale:
// decimal, hexadecimal after 0x, infinity and NaN; null when it reads none.
const char* readMagnitude(const char* at, const char* end, double& value)
{
    if (at < end && (*at == '-' || *at == '+')) // strtod takes one sign
        return nullptr;
    if (end - at >= 2 && at[0] == '0' && (at[1] | 0x20) == 'x') {
        const char* digits = at + 2;
        bool hexDigits = digits < end &&
            (hexValue(*digits) >= 0 || (*digits == '.' && digits + 1 < end && hexValue(digits[1]) >= 0));
        if (!hexDigits) { // only the zero is a number
            value = 0;
            return at + 1;
        }
        std::from_chars_result read = std::from_chars(digits, end, value, std::chars_format::hex);
        if (read.ec == std::errc::result_out_of_range)
            value = tooLarge(digits, read.ptr, true) ? HUGE_VAL : 0.0;
        return read.ptr;
    }
    std::from_chars_result read = std::from_chars(at, end, value);
    if (read.ec == std::errc::invalid_argument)
        return nullptr;
    if (read.ec == std::errc::result_out_of_range)
        value = tooLarge(at, read.ptr, false) ? HUGE_VAL : 0.0;
    return read.ptr;
}

} // namespace

JsonDecoder::JsonDecoder(lua_State* L, const JsonSettings& settings, const char* text, size_t length)
    : L(L),
      settings(settings),
      begin(text),
      end(text + length),
      at(text),
      depth(0)
{
}

void JsonDecoder::decode()
{
    size_t length = static_cast<size_t>(end - begin);
    LuaCharges::chargeBytes(L, length);
    if (length >= 2 && (begin[0] == '\0' || begin[1] == '\0'))
        luaL_error(L, "JSON parser does not support UTF-16 or UTF-32");
    // The text ends at its first zero byte, as a C string would.
    const void* zero = std::memchr(begin, '\0', length);
    if (zero != nullptr)
        end = static_cast<const char*>(zero);
    luaL_checkstack(L, kSpareSlots, nullptr);
    Token token;
    next(token);
    for (;;) {
        if (!startValue(token))
            continue;
        // A whole value is on top: it goes into the open container, which
        // may then close and be a whole value itself.
        for (;;) {
            if (depth == 0) {
                next(token);
                if (token.kind != END)
                    fail("the end", token);
                return;
            }
            if (!storeValue(token))
                break;
        }
    }
}

// Pushes the value the token begins and answers true, or opens its array or
// object and answers false with the token of its first item read.
bool JsonDecoder::startValue(Token& token)
{
    LuaBudget::charge(L, 1);
    switch (token.kind) {
    case STRING: // the lexer pushed it
        return true;
    case NUMBER:
        lua_pushnumber(L, token.number);
        return true;
    case BOOLEAN:
        lua_pushboolean(L, token.truth);
        return true;
    case NUL:
        lua_pushlightuserdata(L, nullptr);
        return true;
    case ARR_BEGIN:
        openContainer(token);
        lua_pushinteger(L, 0);
        next(token);
        if (token.kind != ARR_END)
            return false;
        lua_pop(L, 1);
        --depth;
        return true;
    case OBJ_BEGIN:
        openContainer(token);
        next(token);
        if (token.kind == OBJ_END) {
            --depth;
            return true;
        }
        readKey(token);
        return false;
    default:
        fail("value", token);
        return false;
    }
}

void JsonDecoder::openContainer(const Token& token)
{
    if (++depth > settings.decodeMaxDepth)
        luaL_error(L, "Found too many nested data structures (%d) at character %d", depth,
                   static_cast<int>(token.at + 1));
    luaL_checkstack(L, kFrameSlots + kSpareSlots, nullptr);
    lua_newtable(L);
}

// The key on top, the colon after it, and the token of its value.
void JsonDecoder::readKey(Token& token)
{
    if (token.kind != STRING)
        fail("object key string", token);
    next(token);
    if (token.kind != COLON)
        fail("colon", token);
    next(token);
}

// Stores the whole value on top into the open container and reads on: true
// when the container closed and is the whole value on top, false with the
// token of its next item read.
bool JsonDecoder::storeValue(Token& token)
{
    if (lua_type(L, -2) == LUA_TNUMBER) { // an array: its table, its count
        lua_Integer count = lua_tointeger(L, -2) + 1;
        lua_rawseti(L, -3, count);
        lua_pushinteger(L, count);
        lua_replace(L, -2);
        next(token);
        if (token.kind == COMMA) {
            next(token);
            return false;
        }
        if (token.kind != ARR_END)
            fail("comma or array end", token);
        lua_pop(L, 1);
    } else { // an object: its table, the key
        lua_rawset(L, -3);
        next(token);
        if (token.kind == COMMA) {
            next(token);
            readKey(token);
            return false;
        }
        if (token.kind != OBJ_END)
            fail("comma or object end", token);
    }
    --depth;
    return true;
}

void JsonDecoder::fail(const char* expected, const Token& token)
{
    luaL_error(L, "Expected %s but found %s at character %d", expected,
               token.kind == ERROR ? token.error : kTokenNames[token.kind], static_cast<int>(token.at + 1));
}

void JsonDecoder::next(Token& token)
{
    while (at < end && kByteKinds[static_cast<unsigned char>(*at)] == SPACE)
        ++at;
    token.at = static_cast<size_t>(at - begin);
    if (at == end) {
        token.kind = END;
        return;
    }
    Kind kind = kByteKinds[static_cast<unsigned char>(*at)];
    if (kind != OTHER) {
        token.kind = kind;
        ++at;
        return;
    }
    if (*at == '"') {
        readString(token);
        return;
    }
    if (*at == '-' || isDigit(*at)) {
        if (!settings.decodeInvalid && isInvalidNumber())
            setError(token, at, "invalid number");
        else
            readNumber(token);
        return;
    }
    if (readLiteral(token))
        return;
    // Only texts that are no JSON number at all are read as one here, so
    // that every other stray byte is an invalid token.
    if (settings.decodeInvalid && isInvalidNumber())
        readNumber(token);
    else
        setError(token, at, "invalid token");
}

// Pushes the string, which needs no buffer unless it holds escapes.
void JsonDecoder::readString(Token& token)
{
    const char* first = at + 1;
    const char* stop = first;
    while (stop < end && *stop != '"' && *stop != '\\')
        ++stop;
    if (stop < end && *stop == '"') {
        lua_pushlstring(L, first, static_cast<size_t>(stop - first));
        at = stop + 1;
        token.kind = STRING;
    } else if (readEscapes(token, first, stop)) {
        token.kind = STRING;
    }
}

// Pushes the string that begins at `first` and, from `scan` on, may hold
// escapes; false with the error token when one is malformed or the string
// has no end.
bool JsonDecoder::readEscapes(Token& token, const char* first, const char* scan)
{
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    const char* run = first;
    for (;;) {
        if (scan == end) {
            setError(token, scan, "unexpected end of string");
            return false;
        }
        if (*scan == '"')
            break;
        if (*scan != '\\') {
            ++scan;
            continue;
        }
        luaL_addlstring(&buffer, run, static_cast<size_t>(scan - run));
        const char* escape = scan;
        unsigned char letter = scan + 1 < end ? static_cast<unsigned char>(scan[1]) : 0;
        if (letter == 'u') {
            char utf8[4];
            size_t length = 0;
            if (!readUnicode(scan, utf8, length)) {
                setError(token, escape, "invalid unicode escape code");
                return false;
            }
            luaL_addlstring(&buffer, utf8, length);
        } else if (kUnescapes[letter] != 0) {
            luaL_addchar(&buffer, kUnescapes[letter]);
            scan += 2;
        } else {
            setError(token, escape, "invalid escape code");
            return false;
        }
        run = scan;
    }
    luaL_addlstring(&buffer, run, static_cast<size_t>(scan - run));
    luaL_pushresult(&buffer);
    at = scan + 1;
    return true;
}

// A \u escape at `from`, with the low half that must follow a high
// surrogate, as UTF-8; moves `from` past it.
bool JsonDecoder::readUnicode(const char*& from, char* utf8, size_t& length)
{
    long code = hexQuad(from + 2, end);
    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
        return false;
    const char* after = from + 6;
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (end - after < 2 || after[0] != '\\' || after[1] != 'u')
            return false;
        long low = hexQuad(after + 2, end);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        after += 6;
    }
    length = putUtf8(static_cast<unsigned long>(code), utf8);
    from = after;
    return true;
}

void JsonDecoder::readNumber(Token& token)
{
    const char* sign = at;
    bool negative = *sign == '-';
    const char* digits = (*sign == '-' || *sign == '+') ? sign + 1 : sign;
    double value = 0;
    const char* stop = readMagnitude(digits, end, value);
    if (stop == nullptr) {
        setError(token, at, "invalid number");
        return;
    }
    token.kind = NUMBER;
    token.number = negative ? -value : value;
    at = stop;
}

// Numbers JSON does not allow: a leading plus or zero, hexadecimal, infinity
// and NaN.
bool JsonDecoder::isInvalidNumber() const
{
    const char* digits = at;
    if (*digits == '+')
        return true;
    if (*digits == '-')
        ++digits;
    if (digits == end)
        return false;
    if (*digits == '0')
        return digits + 1 < end && ((digits[1] | 0x20) == 'x' || isDigit(digits[1]));
    if (static_cast<unsigned char>(*digits) <= '9')
        return false;
    return startsWithFolded(digits, end, "inf") || startsWithFolded(digits, end, "nan");
}

bool JsonDecoder::readLiteral(Token& token)
{
    for (const Literal& literal : kLiterals) {
        if (static_cast<size_t>(end - at) >= literal.length && std::memcmp(at, literal.text, literal.length) == 0) {
            token.kind = literal.kind;
            token.truth = literal.truth;
            at += literal.length;
            return true;
        }
    }
    return false;
}

void JsonDecoder::setError(Token& token, const char* where, const char* error)
{
    token.kind = ERROR;
    token.at = static_cast<size_t>(where - begin);
    token.error = error;
}

} // namespace TERMWEAVE
