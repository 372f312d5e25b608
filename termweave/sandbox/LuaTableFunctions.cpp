#include "termweave/sandbox/LuaTableFunctions.h"

#include <climits>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaCharges.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

// The metamethod that measures a value that is not a table.
const char* const kLength = "__len";

// What a table function needs of a value that is not a table: the metamethods
// that stand in for a table's reads, writes and length.
enum Need { READ = 1, WRITE = 2, LENGTH = 4 };

struct NeededField {
    Need need;
    const char* field;
};

const NeededField kNeededFields[] = {
    {READ, LuaCharges::kReadEvent}, {WRITE, LuaCharges::kWriteEvent}, {LENGTH, kLength}};

bool servedByMetatable(lua_State* L, int arg, int needs)
{
    for (const NeededField& row : kNeededFields) {
        if ((needs & row.need) == 0)
            continue;
        if (luaL_getmetafield(L, arg, row.field) == LUA_TNIL)
            return false;
        lua_pop(L, 1);
    }
    return true;
}

// A table, or a value whose metatable gives what the function needs of one.
void checkTable(lua_State* L, int arg, int needs)
{
    if (lua_type(L, arg) != LUA_TTABLE && !servedByMetatable(L, arg, needs))
        luaL_checktype(L, arg, LUA_TTABLE);
}

lua_Integer lengthOf(lua_State* L, int arg, int needs)
{
    checkTable(L, arg, needs | LENGTH);
    return luaL_len(L, arg);
}

// Lua 5.3 adds to lengths in machine integers, which wrap: past
// math.maxinteger comes math.mininteger.
lua_Integer wrappedSum(lua_Integer a, lua_Integer b)
{
    return static_cast<lua_Integer>(static_cast<lua_Unsigned>(a) + static_cast<lua_Unsigned>(b));
}

// The elements of the table at `index`, each access charged as it is made, by
// the rule of LuaCharges::Access. A range is paid for only as far as it is
// walked, so a script's error at its first element ends the call as in Lua.
struct Elements {
    explicit Elements(int index)
        : index(index),
          read(index, LuaCharges::kReadEvent),
          write(index, LuaCharges::kWriteEvent)
    {
    }

    int index;
    LuaCharges::Access read;
    LuaCharges::Access write;
};

// Pushes t[i].
void get(lua_State* L, Elements& t, lua_Integer i)
{
    t.read.charge(L);
    lua_geti(L, t.index, i);
}

// t[i] = the value on top, which is popped.
void set(lua_State* L, Elements& t, lua_Integer i)
{
    t.write.charge(L);
    lua_seti(L, t.index, i);
}

