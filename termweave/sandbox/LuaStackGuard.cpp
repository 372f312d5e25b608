/*
 * Binds a stack guard to the calling thread's lowest stack address, and raises Lua's catchable "C
 * stack overflow" error when the interpreter's budget says too little stack is left.
 */
#include "termweave/sandbox/LuaStackGuard.h"

#include <lua5.3/lua.hpp>

#include "termweave/ThreadStack.h"
#include "termweave/sandbox/LuaBudget.h"

namespace TERMWEAVE {

namespace {

const char* const kStackOverflow = "C stack overflow";

} // namespace

void LuaStackGuard::followThisThread()
{
    floor = threadStackFloor();
}

void LuaStackGuard::check(lua_State* L)
{
    if (isLow(L))
        raiseOverflow(L);
}

bool LuaStackGuard::isLow(lua_State* L)
{
    return LuaBudget::stackGuard(L).isLow();
}

void LuaStackGuard::raiseOverflow(lua_State* L)
{
    // luaL_error long-jumps out of the caller and does not return.
    luaL_error(L, "%s", kStackOverflow);
}

} // namespace TERMWEAVE
