#include "termweave/sandbox/LuaBudget.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

namespace {

const char* const kInstructionsSpent = "script exceeded its instruction budget";
const char* const kMemorySpent = "script exceeded its memory limit";
const char* const kCpuSpent = "script exceeded its CPU time limit";
const char* const kResultsSpent = "script results exceeded their total size limit";
// How Lua's core and its string buffers word a refused block.
const char* const kNoMemory = "not enough memory";
// Where the interpreter keeps the texts above.
const char* const kLimitTexts = "termweave.limitTexts";

// Instructions between two counts; small enough to end a call soon after its
// budget, large enough to cost nothing measurable.
const int kHookStep = 1000;
// A full collection walks the heap: one instruction is charged per this many
// bytes in use, about what a collection costs next to running Lua code.
const size_t kCollectedBytesPerInstruction = 4;
// Copying, scanning or allocating this many bytes in C costs about what one
// instruction of Lua code costs.
const size_t kBytesPerInstruction = 8;
const long long kNanosecondsPerSecond = 1000 * 1000 * 1000;
const char* const kStackOverflow = "C stack overflow";

LuaBudget::Limits& configuredLimits()
{
    static LuaBudget::Limits limits{kScriptInstructionBudget, kScriptMemoryCeiling};
    return limits;
}

// The lowest address of this thread's stack, found once per thread: the
// script may nest C calls down to it. Unknown (null) when the system cannot
// tell, and then nothing is checked.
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

long long instructionsFor(size_t bytes)
{
    return static_cast<long long>(bytes / kBytesPerInstruction);
}

} // namespace

LuaBudget::LuaBudget()
    : limits(configuredLimits()),
      bytesUsed(0),
      instructionsUsed(0),
      resultsHandedBack(0),
      memoryRefused(false),
      followedThread(),
      followedClock(0),
      stackFloor(nullptr)
{
}

LuaBudget::~LuaBudget()
{
    LuaWatchdog::unwatch(&watch);
}

lua_State* LuaBudget::newState()
{
    limits = configuredLimits();
    bytesUsed = 0;
    instructionsUsed = 0;
    resultsHandedBack = 0;
    endedBy.clear();
    printed.clear();
    watch.expired.store(false);
    watch.timeInCalls.store(0);
    lua_State* L = lua_newstate(allocate, this);
    if (L == nullptr)
        return nullptr;
    LuaWatchdog::watch(&watch, L, countHook, static_cast<long long>(limits.cpuSeconds * kNanosecondsPerSecond));
    startCall(L);
    return L;
}

void LuaBudget::close(lua_State* L)
{
    LuaWatchdog::unwatch(&watch);
    lua_close(L);
}

// The watchdog reads the CPU clock of the thread that calls the script, and
// the stack checks need that thread's stack. Both are found again only when
// the thread changed: a new thread may reuse an old one's handle (and stack)
// or its system id (and clock), never both.
void LuaBudget::followThread()
{
    pthread_t self = pthread_self();
    clockid_t clock;
    if (pthread_getcpuclockid(self, &clock) != 0)
        return;
    if (stackFloor != nullptr && pthread_equal(self, followedThread) && clock == followedClock)
        return;
    followedThread = self;
    followedClock = clock;
    watch.threadClock.store(clock, std::memory_order_relaxed);
    stackFloor = threadStackFloor();
}

void LuaBudget::startCall(lua_State* L)
{
    instructionsUsed = 0;
    memoryRefused = false;
    followThread();
    watch.callStart.store(LuaWatchdog::coarseNow(), std::memory_order_relaxed);
    watch.inCall.store(true, std::memory_order_release);
    lua_sethook(L, countHook, LUA_MASKCOUNT, kHookStep);
}

void LuaBudget::endCall()
{
    long long spent = LuaWatchdog::coarseNow() - watch.callStart.load(std::memory_order_relaxed);
    watch.timeInCalls.fetch_add(spent, std::memory_order_relaxed);
    watch.inCall.store(false, std::memory_order_release);
    if (endedBy.empty() && overspent())
        endedBy = spentLimit();
}

// The limit that spent the call: the CPU ceiling once the watchdog has seen it
// passed, else the instruction budget.
const char* LuaBudget::spentLimit() const
{
    return watch.expired.load() ? kCpuSpent : kInstructionsSpent;
}

std::string LuaBudget::limitOfFailure(lua_State* L, int code)
{
    if (!endedBy.empty())
        return endedBy;
    if (watch.expired.load()) // its refusals of memory are the ceiling's
        return endedBy = kCpuSpent;
    // Lua's core and its string buffers word a refused block differently, and
    // the script may have caught a refusal and failed of its own error since:
    // only the refusal's own error ends the request on memory.
    bool refusal = code == LUA_ERRMEM ||
        (lua_type(L, -1) == LUA_TSTRING && std::strstr(lua_tostring(L, -1), kNoMemory) != nullptr);
    if (refusal && memoryRefused)
        endedBy = kMemorySpent;
    else if (instructionsUsed > limits.instructions) // its refusals of memory are the budget's
        endedBy = kInstructionsSpent;
    else if (code == LUA_ERRMEM)
        endedBy = kMemorySpent;
    return endedBy;
}

