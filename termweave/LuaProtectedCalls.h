#ifndef TERMWEAVE_LUAPROTECTEDCALLS_H
#define TERMWEAVE_LUAPROTECTEDCALLS_H

struct lua_State;

namespace TERMWEAVE {

// pcall, xpcall and coroutine.resume as Lua has them, except that once the
// budget is spent no code of the script runs again: the error passes every
// catch, and no message handler runs. Lua calls a handler for an error raised
// in the count hook with the hook switched off, so a handler that loops would
// otherwise run for ever.
class LuaProtectedCalls {
public:
    // Replaces the three functions of the base and coroutine tables.
    static void install(lua_State* L, int globals);
};

} // namespace TERMWEAVE

#endif
