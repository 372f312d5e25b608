#ifndef TERMWEAVE_SANDBOX_LUAPROTECTEDCALLS_H
#define TERMWEAVE_SANDBOX_LUAPROTECTEDCALLS_H

struct lua_State;

namespace TERMWEAVE {

// pcall, xpcall, coroutine.resume and coroutine.wrap as Lua has them, except
// that once the budget is spent no code of the script runs again: the error
// passes every catch, and no message handler runs. Lua calls a handler for an
// error raised in the count hook with the hook switched off, so a handler that
// loops would otherwise run for ever. The coroutine functions also tell the
// budget which Lua thread runs, for the CPU ceiling to stop it there.
class LuaProtectedCalls {
public:
    // Replaces the four functions of the base and coroutine tables.
    static void install(lua_State* L, int globals);
};

} // namespace TERMWEAVE

#endif
