#include "termweave/sandbox/LuaWatchdog.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <thread>

namespace TERMWEAVE {

namespace {

// How often the clocks are read: a script is stopped within about this much
// CPU time of its ceiling, and reading a few clocks this often costs nothing.
const std::chrono::milliseconds kTick(20);
const long long kNanosecondsPerSecond = 1000LL * 1000 * 1000;

// A request's place in the watch list: the address of its Watch, or 0 while the
// place is free. The low bit is set while one side holds the place: the watchdog
// while it reads the request, the request while it changes what the watchdog
// reads or leaves. Neither waits for more than the other's work on that one
// request, and the watchdog never reads a Watch that has been let go.
using Place = std::atomic<std::uintptr_t>;
constexpr std::uintptr_t kHeld = 1;
constexpr size_t kPlacesPerBlock = 64;

// Places come in blocks that are never freed: the list grows to the most
// requests ever watched at once, and a place is taken again once free.
struct PlaceBlock {
    Place places[kPlacesPerBlock] = {};
    std::atomic<PlaceBlock*> next{nullptr};
};

// Everything the watching thread shares with the requests.
struct WatchList {
    PlaceBlock first;
    std::atomic<int> watched{0};
    // Posted when a request is watched while none was: the watching thread
    // sleeps on it while no request runs.
    sem_t wake;
    // The process whose thread watches: a forked child starts without it.
    std::atomic<pid_t> watchedBy{0};

