// The script's cjson and cjson.safe against the installed lua-cjson 2.1.0: the
// same texts, values, error messages and settings for generated values and
// texts of every kind (JsonCases.lua), and what only ours does.
#include <gtest/gtest.h>

#include <lua5.3/lua.hpp>

extern "C" {
#include <lua5.3/lua-cjson.h>
// The library has cjson.safe too; its header leaves it out.
int luaopen_cjson_safe(lua_State* L);
}

#include <sstream>
#include <string>
#include <vector>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaJson.h"
#include "tests/termweave/GlossaryFixture.h"

using TERMWEAVE::LuaBudget;

namespace {

struct JsonModules {
    lua_CFunction open;
    lua_CFunction openSafe;
};

// Runs the chunk in an interpreter with the standard libraries and the given
// cjson, cjson.safe found by require; its one result, or the error.
std::string run(lua_State* L, JsonModules modules, const std::string& chunk)
{
    luaL_openlibs(L);
    luaL_requiref(L, "cjson", modules.open, 1);
    luaL_requiref(L, "cjson.safe", modules.openSafe, 0);
    lua_pop(L, 2);
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=cases") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
        return std::string("failed: ") + lua_tostring(L, -1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return text != nullptr ? std::string(text, length) : "no text";
}

std::string runOracle(const std::string& chunk)
{
    lua_State* L = luaL_newstate();
    std::string result = run(L, {luaopen_cjson, luaopen_cjson_safe}, chunk);
    lua_close(L);
    return result;
}

// Ours needs the budget's interpreter, here with limits out of the way.
class TermweaveJson : public testing::Test {
protected:
    void SetUp() override { LuaBudget::setLimitsForTests({1000000000000000, 1u << 30, 1e9}); }
    void TearDown() override
    {
        LuaBudget::setLimitsForTests({TERMWEAVE::kScriptInstructionBudget, TERMWEAVE::kScriptMemoryCeiling});
    }

    std::string runOurs(const std::string& chunk)
    {
        lua_State* L = budget.newState();
        std::string result = run(L, {TERMWEAVE::LuaJson::open, TERMWEAVE::LuaJson::openSafe}, chunk);
        budget.close(L);
        return result;
    }

    LuaBudget budget;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

} // namespace

TEST_F(TermweaveJson, GivesWhatLuaCjsonGives)
{
    const std::string cases = glossary_fixture::readFile("tests/termweave/JsonCases.lua");
    const std::vector<std::string> expected = lines(runOracle(cases));
    const std::vector<std::string> actual = lines(runOurs(cases));
    ASSERT_GT(expected.size(), 10000u) << expected.front();
    int differences = 0;
    for (size_t i = 0; i < expected.size() && i < actual.size() && differences < 20; ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "case " << i;
        differences += actual[i] != expected[i];
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// Where ours differs on purpose.
TEST_F(TermweaveJson, KeepsTheSandboxCeilingAndWritesKeysInTheOrderOfTheWalk)
{
    const std::string script =
        "local results = {}\n"
        "for _, name in ipairs({'encode_max_depth', 'decode_max_depth'}) do\n"
        "  for _, depth in ipairs({1001, 2 ^ 31, math.maxinteger}) do\n"
        "    results[#results + 1] = select(2, pcall(cjson.new()[name], depth))\n"
        "  end\n"
        "  results[#results + 1] = cjson.new()[name](1000)\n"
        "end\n"
        // Members follow pairs, which walks as lua_next does.
        "local t, walked = {}, {}\n"
        "for i = 1, 200 do t['k' .. i] = i end\n"
        "for k, v in pairs(t) do walked[#walked + 1] = string.format('%q:%d', k, v) end\n"
        "results[#results + 1] = tostring(cjson.encode(t) == '{' .. table.concat(walked, ',') .. '}')\n"
        // Nothing is kept between calls, whatever the setting says.
        "results[#results + 1] = tostring(cjson.encode_keep_buffer(true))\n"
        "return table.concat(results, '\\n')\n";
    const std::string refusal = " (deeper than 1000 is not available to the conversion script)";
    EXPECT_EQ(lines(runOurs(script)),
              (std::vector<std::string>{
                  "bad argument #1 to '?'" + refusal,
                  "bad argument #1 to '?'" + refusal,
                  "bad argument #1 to '?'" + refusal,
                  "1000",
                  "bad argument #1 to '?'" + refusal,
                  "bad argument #1 to '?'" + refusal,
                  "bad argument #1 to '?'" + refusal,
                  "1000",
                  "true",
                  "true",
              }));
}