bool LuaBudget::handBack(size_t bytes)
{
    if (bytes > limits.results - resultsHandedBack) {
        if (endedBy.empty())
            endedBy = kResultsSpent;
        return false;
    }
    resultsHandedBack += bytes;
    return true;
}

void LuaBudget::keepLimitTexts(lua_State* L)
{
    const char* const texts[] = {kInstructionsSpent, kMemorySpent, kCpuSpent, kNoMemory};
    lua_createtable(L, sizeof texts / sizeof texts[0], 0);
    for (const char* text : texts) {
        lua_pushstring(L, text);
        lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kLimitTexts);
}

LuaBudget& LuaBudget::of(lua_State* L)
{
    void* budget = nullptr;
    lua_getallocf(L, &budget);
    return *static_cast<LuaBudget*>(budget);
}

// Every block a script makes is charged, refused ones included: a script that
// builds large texts, or catches refusals in a loop, spends its budget by it.
// Nothing may be raised here; the charge raises at the next count.
void* LuaBudget::allocate(void* budget, void* block, size_t oldSize, size_t newSize)
{
    LuaBudget& self = *static_cast<LuaBudget*>(budget);
    // Without a block the old size tells the kind of object, not a size.
    size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self.bytesUsed -= held;
        return nullptr;
    }
    if (newSize > held) {
        // Once the budget is spent nothing more is made, so the call ends at the
        // next block instead of at the next count.
        if (self.overspent())
            return nullptr;
        // A refusal costs what led up to it, which the ceiling bounds.
        self.addWork(instructionsFor(std::min(newSize - held, self.limits.bytes)));
        if (newSize - held > self.limits.bytes - self.bytesUsed) {
            self.memoryRefused = true;
            return nullptr;
        }
    }
    void* moved = std::realloc(block, newSize);
    if (moved == nullptr && newSize > held)
        return nullptr;
    self.bytesUsed = self.bytesUsed - held + newSize;
    return moved != nullptr ? moved : block; // Lua relies on shrinking never failing
}

void LuaBudget::addWork(long long instructions)
{
    // Saturates past the budget: a charge may stand for more work than the
    // count can hold.
    if (instructions > limits.instructions - instructionsUsed)
        instructionsUsed = limits.instructions + 1;
    else
        instructionsUsed += instructions;
}

void LuaBudget::countHook(lua_State* L, lua_Debug*)
{
    LuaBudget& self = of(L);
    int step = lua_gethookcount(L);
    self.instructionsUsed += step;
    raiseIfSpent(L);
    if (self.stackIsLow())
        raiseStackOverflow(L);
    if (step != kHookStep) // a thread left spent by an earlier call
        lua_sethook(L, countHook, LUA_MASKCOUNT, kHookStep);
}

void LuaBudget::raiseEnd(lua_State* L, const char* limit)
{
    LuaBudget& self = of(L);
    if (self.endedBy.empty())
        self.endedBy = limit;
    // From now on every instruction of this thread raises again, so a script
    // that catches the error cannot go on.
    lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    lua_pushstring(L, self.endedBy.c_str());
    lua_error(L);
}

void LuaBudget::raiseIfSpent(lua_State* L)
{
    const LuaBudget& self = of(L);
    if (self.overspent())
        raiseEnd(L, self.spentLimit());
}

bool LuaBudget::isSpent(lua_State* L)
{
    return of(L).overspent();
}

void LuaBudget::charge(lua_State* L, long long instructions)
{
    LuaBudget& self = of(L);
    // Compared before it is added: a charge may stand for more work than the
    // count can hold.
    if (self.overspent() || instructions > self.limits.instructions - self.instructionsUsed)
        raiseEnd(L, self.spentLimit());
    self.instructionsUsed += instructions;
    if (self.stackIsLow())
        raiseStackOverflow(L);
}

void LuaBudget::chargeBytes(lua_State* L, size_t bytes)
{
    charge(L, instructionsFor(bytes));
}

void LuaBudget::chargeNewThread(lua_State* L)
{
    charge(L, kHookStep);
}

void LuaBudget::switchTo(lua_State* L, lua_State* running)
{
    LuaWatchdog::switchTo(&of(L).watch, running);
}

bool LuaBudget::stackIsLow() const
{
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return stackFloor != nullptr && here - stackFloor < static_cast<ptrdiff_t>(kScriptStackReserve);
}

bool LuaBudget::stackIsLow(lua_State* L)
{
    return of(L).stackIsLow();
}

void LuaBudget::checkStack(lua_State* L)
{
    if (stackIsLow(L))
        raiseStackOverflow(L);
}

void LuaBudget::raiseStackOverflow(lua_State* L)
{
    luaL_error(L, "%s", kStackOverflow);
}

void LuaBudget::chargeCollection(lua_State* L)
{
    charge(L, static_cast<long long>(of(L).bytesUsed / kCollectedBytesPerInstruction));
}

size_t LuaBudget::bytesLeft(lua_State* L)
{
    const LuaBudget& self = of(L);
    return self.limits.bytes - self.bytesUsed;
}

long long LuaBudget::instructionsLeft(lua_State* L)
{
    const LuaBudget& self = of(L);
    if (self.overspent())
        return 0;
    return self.limits.instructions - self.instructionsUsed;
}

void LuaBudget::setLimitsForTests(const Limits& limits)
{
    configuredLimits() = limits;
}

} // namespace TERMWEAVE
