#ifndef TERMWEAVE_SANDBOX_LUAWATCHDOG_H
#define TERMWEAVE_SANDBOX_LUAWATCHDOG_H

#include <time.h>

#include <atomic>
#include <cstdint>

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// Holds the CPU time each request spends in its script against the request's
// ceiling, from a thread of its own. A call into C or one slow instruction runs
// where no hook fires, and a request's thread cannot read its own CPU clock at
// every call into the script: the clock is a system call that costs more than
// most calls. The watchdog reads each request thread's clock a few dozen times
// a second, takes the share of it spent in the script, and once the ceiling is
// passed arms the count hook of the Lua thread that runs, so that the next
// instruction stops the script; C code of the sandbox asks `expired` as it goes.
// Requests on many threads at once never wait on each other: each has a place of
// its own in the watch list, and waits at most for the watchdog to finish
// reading that one request.
class LuaWatchdog {
public:
    // One request as the watchdog sees it. The request's thread writes the
    // call times (on the coarse clock, which costs next to nothing), the thread
    // it runs on and the Lua thread that runs; the watchdog reads them.
    struct Watch {
        std::atomic<bool> inCall{false};
        std::atomic<long long> callStart{0};
        std::atomic<long long> timeInCalls{0};
        std::atomic<clockid_t> threadClock{0};
        std::atomic<bool> expired{false};
        // Changed only while the request holds its place in the watch list
        // (see `switchTo`), so a Lua thread is never armed after the script
        // has let it go.
        lua_State* running = nullptr;
        lua_Hook stopHook = nullptr;
        long long ceiling = 0;

        // The watchdog's own reckoning, read and written while it holds the
        // request's place.
        clockid_t sampledClock = 0;
        bool sampled = false;
        long long lastCpu = 0;
        long long lastTime = 0;
        long long lastTimeInCalls = 0;
        long long spent = 0;

        // The request's place in the watch list, null while not watched; the
        // request's thread alone reads and writes it.
        std::atomic<std::uintptr_t>* place = nullptr;
    };

    // Watches a request from now on: `running` is its main Lua thread, armed
    // with `stopHook` once `ceilingSeconds` of CPU time are spent in the script.
    static void watch(Watch* watch, lua_State* running, lua_Hook stopHook, double ceilingSeconds);
    // After this returns the watchdog no longer touches the request, so its
    // interpreter may be closed.
    static void unwatch(Watch* watch);
    // The script switches to another Lua thread (a coroutine is resumed, or
    // yields back); a request already over its ceiling is stopped there too.
    static void switchTo(Watch* watch, lua_State* running);

    // Nanoseconds on the coarse monotonic clock.
    static long long coarseNow();
};

} // namespace TERMWEAVE

#endif