    WatchList() { sem_init(&wake, 0, 0); }
};

// Never destroyed: the watching thread runs until the process ends, after the
// destructors of static objects.
WatchList& watchList()
{
    static WatchList* list = new WatchList;
    return *list;
}

std::uintptr_t addressOf(const LuaWatchdog::Watch* watch)
{
    return reinterpret_cast<std::uintptr_t>(watch);
}

// A free place, now holding the watch; null when no block for one can be had.
Place* claim(WatchList& list, LuaWatchdog::Watch* watch)
{
    for (PlaceBlock* block = &list.first;;) {
        for (Place& place : block->places) {
            std::uintptr_t free = 0;
            if (place.load(std::memory_order_relaxed) == 0 &&
                place.compare_exchange_strong(free, addressOf(watch), std::memory_order_acq_rel))
                return &place;
        }
        PlaceBlock* next = block->next.load(std::memory_order_acquire);
        if (next == nullptr) {
            PlaceBlock* grown = new (std::nothrow) PlaceBlock;
            if (grown == nullptr)
                return nullptr;
            if (block->next.compare_exchange_strong(next, grown, std::memory_order_acq_rel))
                next = grown;
            else
                delete grown; // another request added one first: `next` holds it
        }
        block = next;
    }
}

// The request's side: waits while the watchdog reads the request.
void hold(const LuaWatchdog::Watch& watch)
{
    for (;;) {
        std::uintptr_t open = addressOf(&watch);
        if (watch.place->compare_exchange_weak(open, open | kHeld, std::memory_order_acquire))
            return;
        std::this_thread::yield();
    }
}

void letGo(const LuaWatchdog::Watch& watch)
{
    watch.place->store(addressOf(&watch), std::memory_order_release);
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

// The coarse time the request's thread has spent in the work up to `now`: its
// stretches that ended and the one it is in.
long long timeIn(const LuaWatchdog::Watch& watch, int work, long long now)
{
    long long time = watch.ledgers[work].timeIn.load(std::memory_order_relaxed);
    if (watch.doing.load(std::memory_order_acquire) == work)
        time += now - watch.since.load(std::memory_order_relaxed);
    return time;
}

// The CPU time the request's thread spent since the last reading, shared out to
// each work in the share of that time the thread spent in it (on the coarse
// clock, which is precise enough over a tick).
void sample(LuaWatchdog::Watch& watch, long long now)
{
    clockid_t clock = watch.threadClock.load(std::memory_order_relaxed);
    long long cpu = 0;
    if (!cpuTime(clock, cpu))
        return;
    const bool counted = watch.sampled && clock == watch.sampledClock && now > watch.lastTime;
    for (int work = 0; work < LuaWatchdog::WORKS; ++work) {
        LuaWatchdog::Ledger& ledger = watch.ledgers[work];
        const long long in = timeIn(watch, work, now);
        if (counted) {
            long long elapsed = now - watch.lastTime;
            long long inWork = std::min(std::max(in - ledger.lastTimeIn, 0LL), elapsed);
            double share = static_cast<double>(inWork) / static_cast<double>(elapsed);
            ledger.spent += static_cast<long long>(static_cast<double>(cpu - watch.lastCpu) * share);
        }
        ledger.lastTimeIn = in;
        if (ledger.spent > ledger.ceiling.load(std::memory_order_relaxed))
            ledger.expired.store(true);
    }
    watch.sampled = true;
    watch.sampledClock = clock;
    watch.lastCpu = cpu;
    watch.lastTime = now;
    // Armed again at every tick: the script may have reset its count between
    // the arming and its next instruction.
    if (watch.expired(LuaWatchdog::SCRIPT))
        arm(watch);
}

// Every request whose place is not held by the request itself just now; that
// one is read at the next tick.
void sampleAll(WatchList& list, long long now)
{
    for (PlaceBlock* block = &list.first; block != nullptr; block = block->next.load(std::memory_order_acquire))
        for (Place& place : block->places) {
            std::uintptr_t watch = place.load(std::memory_order_acquire);
            if (watch == 0 || (watch & kHeld) != 0 ||
                !place.compare_exchange_strong(watch, watch | kHeld, std::memory_order_acquire))
                continue;
            sample(*reinterpret_cast<LuaWatchdog::Watch*>(watch), now);
            place.store(watch, std::memory_order_release);
        }
}

void watchForever(WatchList* list)
{
    for (;;) {
        if (list->watched.load() == 0) {
            sem_wait(&list->wake);
            continue;
        }
        std::this_thread::sleep_for(kTick);
        sampleAll(*list, LuaWatchdog::coarseNow());
    }
}

void startWatching(WatchList& list)
{
    pid_t watcher = list.watchedBy.load();
    if (watcher == getpid() || !list.watchedBy.compare_exchange_strong(watcher, getpid()))
        return;
    try {
        std::thread(watchForever, &list).detach();
    } catch (const std::exception&) {
        // No thread to be had: the count and the memory ceiling still hold,
        // and the next request tries again.
        list.watchedBy.store(watcher);
    }
}

} // namespace

void LuaWatchdog::restart(Watch* watch, double scriptSeconds)
{
    unwatch(watch);
    for (Ledger& ledger : watch->ledgers) {
        ledger.timeIn.store(0);
        ledger.expired.store(false);
        ledger.lastTimeIn = 0;
        ledger.spent = 0;
    }
    watch->ledgers[SCRIPT].ceiling.store(static_cast<long long>(scriptSeconds * kNanosecondsPerSecond));
    watch->doing.store(ELSEWHERE);
    watch->sampled = false;
}

void LuaWatchdog::watch(Watch* watch, lua_State* running, lua_Hook stopHook)
{
    unwatch(watch);
    watch->running = running;
    watch->stopHook = stopHook;
    WatchList& list = watchList();
    watch->place = claim(list, watch);
    if (watch->place == nullptr)
        return; // out of memory: the count and the memory ceiling still hold
    startWatching(list);
    if (list.watched.fetch_add(1) == 0)
        sem_post(&list.wake);
}

void LuaWatchdog::unwatch(Watch* watch)
{
    if (watch->place == nullptr)
        return;
    hold(*watch);
    watch->place->store(0, std::memory_order_release);
    watch->place = nullptr;
    watchList().watched.fetch_sub(1);
}

void LuaWatchdog::switchTo(Watch* watch, lua_State* running)
{
    const bool watched = watch->place != nullptr;
    if (watched)
        hold(*watch);
    watch->running = running;
    if (watch->expired(SCRIPT))
        arm(*watch);
    if (watched)
        letGo(*watch);
}

// The thread stops counting the work it did before telling what it does now:
// the watchdog may meanwhile miss a stretch, which the next reading counts, but
// never count one twice.
LuaWatchdog::Work LuaWatchdog::turnTo(Watch* watch, Work work)
{
    const Work before = static_cast<Work>(watch->doing.load(std::memory_order_relaxed));
    if (before == work)
        return before;
    const long long now = coarseNow();
    watch->doing.store(ELSEWHERE, std::memory_order_release);
    if (before != ELSEWHERE)
        watch->ledgers[before].timeIn.fetch_add(now - watch->since.load(std::memory_order_relaxed),
                                                std::memory_order_relaxed);
    watch->since.store(now, std::memory_order_relaxed);
    watch->doing.store(work, std::memory_order_release);
    return before;
}

void LuaWatchdog::limit(Watch* watch, Work work, double seconds)
{
    watch->ledgers[work].ceiling.store(static_cast<long long>(seconds * kNanosecondsPerSecond));
}

long long LuaWatchdog::coarseNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace TERMWEAVE
