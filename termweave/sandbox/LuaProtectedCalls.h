#ifndef TERMWEAVE_SANDBOX_LUAPROTECTEDCALLS_H
#define TERMWEAVE_SANDBOX_LUAPROTECTEDCALLS_H

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// pcall, xpcall, coroutine.resume and coroutine.wrap as Lua has them, except
// that once the budget is spent no code of the script runs again: the error
// passes every catch, and no message handler runs. Lua calls a handler for an
// error raised in the count hook with the hook switched off, so a handler that
// loops would otherwise run for ever. The coroutine functions also tell the
// budget which Lua thread runs, for the CPU ceiling to stop it there.
class LuaProtectedCalls {
public:
    // Ours in the base library: pcall and xpcall.
    static const luaL_Reg kBaseFunctions[];
    // Ours in the coroutine library: resume and wrap.
    static const luaL_Reg kCoroutineFunctions[];
};

} // namespace TERMWEAVE

#endif
