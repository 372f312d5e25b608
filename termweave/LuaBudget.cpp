#include "termweave/LuaBudget.h"

#include <cstdlib>

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

namespace {

const char* const INSTRUCTIONS_SPENT = "script exceeded its instruction budget";
const char* const MEMORY_SPENT = "script exceeded its memory limit";

// Instructions between two counts; small enough to end a call soon after its
// budget, large enough to cost nothing measurable.
const int HOOK_STEP = 1000;
// A full collection walks the heap: one instruction is charged per this many
// bytes in use, about what a collection costs next to running Lua code.
const size_t COLLECTED_BYTES_PER_INSTRUCTION = 4;

LuaBudget::Limits& configuredLimits()
{
    static LuaBudget::Limits limits{SCRIPT_INSTRUCTION_BUDGET, SCRIPT_MEMORY_CEILING};
    return limits;
}

} // namespace

LuaBudget::LuaBudget()
    : limits(configuredLimits()),
      bytesUsed(0),
      instructionsUsed(0),
      instructionsSpent(false),
      memoryRefused(false)
{
}

lua_State* LuaBudget::newState()
{
    limits = configuredLimits();
    bytesUsed = 0;
    lua_State* L = lua_newstate(allocate, this);
    if (L != nullptr)
        startCall(L);
    return L;
}

void LuaBudget::startCall(lua_State* L)
{
    instructionsUsed = 0;
    instructionsSpent = false;
    memoryRefused = false;
    lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_STEP);
}

std::string LuaBudget::overspent() const
{
    // Lua's core and its string buffers word a refused block differently;
    // the refusal itself tells which limit ended the call.
    if (instructionsSpent)
        return INSTRUCTIONS_SPENT;
    if (memoryRefused)
        return MEMORY_SPENT;
    return std::string();
}

LuaBudget& LuaBudget::of(lua_State* L)
{
    void* budget = nullptr;
    lua_getallocf(L, &budget);
    return *static_cast<LuaBudget*>(budget);
}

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
    if (newSize > held && newSize - held > self.limits.bytes - self.bytesUsed) {
        self.memoryRefused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved == nullptr && newSize > held)
        return nullptr;
    self.bytesUsed = self.bytesUsed - held + newSize;
    return moved != nullptr ? moved : block; // Lua relies on shrinking never failing
}

void LuaBudget::countHook(lua_State* L, lua_Debug*)
{
    LuaBudget& self = of(L);
    int step = lua_gethookcount(L);
    self.instructionsUsed += step;
    if (self.instructionsSpent || self.instructionsUsed > self.limits.instructions)
        raiseSpent(L);
    if (step != HOOK_STEP) // a thread left spent by an earlier call
        lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_STEP);
}

void LuaBudget::raiseSpent(lua_State* L)
{
    of(L).instructionsSpent = true;
    // From now on every instruction of this thread raises again, so a script
    // that catches the error cannot go on.
    lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    lua_pushstring(L, INSTRUCTIONS_SPENT);
    lua_error(L);
}

void LuaBudget::charge(lua_State* L, long long instructions)
{
    LuaBudget& self = of(L);
    // Compared before it is added: a charge may stand for more work than the
    // count can hold.
    if (self.instructionsSpent || instructions > self.limits.instructions - self.instructionsUsed)
        raiseSpent(L);
    self.instructionsUsed += instructions;
}

void LuaBudget::chargeNewThread(lua_State* L)
{
    charge(L, HOOK_STEP);
}

void LuaBudget::chargeCollection(lua_State* L)
{
    charge(L, static_cast<long long>(of(L).bytesUsed / COLLECTED_BYTES_PER_INSTRUCTION));
}

void LuaBudget::reserve(lua_State* L, size_t bytes)
{
    if (bytes <= bytesLeft(L))
        return;
    lua_pushstring(L, MEMORY_SPENT);
    lua_error(L);
}

size_t LuaBudget::bytesLeft(lua_State* L)
{
    const LuaBudget& self = of(L);
    return self.limits.bytes - self.bytesUsed;
}

long long LuaBudget::instructionsLeft(lua_State* L)
{
    const LuaBudget& self = of(L);
    if (self.instructionsSpent || self.instructionsUsed > self.limits.instructions)
        return 0;
    return self.limits.instructions - self.instructionsUsed;
}

void LuaBudget::setLimitsForTests(const Limits& limits)
{
    configuredLimits() = limits;
}

} // namespace TERMWEAVE
