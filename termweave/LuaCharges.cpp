#include "termweave/LuaCharges.h"

#include <algorithm>

#include <lua5.3/lua.hpp>

#include "termweave/LuaBudget.h"
#include "termweave/LuaGuard.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// Comparing texts in C costs up to an instruction per byte: texts with zero
// bytes are compared piece by piece, each piece a call of its own.
const long long kComparedBytesPerInstruction = 1;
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

// The places from first to last, however far apart.
long long span(lua_Integer first, lua_Integer last)
{
    if (last < first)
        return 0;
    lua_Unsigned distance = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first);
    return distance < static_cast<lua_Unsigned>(LUA_MAXINTEGER) ? static_cast<long long>(distance) + 1 : LUA_MAXINTEGER;
}

lua_Integer integerOr(lua_State* L, int arg, lua_Integer otherwise)
{
    int isInteger = 0;
    lua_Integer value = lua_tointegerx(L, arg, &isInteger);
    return isInteger ? value : otherwise;
}

// The length the table functions walk. A length from __len may differ from
// one call to the next, so the walk could outgrow its charge: it is refused.
lua_Integer walkedLength(lua_State* L)
{
    if (luaL_getmetafield(L, 1, "__len") != LUA_TNIL)
        luaL_error(L, "a length from __len is not available to the table functions of the conversion script");
    return lua_type(L, 1) == LUA_TTABLE ? static_cast<lua_Integer>(lua_rawlen(L, 1)) : 0;
}

// table.insert(t, pos, v) moves every element from pos up; appending moves
// none. A position out of bounds is left to the function to refuse.
int chargedInsert(lua_State* L)
{
    if (lua_gettop(L) == 3)
        LuaBudget::charge(L, span(std::max<lua_Integer>(integerOr(L, 2, 1), 1), walkedLength(L)));
    return 0;
}

// table.remove(t, pos) moves every element above pos down.
int chargedRemove(lua_State* L)
{
    lua_Integer length = walkedLength(L);
    LuaBudget::charge(L, span(std::max<lua_Integer>(integerOr(L, 2, length), 1), length - 1));
    return 0;
}

int chargedConcat(lua_State* L)
{
    lua_Integer last = lua_isnoneornil(L, 4) ? walkedLength(L) : integerOr(L, 4, 0);
    LuaBudget::charge(L, span(integerOr(L, 3, 1), last));
    return 0;
}

// Moving places grows no memory: one instruction per place.
int chargedMove(lua_State* L)
{
    int firstIsInteger = 0;
    int lastIsInteger = 0;
    lua_Integer first = lua_tointegerx(L, 2, &firstIsInteger);
    lua_Integer last = lua_tointegerx(L, 3, &lastIsInteger);
    if (firstIsInteger && lastIsInteger)
        LuaBudget::charge(L, span(first, last));
    return 0;
}

// The default order, charged by the bytes of the texts it compares.
int chargedLessThan(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING)
        LuaBudget::charge(
            L, static_cast<long long>(std::min(lua_rawlen(L, 1), lua_rawlen(L, 2))) / kComparedBytesPerInstruction);
    lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPLT));
    return 1;
}

// About n log n comparisons, each charged on its own when a script function
// makes it; without one, the default order is made a charged one.
int chargedSort(lua_State* L)
{
    lua_Integer length = walkedLength(L);
    long long steps = 1;
    for (lua_Integer rest = length; rest > 1; rest /= 2)
        ++steps;
    LuaBudget::charge(L, length * steps);
    if (lua_isnoneornil(L, 2)) {
        lua_settop(L, 1);
        lua_pushcfunction(L, chargedLessThan);
    }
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
const LuaGuard::Check kTableCharges[] = {{"insert", chargedInsert},
                                         {"remove", chargedRemove},
                                         {"concat", chargedConcat},
                                         {"move", chargedMove},
                                         {"sort", chargedSort}};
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
    const Library libraries[] = {library(LUA_TABLIBNAME, kTableCharges, "unpack"),
                                 library(LUA_STRLIBNAME, kStringCharges, "byte"),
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

} // namespace TERMWEAVE
