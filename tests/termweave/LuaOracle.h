#ifndef TESTS_TERMWEAVE_LUAORACLE_H
#define TESTS_TERMWEAVE_LUAORACLE_H

#include <gtest/gtest.h>

#include <string>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaSandbox.h"

namespace lua_oracle {

// One Lua 5.3 interpreter: the sandbox's, or plain Lua with its standard
// libraries, whose answers the sandbox must give alike. The sandbox keeps its
// limits but for the CPU time, which a long comparison would spend.
class Interpreter {
public:
    // `prelude` runs first, in both alike.
    Interpreter(bool sandboxed, const std::string& prelude) : sandboxed(sandboxed)
    {
        if (sandboxed) {
            TERMWEAVE::LuaBudget::setLimitsForTests(
                {TERMWEAVE::kScriptInstructionBudget, TERMWEAVE::kScriptMemoryCeiling, kNoCpuCeiling});
            L = budget.newState();
            TERMWEAVE::LuaBudget::setLimitsForTests(
                {TERMWEAVE::kScriptInstructionBudget, TERMWEAVE::kScriptMemoryCeiling});
            lua_pushcfunction(L, TERMWEAVE::LuaSandbox::open);
            lua_call(L, 0, 0);
        } else {
            L = luaL_newstate();
            luaL_openlibs(L);
        }
        if (luaL_dostring(L, prelude.c_str()) != LUA_OK)
            ADD_FAILURE() << name() << " failed to run the prelude: " << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    ~Interpreter()
    {
        if (sandboxed)
            budget.close(L);
        else
            lua_close(L);
    }
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Runs a chunk that returns one text; in the sandbox each with a budget of
    // its own, so that no run ends the next. A chunk that plain Lua cannot run
    // is a fault of the test, which would compare nothing.
    std::string evaluate(const std::string& chunk)
    {
        if (sandboxed)
            budget.startCall(L);
        std::string shown;
        if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
            shown = std::string("harness: ") + lua_tostring(L, -1);
            if (!sandboxed)
                ADD_FAILURE() << "Lua failed to run\n  " << chunk << "\n  " << shown;
        } else {
            size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            shown.assign(text != nullptr ? text : "<no text>", text != nullptr ? length : 9);
        }
        lua_settop(L, 0);
        return shown;
    }

private:
    static constexpr double kNoCpuCeiling = 1e9;

    const char* name() const { return sandboxed ? "the sandbox" : "Lua"; }

    bool sandboxed;
    TERMWEAVE::LuaBudget budget;
    lua_State* L;
};

// Runs chunks in Lua and in the sandbox alike, counts them and reports the
// first that answer otherwise. A test that compared nothing fails.
struct Differences {
    Differences() = default;
    Differences(const Differences&) = delete;
    Differences& operator=(const Differences&) = delete;
    ~Differences() { EXPECT_GT(calls, 0) << "no chunk was compared"; }

    // `what` names the chunk in a report; Lua's answer.
    std::string compare(Interpreter& lua, Interpreter& ours, const std::string& chunk, const std::string& what)
    {
        ++calls;
        std::string expected = lua.evaluate(chunk);
        std::string actual = ours.evaluate(chunk);
        if (expected != actual && ++count <= kReported)
            ADD_FAILURE() << what << "\n  Lua:  " << expected << "\n  ours: " << actual;
        return expected;
    }
    static const int kReported = 20;
    int calls = 0;
    int count = 0;
};

} // namespace lua_oracle

#endif
