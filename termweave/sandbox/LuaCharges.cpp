#include "termweave/sandbox/LuaCharges.h"

#include <algorithm>

#include <lua5.3/lua.hpp>

#include "termweave/GlossaryText.h"
#include "termweave/sandbox/LuaBudget.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// Lua gives up on a chain of __index or __newindex values this long.
const long long kLongestChain = 2000;

// The bytes of a text argument; nothing for any other value, which the
// function refuses itself.
size_t textBytes(lua_State* L, int arg)
{
    return lua_type(L, arg) == LUA_TSTRING ? lua_rawlen(L, arg) : 0;
}

int chargedText(lua_State* L)
{
    LuaCharges::chargeBytes(L, textBytes(L, 1));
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

// Upvalue 1 Lua's own step of utf8.codes, which skips the continuation bytes
// behind the last character in C: they are charged before it passes them.
int chargedCodeStep(lua_State* L)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    lua_Integer last = integerOr(L, 2, 0);
    if (text != nullptr && last > 0 && last < static_cast<lua_Integer>(length)) {
        size_t next = static_cast<size_t>(last);
        while (next < length && GlossaryText::continuesCharacter(text[next]))
            ++next;
        LuaCharges::chargeBytes(L, next - static_cast<size_t>(last));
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

int chargedDate(lua_State* L)
{
    LuaBudget::charge(L, static_cast<long long>(textBytes(L, 1)) * LuaCharges::kInstructionsPerDateFormatByte);
    return 0;
}

int chargedNewThread(lua_State* L)
{
    LuaCharges::chargeNewThread(L);
    return 0;
}

} // namespace

void LuaCharges::chargeBytes(lua_State* L, size_t bytes)
{
    LuaBudget::charge(L, forBytes(bytes));
}

void LuaCharges::chargeCollection(lua_State* L)
{
    LuaBudget::charge(L, static_cast<long long>(LuaBudget::bytesInUse(L) / kCollectedBytesPerInstruction));
}

void LuaCharges::chargeNewThread(lua_State* L)
{
    LuaBudget::charge(L, LuaBudget::kHookStep);
}

void LuaCharges::chargeComparison(lua_State* L, int a, int b)
{
    long long instructions = 1;
    if (lua_type(L, a) == LUA_TSTRING && lua_type(L, b) == LUA_TSTRING)
        instructions =
            static_cast<long long>(std::min(lua_rawlen(L, a), lua_rawlen(L, b)) + 1) / kComparedBytesPerInstruction;
    LuaBudget::charge(L, instructions);
}

long long LuaCharges::Access::measure(lua_State* L)
{
    int top = lua_gettop(L);
    lua_pushvalue(L, index);
    length = 0;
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

// Unlike the rule: chains alone, the longer one, once a sort, as an access costs little next to its comparison.
long long LuaCharges::sortAccesses(lua_State* L, int table)
{
    long long longest = std::max(Access(table, kReadEvent).chainLength(L), Access(table, kWriteEvent).chainLength(L));
    return kAccessesPerComparison * longest;
}

// Unlike the rule: the chain alone, measured at each step, as the hook counts the step's call, which keeps nothing.
void LuaCharges::chargeIpairsAccess(lua_State* L, int index)
{
    LuaBudget::charge(L, Access(index, kReadEvent).chainLength(L));
}

const LuaGuard::Check LuaCharges::kBaseChecks[] = {{"tonumber", chargedText}, {nullptr, nullptr}};
const LuaGuard::Check LuaCharges::kStringChecks[] = {{"rep", chargedEmptyRepeat},
                                                     {"pack", chargedText},
                                                     {"packsize", chargedText},
                                                     {"unpack", chargedText},
                                                     {nullptr, nullptr}};
const LuaGuard::Check LuaCharges::kUtf8Checks[] = {{"len", chargedText}, {"offset", chargedText}, {nullptr, nullptr}};
const LuaGuard::Check LuaCharges::kOsChecks[] = {{"date", chargedDate}, {nullptr, nullptr}};
const LuaGuard::Check LuaCharges::kCoroutineChecks[] = {{"create", chargedNewThread}, {nullptr, nullptr}};

void LuaCharges::setUpString(lua_State* L, int table)
{
    LuaGuard::chargeResults(L, table, "byte");
}

void LuaCharges::setUpUtf8(lua_State* L, int table)
{
    table = lua_absindex(L, table);
    LuaGuard::chargeResults(L, table, "codepoint");
    lua_getfield(L, table, "codes");
    lua_pushliteral(L, "");
    lua_call(L, 1, 1); // Lua's own step
    lua_pushcclosure(L, chargedCodeStep, 1);
    lua_pushcclosure(L, codesWithChargedStep, 1);
    lua_setfield(L, table, "codes");
}

} // namespace TERMWEAVE
