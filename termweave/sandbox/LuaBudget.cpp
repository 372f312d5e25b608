#include "termweave/sandbox/LuaBudget.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <lua5.3/lua.hpp>

#include "termweave/HostMemory.h"
#include "termweave/sandbox/LuaCharges.h"

namespace TERMWEAVE {

namespace {

constexpr char kInstructionsSpent[] = "script exceeded its instruction budget";
constexpr char kMemorySpent[] = "script exceeded its memory limit";
constexpr char kCpuSpent[] = "script exceeded its CPU time limit";
constexpr char kTextsSpent[] = "script results exceeded their total size limit";
// How Lua's core and its string buffers word a refused block.
constexpr char kNoMemory[] = "not enough memory";
// The texts raised where nothing more may be made, and where the interpreter
// keeps them.
constexpr const char* kKeptTexts[] = {kInstructionsSpent, kMemorySpent, kCpuSpent, kNoMemory};
const char* const kKeptTextsKey = "termweave.limitTexts";
// Lua 5.3 interns a text up to this many bytes (LUAI_MAXSHORTLEN): pushing
// one it keeps finds it and makes nothing.
const size_t kInternedTextLength = 40;

constexpr bool allInterned()
{
    for (const char* text : kKeptTexts)
        if (std::char_traits<char>::length(text) > kInternedTextLength)
            return false;
    return true;
}
static_assert(allInterned(), "a kept limit text must be short enough for Lua to intern it");

LuaBudget::Limits& configuredLimits()
{
    static LuaBudget::Limits limits{kScriptInstructionBudget, kScriptMemoryCeiling};
    return limits;
}

} // namespace

LuaBudget::LuaBudget()
    : limits(configuredLimits()),
      bytesUsed(0),
      instructionsUsed(0),
      textsHandedBack(0),
      memoryRefused(false),
      workAfterCall(LuaWatchdog::ELSEWHERE),
      followedThread(),
      followedClock(0)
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
    textsHandedBack = 0;
    endedBy.clear();
    printed.clear();
    LuaWatchdog::restart(&watch, limits.cpuSeconds);
    lua_State* L = lua_newstate(allocate, this);
    if (L == nullptr)
        return nullptr;
    LuaWatchdog::watch(&watch, L, countHook);
    startCall(L);
    return L;
}

void LuaBudget::close(lua_State* L)
{
    LuaWatchdog::unwatch(&watch);
    lua_close(L);
}

// The watchdog reads the CPU clock of the thread that calls the script, and
// the stack guard keeps that thread's stack. Both are found again only when
// the thread changed: a new thread may reuse an old one's handle (and stack)
// or its system id (and clock), never both.
void LuaBudget::followThread()
{
    pthread_t self = pthread_self();
    clockid_t clock;
    if (pthread_getcpuclockid(self, &clock) != 0)
        return;
    if (stack.follows() && pthread_equal(self, followedThread) && clock == followedClock)
        return;
    followedThread = self;
    followedClock = clock;
    watch.threadClock.store(clock, std::memory_order_relaxed);
    stack.followThisThread();
}

void LuaBudget::startCall(lua_State* L)
{
    instructionsUsed = 0;
    memoryRefused = false;
    followThread();
    const LuaWatchdog::Work before = LuaWatchdog::turnTo(&watch, LuaWatchdog::SCRIPT);
    if (before != LuaWatchdog::SCRIPT)
        workAfterCall = before;
    lua_sethook(L, countHook, LUA_MASKCOUNT, kHookStep);
}

void LuaBudget::endCall()
{
    LuaWatchdog::turnTo(&watch, workAfterCall);
    workAfterCall = LuaWatchdog::ELSEWHERE;
    if (endedBy.empty() && overspent())
        endedBy = spentLimit();
}

// The limit that spent the call: the CPU ceiling once the watchdog has seen it
// passed, else the instruction budget.
const char* LuaBudget::spentLimit() const
{
    return watch.expired(LuaWatchdog::SCRIPT) ? kCpuSpent : kInstructionsSpent;
}

std::string LuaBudget::limitOfFailure(lua_State* L, int code)
{
    if (!endedBy.empty())
        return endedBy;
    if (watch.expired(LuaWatchdog::SCRIPT)) // its refusals of memory are the ceiling's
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
    if (bytes > limits.requestTexts - textsHandedBack) {
        if (endedBy.empty())
            endedBy = kTextsSpent;
        return false;
    }
    textsHandedBack += bytes;
    return true;
}

void LuaBudget::keepLimitTexts(lua_State* L)
{
    lua_createtable(L, sizeof kKeptTexts / sizeof kKeptTexts[0], 0);
    for (const char* text : kKeptTexts) {
        lua_pushstring(L, text);
        lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kKeptTextsKey);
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
        HostMemory::release(block);
        self.bytesUsed -= held;
        return nullptr;
    }
    if (newSize > held) {
        // Once the budget is spent nothing more is made, so the call ends at the
        // next block instead of at the next count.
        if (self.overspent())
            return nullptr;
        // A refusal costs what led up to it, which the ceiling bounds.
        self.addWork(LuaCharges::forBytes(std::min(newSize - held, self.limits.bytes)));
        if (newSize - held > self.limits.bytes - self.bytesUsed) {
            self.memoryRefused = true;
            return nullptr;
        }
    }
    // A block the host refuses is not the script's doing, as the ceiling's
    // refusal is: HostMemory counts it, and the request ends on it.
    void* moved = HostMemory::resize(block, newSize);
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
    if (self.stack.isLow())
        LuaStackGuard::raiseOverflow(L);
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
    self.addWork(instructions);
    if (self.overspent())
        raiseEnd(L, self.spentLimit());
    if (self.stack.isLow())
        LuaStackGuard::raiseOverflow(L);
}

void LuaBudget::switchTo(lua_State* L, lua_State* running)
{
    LuaWatchdog::switchTo(&of(L).watch, running);
}

size_t LuaBudget::bytesInUse(lua_State* L)
{
    return of(L).bytesUsed;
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
