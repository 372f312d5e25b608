#ifndef TERMWEAVE_SANDBOX_LUACHARGES_H
#define TERMWEAVE_SANDBOX_LUACHARGES_H

struct lua_State;

namespace TERMWEAVE {

// What the library functions cost the script. They work in C, where the count
// hook sees nothing, so each one whose work grows with its input is charged in
// proportion to the elements or bytes it handles. Work that makes memory is
// charged where the memory is made, so only the rest is charged here.
class LuaCharges {
public:
    // Charges the functions of the opened standard libraries.
    static void install(lua_State* L, int globals);
    // Charges a comparison of the values at `a` and `b` before it is made.
    static void chargeComparison(lua_State* L, int a, int b);
    // The values an access to the value at `index` may pass through on its
    // chain of `event` metamethods ("__index" or "__newindex"), each costing
    // Lua about an instruction. The chain ends in a value without one, or in a
    // function, whose own work the count hook or its own charge sees.
    static long long chainLength(lua_State* L, int index, const char* event);
};

} // namespace TERMWEAVE

#endif
