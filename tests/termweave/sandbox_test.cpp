// Hostile conversion scripts: each one ends with its error, none hangs, exits
// or reaches the machine, and the engine goes on working afterwards.
#include <gtest/gtest.h>

#include "termweave/GlossaryCover.h"
#include "termweave/LuaBudget.h"
#include "tests/termweave/glossary_fixture.h"

using namespace glossary_fixture;
using TERMWEAVE::GlossaryCover;
using TERMWEAVE::LuaBudget;

namespace {

// Every script failure reported by the engine starts with this prefix, and the expected errors
// below are built on it.
const std::string PCALL_FAILED = "调用lua脚本的lua_pcall failed:";
const std::string SPENT = PCALL_FAILED + "script exceeded its instruction budget";
const std::string NO_MEMORY = PCALL_FAILED + "script exceeded its memory limit";
// Each hostile script is a single line of a chunk named GlossaryCover, so the errors Lua raises
// with a position carry this prefix followed by the message.
const std::string AT_LINE_1 = PCALL_FAILED + "[string \"GlossaryCover\"]:1: ";

// Small limits end every hostile script in a moment; the real ones have a
// test of their own below.
class TermweaveSandbox : public testing::Test {
protected:
    // The limits are given as an instruction count and a byte ceiling: 2,000,000 instructions and
    // 8u << 20 = 8,388,608 bytes, small enough that each endless case below ends quickly.
    void SetUp() override { LuaBudget::setLimitsForTests({2000000, 8u << 20}); }
    void TearDown() override
    {
        // Putting the production limits back means tests outside this fixture, such as the
        // real-limits test at the end, run under the values in force outside the tests.
        LuaBudget::setLimitsForTests({TERMWEAVE::SCRIPT_INSTRUCTION_BUDGET, TERMWEAVE::SCRIPT_MEMORY_CEILING});
    }
};

// The last error of Init, or of converting "a" when Init succeeds.
std::string outcome(const std::string& script)
{
    // A new engine for each script keeps one case's globals, metatables and memory from reaching
    // the next case.
    GlossaryCover engine;
    Capture capture(engine);
    // Init runs the script once when it loads it, so loops and bombs at the top level of a script
    // end here. The one rule maps "a" to "A" for the conversion step.
    if (!engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}}, scriptText(script)))
        return lastError(engine);
    std::string out;
    // GlossaryAnalyze returns false when it converted. That means the script stopped nothing, and
    // the "converted to" text can never equal an expected error, so the case fails and shows the
    // output.
    if (!engine.GlossaryAnalyze("a", out))
        return "converted to " + out;
    // Otherwise this is the error from the conversion itself, for example one raised inside
    // LuaGlossary.
    return lastError(engine);
}

// One row of a table test: what labels the trace, script is the Lua source, and error is the exact
// text lastError must give.
struct Hostile {
    const char* what;
    const char* script;
    std::string error;
};

} // namespace