int insert(lua_State* L)
{
    lua_Integer firstEmpty = wrappedSum(lengthOf(L, 1, READ | WRITE), 1);
    lua_Integer position = firstEmpty;
    Elements t(1);
    switch (lua_gettop(L)) {
    case 2:
        break;
    case 3:
        position = luaL_checkinteger(L, 2);
        luaL_argcheck(L, 1 <= position && position <= firstEmpty, 2, "position out of bounds");
        for (lua_Integer i = firstEmpty; i > position; --i) {
            get(L, t, i - 1);
            set(L, t, i);
        }
        break;
    default:
        return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    set(L, t, position);
    return 0;
}

int remove(lua_State* L)
{
    lua_Integer size = lengthOf(L, 1, READ | WRITE);
    lua_Integer position = luaL_optinteger(L, 2, size);
    // Lua 5.3 names the table's argument in this error.
    if (position != size)
        luaL_argcheck(L, 1 <= position && position <= wrappedSum(size, 1), 1, "position out of bounds");
    Elements t(1);
    get(L, t, position); // the result
    for (; position < size; ++position) {
        get(L, t, position + 1);
        set(L, t, position);
    }
    lua_pushnil(L);
    set(L, t, position);
    return 1;
}

int move(lua_State* L)
{
    lua_Integer first = luaL_checkinteger(L, 2);
    lua_Integer last = luaL_checkinteger(L, 3);
    lua_Integer to = luaL_checkinteger(L, 4);
    int destination = lua_isnoneornil(L, 5) ? 1 : 5;
    checkTable(L, 1, READ);
    checkTable(L, destination, WRITE);
    if (last >= first) {
        luaL_argcheck(L, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
        lua_Integer count = last - first + 1;
        luaL_argcheck(L, to <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
        // Places that overlap within one table are moved from the last, so
        // that none is written before it is read.
        bool fromFirst = to > last || to <= first || (destination != 1 && !lua_compare(L, 1, destination, LUA_OPEQ));
        Elements source(1);
        Elements target(destination);
        for (lua_Integer n = 0; n < count; ++n) {
            lua_Integer i = fromFirst ? n : count - 1 - n;
            get(L, source, first + i);
            set(L, target, to + i);
        }
    }
    lua_pushvalue(L, destination);
    return 1;
}

void addElement(lua_State* L, luaL_Buffer* text, Elements& t, lua_Integer i)
{
    get(L, t, i);
    // Lua 5.3 prints the index as an int: its low 32 bits.
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(L, -1),
                   static_cast<int>(i));
    luaL_addvalue(text);
}

int concat(lua_State* L)
{
    lua_Integer last = lengthOf(L, 1, READ);
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    lua_Integer i = luaL_optinteger(L, 3, 1);
    last = luaL_optinteger(L, 4, last);
    luaL_Buffer text;
    luaL_buffinit(L, &text);
    Elements t(1);
    for (; i < last; ++i) {
        addElement(L, &text, t, i);
        luaL_addlstring(&text, separator, separatorLength);
    }
    if (i == last) // the range is not empty
        addElement(L, &text, t, i);
    luaL_pushresult(&text);
    return 1;
}

int unpack(lua_State* L)
{
    lua_Integer i = luaL_optinteger(L, 2, 1);
    lua_Integer last = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
    if (i > last)
        return 0;
    lua_Unsigned afterFirst = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(i);
    if (afterFirst >= static_cast<lua_Unsigned>(INT_MAX) || !lua_checkstack(L, static_cast<int>(afterFirst + 1)))
        return luaL_error(L, "too many results to unpack");
    Elements t(1);
    for (; i < last; ++i)
        get(L, t, i);
    get(L, t, last);
    return static_cast<int>(afterFirst + 1);
}

// Upvalue 1 the table being sorted, 2 the script's order or nil for Lua's
// default one, 3 what the element accesses around each comparison cost, nil
// until the first comparison measures it.
int chargedOrder(lua_State* L)
{
    if (lua_isnil(L, lua_upvalueindex(3))) {
        lua_pushinteger(L, LuaCharges::sortAccesses(L, lua_upvalueindex(1)));
        lua_replace(L, lua_upvalueindex(3));
    }
    LuaBudget::charge(L, lua_tointeger(L, lua_upvalueindex(3)));
    if (lua_isnil(L, lua_upvalueindex(2))) {
        LuaCharges::chargeComparison(L, 1, 2);
        lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPLT));
        return 1;
    }
    // The call itself, which no hook counts: a library function given as the
    // order would otherwise sort for free.
    LuaBudget::charge(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Lua's sort runs with a charged order in place of the given one or its
// default. It checks its arguments itself, a value that is not a function
// included; a call without arguments is left as it is, so that its error says
// so.
int chargedComparisons(lua_State* L)
{
    if (lua_gettop(L) == 0 || (!lua_isnoneornil(L, 2) && lua_type(L, 2) != LUA_TFUNCTION))
        return 0;
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushnil(L);
    lua_pushcclosure(L, chargedOrder, 3);
    lua_replace(L, 2);
    return 0;
}

// ipairs as Lua has it: one step function for every loop, which pays for the
// chain of __index tables its access walks.
int ipairsStep(lua_State* L)
{
    lua_Integer i = wrappedSum(luaL_checkinteger(L, 2), 1);
    LuaCharges::chargeIpairsAccess(L, 1);
    lua_pushinteger(L, i);
    return lua_geti(L, 1, i) == LUA_TNIL ? 1 : 2;
}

int ipairs(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushcfunction(L, ipairsStep);
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 0);
    return 3;
}

} // namespace

const luaL_Reg LuaTableFunctions::kFunctions[] = {{"insert", insert}, {"remove", remove}, {"move", move},
                                                  {"concat", concat}, {"unpack", unpack}, {nullptr, nullptr}};
const LuaGuard::Check LuaTableFunctions::kChecks[] = {{"sort", chargedComparisons}, {nullptr, nullptr}};
const luaL_Reg LuaTableFunctions::kBaseFunctions[] = {{"ipairs", ipairs}, {nullptr, nullptr}};

} // namespace TERMWEAVE
