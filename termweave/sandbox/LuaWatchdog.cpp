#include "termweave/sandbox/LuaWatchdog.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace TERMWEAVE {

namespace {

// How often the clocks are read: a script is stopped within about this much
// CPU time of its ceiling, and reading a few clocks this often costs nothing.
const std::chrono::milliseconds kTick(20);
const long long kNanosecondsPerSecond = 1000LL * 1000 * 1000;

// Everything the watching thread shares with the requests, under one lock.
struct WatchList {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<LuaWatchdog::Watch*> watches;
    // The process whose thread watches: a forked child starts without it.
    pid_t watchedBy = 0;
};

// Never destroyed: the watching thread runs until the process ends, after the
// destructors of static objects.
WatchList& watchList()
{
    static WatchList* list = new WatchList;
    return *list;
}

bool cpuTime(clockid_t clock, long long& nanoseconds)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0) // the request's thread has ended
        return false;
    nanoseconds = static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return true;
}

void arm(LuaWatchdog::Watch& watch)
{
    lua_sethook(watch.running, watch.stopHook, LUA_MASKCOUNT, 1);
}

// The CPU time the request's thread spent since the last reading, in the share
// of that time the request spent in calls into the script (both on the coarse
// clock, which is precise enough over a tick).
void sample(LuaWatchdog::Watch& watch, long long now)
{
    clockid_t clock = watch.threadClock.load(std::memory_order_relaxed);
    long long cpu = 0;
    if (!cpuTime(clock, cpu))
        return;
    long long inCalls = watch.timeInCalls.load(std::memory_order_relaxed);
    if (watch.inCall.load(std::memory_order_acquire))
        inCalls += now - watch.callStart.load(std::memory_order_relaxed);
    if (watch.sampled && clock == watch.sampledClock && now > watch.lastTime) {
        long long elapsed = now - watch.lastTime;
        long long inScript = std::min(std::max(inCalls - watch.lastTimeInCalls, 0LL), elapsed);
        double share = static_cast<double>(inScript) / static_cast<double>(elapsed);
        watch.spent += static_cast<long long>(static_cast<double>(cpu - watch.lastCpu) * share);
    }
    watch.sampled = true;
    watch.sampledClock = clock;
    watch.lastCpu = cpu;
    watch.lastTime = now;
    watch.lastTimeInCalls = inCalls;
    if (watch.spent > watch.ceiling)
        watch.expired.store(true);
    // Armed again at every tick: the script may have reset its count between
    // the arming and its next instruction.
    if (watch.expired.load())
        arm(watch);
}

void watchForever(WatchList* list)
{
    std::unique_lock<std::mutex> hold(list->lock);
    for (;;) {
        if (list->watches.empty())
            list->wake.wait(hold);
        else
            list->wake.wait_for(hold, kTick);
        long long now = LuaWatchdog::coarseNow();
        for (LuaWatchdog::Watch* watch : list->watches)
            sample(*watch, now);
    }
}

void startWatching(WatchList& list)
{
    if (list.watchedBy == getpid())
        return;
    try {
        std::thread(watchForever, &list).detach();
        list.watchedBy = getpid();
    } catch (const std::exception&) {
        // No thread to be had: the count and the memory ceiling still hold,
        // and the next request tries again.
    }
}

} // namespace

void LuaWatchdog::watch(Watch* watch, lua_State* running, lua_Hook stopHook, double ceilingSeconds)
{
    WatchList& list = watchList();
    std::lock_guard<std::mutex> hold(list.lock);
    watch->running = running;
    watch->stopHook = stopHook;
    watch->ceiling = static_cast<long long>(ceilingSeconds * kNanosecondsPerSecond);
    watch->sampled = false;
    watch->spent = 0;
    watch->expired.store(false);
    try {
        list.watches.push_back(watch);
    } catch (const std::exception&) {
        return; // out of memory: the count and the memory ceiling still hold
    }
    startWatching(list);
    list.wake.notify_one();
}

void LuaWatchdog::unwatch(Watch* watch)
{
    WatchList& list = watchList();
    std::lock_guard<std::mutex> hold(list.lock);
    list.watches.erase(std::remove(list.watches.begin(), list.watches.end(), watch), list.watches.end());
}

void LuaWatchdog::switchTo(Watch* watch, lua_State* running)
{
    std::lock_guard<std::mutex> hold(watchList().lock);
    watch->running = running;
    if (watch->expired.load())
        arm(*watch);
}

long long LuaWatchdog::coarseNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace TERMWEAVE
