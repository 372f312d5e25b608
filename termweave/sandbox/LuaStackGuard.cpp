#include "termweave/sandbox/LuaStackGuard.h"

#include <pthread.h>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"

namespace TERMWEAVE {

namespace {

const char* const kStackOverflow = "C stack overflow";

// The lowest address of this thread's stack, found once per thread: the
// script may nest C calls down to it. Unknown (null) when the system cannot
// tell.
const char* threadStackFloor()
{
    thread_local const char* floor = nullptr;
    thread_local bool known = false;
    if (!known) {
        known = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* lowest = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &lowest, &size) == 0)
                floor = static_cast<const char*>(lowest);
            pthread_attr_destroy(&attributes);
        }
    }
    return floor;
}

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
    luaL_error(L, "%s", kStackOverflow);
}

} // namespace TERMWEAVE