TEST_F(TermweaveSandbox, HostileScriptsEndWithTheirError)
{
    // Some cases catch the budget error with pcall and carry on. These still end with SPENT, so
    // being caught inside the script cannot restart the count.
    const std::vector<Hostile> cases = {
        {"endless loop at load", "while true do end", SPENT},
        {"endless loop in the entry function", "g_errorStr = '' function LuaGlossary() while true do end end", SPENT},
        {"endless loop in __index", "g_errorStr = '' setmetatable(_G, {__index = function() while true do end end})",
         SPENT},
        {"endless loop in __tostring of an error",
         "error(setmetatable({}, {__tostring = function() while true do end end}))", SPENT},
        {"catching the budget error", "while true do pcall(function() while true do end end) end", SPENT},
        {"a new coroutine for every step", "while true do coroutine.wrap(function() for i = 1, 900 do end end)() end",
         SPENT},
        // Loops in C that grow no memory.
        {"repeating an empty text", "string.rep('', 1e15)", SPENT},
        {"moving empty places", "table.move({}, 1, math.maxinteger, 2)", SPENT},
        {"full collections on a large heap",
         "local keep = {} for i = 1, 50000 do keep[i] = {} end while true do collectgarbage() end", SPENT},
        // Finalizers run where no instruction is counted.
        {"__gc", "setmetatable({}, {__gc = function() while true do end end})",
         AT_LINE_1 + "__gc is not available to the conversion script"},
        {"__gc set after its placeholder", "local mt = {__gc = true} setmetatable({}, mt)",
         AT_LINE_1 + "__gc is not available to the conversion script"},
        {"collector tuning", "collectgarbage('setstepmul', 1e9)",
         AT_LINE_1 + "collectgarbage(\"setstepmul\") is not available to the conversion script"},
        {"os.exit", "os.exit(7)", AT_LINE_1 + "attempt to call a nil value (field 'exit')"},
        {"os.execute", "os.execute('touch /tmp/sandbox-escaped')",
         AT_LINE_1 + "attempt to call a nil value (field 'execute')"},
        {"os.getenv", "os.getenv('HOME')", AT_LINE_1 + "attempt to call a nil value (field 'getenv')"},
        {"io.open", "io.open('/etc/passwd')", AT_LINE_1 + "attempt to index a nil value (global 'io')"},
        {"require", "require('io')", AT_LINE_1 + "module 'io' is not available to the conversion script"},
        {"package.loadlib", "package.loadlib('libc.so.6', 'system')",
         AT_LINE_1 + "attempt to index a nil value (global 'package')"},
        {"debug", "debug.sethook()", AT_LINE_1 + "attempt to index a nil value (global 'debug')"},
        {"dofile", "dofile('/etc/passwd')", AT_LINE_1 + "attempt to call a nil value (global 'dofile')"},
        {"loadfile", "loadfile('/etc/passwd')", AT_LINE_1 + "attempt to call a nil value (global 'loadfile')"},
        {"load of bytecode", "assert(load(string.dump(function() end), 'dumped', 'b'))",
         AT_LINE_1 + "attempt to load a binary chunk (mode is 't')"},
        {"memory bomb", "local t = {} while true do t[#t + 1] = string.rep('x', 100000) .. #t end", NO_MEMORY},
        {"one huge block", "local s = string.rep('x', 1 << 30)", NO_MEMORY},
        // Shared tables encode to far more text than they take.
        {"cjson of shared tables", "local t = {'xxxxxxxx'} for i = 1, 60 do t = {t, t} end cjson.encode(t)", NO_MEMORY},
        {"cjson of a sparse array", "cjson.encode_sparse_array(true, 1, 1 << 30) cjson.encode({[1 << 40] = 1})",
         NO_MEMORY},
        {"cjson.new of shared tables", "local t = {'x'} for i = 1, 60 do t = {t, t} end cjson.new().encode(t)",
         NO_MEMORY},
        {"cjson nesting deeper than its default", "cjson.encode_max_depth(1000000)",
         AT_LINE_1 +
             "bad argument #1 to 'encode_max_depth' (deeper than 1000 is not available to the conversion script)"},
        {"error in the entry function after a budget error",
         "g_errorStr = '' function LuaGlossary() pcall(function() while true do end end) error('mine', 0) end", SPENT},
    };
    // SCOPED_TRACE adds the case's label to any failure, so a failing row can be told from the
    // others in one loop.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(c.script), c.error);
    }
}

