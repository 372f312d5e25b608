#ifndef TERMWEAVE_SANDBOX_LUAWATCHDOG_H
#define TERMWEAVE_SANDBOX_LUAWATCHDOG_H

#include <time.h>

#include <atomic>
#include <climits>
#include <cstdint>

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// Holds the CPU time each request spends in its script, and in the glossary
// rules' compiles and matches, against a ceiling for each, from a thread of its
// own. A call into C or one slow instruction runs where no hook fires, a match
// may spend long on work that no count of its steps sees, and a request's thread
// cannot read its own CPU clock at every call into the script or every match:
// the clock is a system call that costs more than most of them. The watchdog
// reads each request thread's clock a few dozen times a second and shares what
// was spent out to the work the thread did meanwhile, as the thread told it on
// the coarse clock, which costs next to nothing. Once the script's ceiling is
// passed it arms the count hook of the Lua thread that runs, so that the next
// instruction stops the script; C code of the sandbox, and the matches, ask
// whether their ceiling has passed as they go. Requests on many threads at once
// never wait on each other: each has a place of its own in the watch list, and
// waits at most for the watchdog to finish reading that one request.
class LuaWatchdog {
public:
    // The work of a request's thread whose CPU time is held to a ceiling.
    enum Work { ELSEWHERE = -1, SCRIPT, RULES, WORKS };

    // The CPU time of one work over a request.
    struct Ledger {
        // The request's thread adds each stretch of the work as it ends.
        std::atomic<long long> timeIn{0};
        std::atomic<long long> ceiling{LLONG_MAX};
        std::atomic<bool> expired{false};

        // The watchdog's own reckoning.
        long long lastTimeIn = 0;
        long long spent = 0;
    };

    // One request as the watchdog sees it. The request's thread writes what it
    // does and since when (on the coarse clock), the thread it runs on and the
    // Lua thread that runs; the watchdog reads them.
    struct Watch {
        std::atomic<int> doing{ELSEWHERE};
        std::atomic<long long> since{0};
        Ledger ledgers[WORKS];
        std::atomic<clockid_t> threadClock{0};
        // Changed only while the request holds its place in the watch list
        // (see `switchTo`), so a Lua thread is never armed after the script
        // has let it go.
        lua_State* running = nullptr;
        lua_Hook stopHook = nullptr;

        // The watchdog's own reckoning, read and written while it holds the
        // request's place.
        clockid_t sampledClock = 0;
        bool sampled = false;
        long long lastCpu = 0;
        long long lastTime = 0;

        // The request's place in the watch list, null while not watched; the
        // request's thread alone reads and writes it.
        std::atomic<std::uintptr_t>* place = nullptr;

        bool expired(Work work) const { return ledgers[work].expired.load(std::memory_order_relaxed); }
    };

    // A new request: no longer watched, nothing spent, and its script held to
    // `scriptSeconds`; the other works keep the ceilings they were given.
    static void restart(Watch* watch, double scriptSeconds);
    // Watches the request from now on: `running` is its main Lua thread, armed
    // with `stopHook` once the script's ceiling is passed.
    static void watch(Watch* watch, lua_State* running, lua_Hook stopHook);
    // After this returns the watchdog no longer touches the request, so its
    // interpreter may be closed.
    static void unwatch(Watch* watch);
    // The script switches to another Lua thread (a coroutine is resumed, or
    // yields back); a request already over its ceiling is stopped there too.
    static void switchTo(Watch* watch, lua_State* running);
    // The request's thread turns to `work`; answers the work it turned from.
    static Work turnTo(Watch* watch, Work work);
    // Holds `work` to `seconds` of CPU time a request.
    static void limit(Watch* watch, Work work, double seconds);

    // The request's thread does `work` while a turn lives, and then what it did before.
    class Turn {
    public:
        Turn(Watch* watch, Work work) : watch(watch), before(turnTo(watch, work)) {}
        ~Turn() { turnTo(watch, before); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Watch* watch;
        Work before;
    };

    // Nanoseconds on the coarse monotonic clock.
    static long long coarseNow();
};

} // namespace TERMWEAVE

#endif
