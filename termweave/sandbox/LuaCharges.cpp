#include "termweave/sandbox/LuaCharges.h"

#include <algorithm>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaGuard.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// Comparing texts in C costs up to an instruction per byte: texts with zero
// bytes are compared piece by piece, each piece a call of its own.
const long long kComparedBytesPerInstruction = 1;
// Lua gives up on a chain of __index or __newindex values this long.
const long long kLongestChain = 2000;
// os.date formats each conversion of its format on its own, about a
// microsecond for every two bytes.
const long long kInstructionsPerDateFormatByte = 64;

// The bytes of a text argument; nothing for any other value, which the
// function refuses itself.
size_t textBytes(lua_State* L, int arg)
{
    return lua_type(L, arg) == LUA_TSTRING ? lua_rawlen(L, arg) : 0;
}

int chargedText(lua_State* L)
{
    LuaBudget::chargeBytes(L, textBytes(L, 1));
    return 0;
}

lua_Integer integerOr(lua_State* L, int arg, lua_Integer otherwise)
{
    int isInteger = 0;
    lua_Integer value = lua_tointegerx(L, arg, &isInteger);
    return isInteger ? value : otherwise;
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

bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Upvalue 1 Lua's own step of utf8.codes, which skips the continuation bytes
// behind the last character in C: they are charged before it passes them.
int chargedCodeStep(lua_State* L)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    lua_Integer last = integerOr(L, 2, 0);
    if (text != nullptr && last > 0 && last < static_cast<lua_Integer>(length)) {
        size_t next = static_cast<size_t>(last);
        while (next < length && continues(text[next]))
            ++next;
        LuaBudget::chargeBytes(L, next - static_cast<size_t>(last));
    }
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// utf8.codes as Lua has it, with the charged step; upvalue 1 that step.
int codesWithChargedStep(lua_State* L)
{
    luaL_checkstring(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 0);
    return 3;
}

void chargeCodeSteps(lua_State* L, int utf8)
{
    utf8 = lua_absindex(L, utf8);
    lua_getfield(L, utf8, "codes");
    lua_pushliteral(L, "");
    lua_call(L, 1, 1); // Lua's own step
    lua_pushcclosure(L, chargedCodeStep, 1);
    lua_pushcclosure(L, codesWithChargedStep, 1);
    lua_setfield(L, utf8, "codes");
}

int chargedDate(lua_State* L)
{
    LuaBudget::charge(L, static_cast<long long>(textBytes(L, 1)) * kInstructionsPerDateFormatByte);
    return 0;
}

int chargedNewThread(lua_State* L)
{
    LuaBudget::chargeNewThread(L);
    return 0;
}

const LuaGuard::Check kBaseCharges[] = {{"tonumber", chargedText}};
const LuaGuard::Check kStringCharges[] = {
    {"rep", chargedEmptyRepeat}, {"pack", chargedText}, {"packsize", chargedText}, {"unpack", chargedText}};
const LuaGuard::Check kUtf8Charges[] = {{"len", chargedText}, {"offset", chargedText}};
const LuaGuard::Check kOsCharges[] = {{"date", chargedDate}};
const LuaGuard::Check kCoroutineCharges[] = {{"create", chargedNewThread}};

struct Library {
    const char* name;
    const LuaGuard::Check* charges;
    size_t count;
    // Functions that make their results one by one in C.
    const char* resultsMade;
};

template <size_t N>
Library library(const char* name, const LuaGuard::Check (&charges)[N], const char* resultsMade = nullptr)
{
    return Library{name, charges, N, resultsMade};
}

} // namespace

void LuaCharges::install(lua_State* L, int globals)
{
    globals = lua_absindex(L, globals);
    const Library libraries[] = {library(LUA_STRLIBNAME, kStringCharges, "byte"),
                                 library(LUA_UTF8LIBNAME, kUtf8Charges, "codepoint"),
                                 library(LUA_OSLIBNAME, kOsCharges), library(LUA_COLIBNAME, kCoroutineCharges)};
    LuaGuard::guard(L, globals, kBaseCharges);
    for (const Library& row : libraries) {
        lua_getfield(L, globals, row.name);
        for (size_t i = 0; i < row.count; ++i)
            LuaGuard::guard(L, -1, row.charges[i]);
        if (row.resultsMade != nullptr)
            LuaGuard::chargeResults(L, -1, row.resultsMade);
        lua_pop(L, 1);
    }
    lua_getfield(L, globals, LUA_UTF8LIBNAME);
    chargeCodeSteps(L, -1);
    lua_pop(L, 1);
}

long long LuaCharges::chainLength(lua_State* L, int index, const char* event)
{
    int top = lua_gettop(L);
    lua_pushvalue(L, index);
    long long length = 0;
    while (length < kLongestChain) {
        int kind = luaL_getmetafield(L, -1, event);
        if (kind == LUA_TNIL || kind == LUA_TFUNCTION)
            break;
        lua_replace(L, -2);
        ++length;
    }
    lua_settop(L, top);
    return length;
}

void LuaCharges::chargeComparison(lua_State* L, int a, int b)
{
    long long instructions = 1;
    if (lua_type(L, a) == LUA_TSTRING && lua_type(L, b) == LUA_TSTRING)
        instructions =
            static_cast<long long>(std::min(lua_rawlen(L, a), lua_rawlen(L, b)) + 1) / kComparedBytesPerInstruction;
    LuaBudget::charge(L, instructions);
}
} // namespace TERMWEAVE