// Lua's own matcher would backtrack through these for hours.
TEST_F(TermweaveSandbox, BacktrackingPatternsEndWithTheBudgetError)
{
    // The subject holds 100000 'a' and no 'b', while the pattern is twenty lazy "a-" items
    // followed by 'b'. Every start position has to try every way of sharing the 'a's among the
    // items before it fails.
    const std::string prelude = "local s = string.rep('a', 100000) local lazy = string.rep('a-', 20) .. 'b' ";
    // The last case ends with error('done', 0). Level 0 adds no position, so the expected text is
    // the bare prefix plus "done", and reaching it proves both near-match searches returned nil
    // within the budget.
    const std::vector<Hostile> cases = {
        {"find", "s:find(lazy)", SPENT},
        {"find from the middle", "s:find(lazy, -50000)", SPENT},
        {"match of greedy items", "s:match(string.rep('a*', 20) .. 'b')", SPENT},
        {"gmatch", "for x in s:gmatch(lazy) do end", SPENT},
        {"gsub with a text", "s:gsub(lazy, 'x')", SPENT},
        {"gsub with a function", "s:gsub('(a-)b', function(x) return x end)", SPENT},
        {"gsub with a table", "s:gsub('(a*)%1b', {})", SPENT},
        {"back references", "s:find('(a*)%1%1b')", SPENT},
        {"unclosed balances", "string.rep('(', 100000):find('%b()')", SPENT},
        {"catching the budget error", "while true do pcall(string.find, s, lazy) end", SPENT},
        {"each call within the budget, the loop not", "while true do s:find('a-b', -100) end", SPENT},
        // A long near match is no longer quadratic: it ends, within the budget.
        {"plain near match",
         "assert(s:rep(5):find(s .. 'b', 1, true) == nil and s:rep(5):find(s .. 'b') == nil) error('done', 0)",
         PCALL_FAILED + "done"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // The prelude is joined to each case, so every script first builds the large subject and
        // then runs its search.
        EXPECT_EQ(outcome(prelude + c.script), c.error);
    }
}

// Each entry of parts tests one thing a script is still allowed to use. The joined text shows, in
// order, that each of them ran and what it returned.
TEST_F(TermweaveSandbox, WhatAScriptMayUse)
{
    GlossaryCover engine;
    Capture capture(engine);
    // Init returns true on success, unlike GlossaryAnalyze. In the expected text, cjson escapes
    // each '/' as "\/", so the 1 << 20 slashes encode to 2 × 1,048,576 bytes plus the four of
    // ["…"], which gives 2097156.
    ASSERT_TRUE(engine.Init(
        {{DataSource(0), "[]"}},
        scriptText("parts = table.concat({string.upper('a'), math.floor(2.5), utf8.char(25105),\n"
                   "  type(os.time()), type(os.clock()), type(os.date('%Y')),\n"
                   "  os.difftime(2, 1), coroutine.wrap(function() return 'co' end)(),\n"
                   "  load('return 7')(), require('string').lower('B'),\n"
                   "  cjson.encode({1}), cjson.new().decode('[2]')[1], collectgarbage('count') > 0 and 'gc' or '',\n"
                   "  #cjson.encode({string.rep('/', 1 << 20)}),\n"
                   "  string.rep('', 3) .. string.rep('r', 2, ''), table.move({'m', 'v'}, 1, 2, 1, {})[2]\n"
                   "}, ',')\n")))
        << lastError(engine);
    // A text of 2 MB encoded within an 8 MB ceiling: the bound is no refusal of ordinary text.
    EXPECT_EQ(engine.getGlobalString("parts"), "A,2,我,number,number,string,1.0,co,7,b,[1],2.0,gc,2097156,rr,v");
}

// A single engine meets a limit three times in a row. After each failure, the same engine must
// still convert an ordinary phrase.
TEST_F(TermweaveSandbox, EngineGoesOnAfterALimit)
{
    GlossaryCover engine;
    Capture capture(engine);
    // The rule "(\\w+)" captures the whole phrase as caps[1], and the script picks an endless
    // loop, an endless allocation or a normal answer by that capture.
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "(\\w+)", "$1")})}},
                            scriptText("g_errorStr = ''\n"
                                       "function LuaGlossary(rule, caps)\n"
                                       "  if caps[1] == 'loop' then while true do end end\n"
                                       "  if caps[1] == 'grow' then local t = {} while true do t[#t + 1] = {} end end\n"
                                       "  return 'ok:' .. caps[1]\n"
                                       "end\n")));
    std::string out;
    // The order loop, grow, loop checks that the instruction budget is whole again after a memory
    // failure, and not only after another budget failure.
    for (const char* phrase : {"loop", "grow", "loop"}) {
        SCOPED_TRACE(phrase);
        // A failed conversion makes GlossaryAnalyze return true. The expected error is then chosen
        // by phrase: "loop" gives SPENT and "grow" gives NO_MEMORY.
        EXPECT_TRUE(engine.GlossaryAnalyze(phrase, out));
        EXPECT_EQ(lastError(engine), std::string(phrase) == "loop" ? SPENT : NO_MEMORY);
        // Every call has a budget of its own, and the memory of the last one is free again.
        EXPECT_FALSE(engine.GlossaryAnalyze("fine", out));
        EXPECT_EQ(out, "ok:fine");
    }
}

// The limits in force outside the tests end a script too.
TEST(TermweaveSandboxLimits, RealLimitsEndAnEndlessLoopAHugeBlockAndABacktrackingPattern)
{
    // This is a plain TEST without the fixture, so SCRIPT_INSTRUCTION_BUDGET and
    // SCRIPT_MEMORY_CEILING apply.
    EXPECT_EQ(outcome("while true do end"), SPENT);
    EXPECT_EQ(outcome("string.rep('a', 100000):find(string.rep('a-', 20) .. 'b')"), SPENT);
    // 300 << 20 is 314,572,800 bytes, one block that the test expects to be refused under the
    // production ceiling.
    EXPECT_EQ(outcome("local s = string.rep('x', 300 << 20)"), NO_MEMORY);
}
