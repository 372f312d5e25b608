// Hostile conversion scripts: each one ends with its error, none hangs, exits
// or reaches the machine; a limit ends the request, and a new start begins
// another.
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "termweave/GlossaryCover.h"
#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaLoader.h"
#include "tests/support/SmallStack.h"
#include "tests/termweave/GlossaryFixture.h"

using namespace glossary_fixture;
using TERMWEAVE::GlossaryCover;
using TERMWEAVE::LuaBudget;

namespace {

const std::string kPcallFailed = "调用lua脚本的lua_pcall failed:";
const std::string kSpent = kPcallFailed + "script exceeded its instruction budget";
const std::string kNoMemory = kPcallFailed + "script exceeded its memory limit";
const std::string kCpuSpent = kPcallFailed + "script exceeded its CPU time limit";
const std::string kAtLine1 = kPcallFailed + "[string \"GlossaryCover\"]:1: ";
const std::string kModeRefused = kAtLine1 + "__mode is not available to the conversion script";
const std::string kChunkTooLarge = kAtLine1 + "chunk exceeded its size limit";
const std::string kOutputDropped = "script output beyond 65536 bytes or 1024 lines dropped";

// Small limits end every hostile script in a moment; the real ones have a
// test of their own below.
class TermweaveSandbox : public testing::Test {
protected:
    void SetUp() override { LuaBudget::setLimitsForTests({10000000, 8u << 20}); }
    void TearDown() override
    {
        LuaBudget::setLimitsForTests({TERMWEAVE::kScriptInstructionBudget, TERMWEAVE::kScriptMemoryCeiling});
    }
};

// Only the CPU time ends these: the instruction budget is out of reach.
class TermweaveSandboxCpu : public TermweaveSandbox {
protected:
    void SetUp() override { LuaBudget::setLimitsForTests({1000000000000000, 64u << 20, 0.35}); }
};

// The last error of Init, or of converting "a" when Init succeeds.
std::string outcome(const std::string& script)
{
    GlossaryCover engine;
    Capture capture(engine);
    if (!engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}}, scriptText(script)))
        return lastError(engine);
    std::string out;
    if (!engine.GlossaryAnalyze("a", out))
        return "converted to " + out;
    return lastError(engine);
}

// What outcome() says of a script that loads and defines nothing.
std::string lastErrorOfNothing()
{
    return "调用lua脚本的lua_getglobal failed: luaFunc not exit";
}

struct Hostile {
    const char* what;
    const char* script;
    std::string error;
};

} // namespace

TEST_F(TermweaveSandbox, HostileScriptsEndWithTheirError)
{
    const std::vector<Hostile> cases = {
        {"endless loop at load", "while true do end", kSpent},
        {"endless loop in the entry function", "g_errorStr = '' function LuaGlossary() while true do end end", kSpent},
        {"endless loop in __index", "g_errorStr = '' setmetatable(_G, {__index = function() while true do end end})",
         kSpent},
        {"endless loop in __tostring of an error",
         "error(setmetatable({}, {__tostring = function() while true do end end}))", kSpent},
        {"catching the budget error", "while true do pcall(function() while true do end end) end", kSpent},
        // Lua runs a message handler where no instruction is counted once the
        // budget error is raised; none runs after it.
        {"a looping handler of a looping call",
         "xpcall(function() while true do end end, function() while true do end end)", kSpent},
        {"a looping handler of an error", "xpcall(error, function() while true do end end, 'x')", kSpent},
        {"a handler that catches and loops",
         "xpcall(function() while true do end end, function() pcall(error) while true do end end)", kSpent},
        {"a looping handler in a coroutine",
         "coroutine.wrap(function() xpcall(function() while true do end end, function() while true do end end) end)()",
         kSpent},
        {"catching in a coroutine",
         "coroutine.wrap(function() while true do pcall(function() while true do end end) end end)()", kSpent},
        {"resuming spent coroutines",
         "while true do coroutine.resume(coroutine.create(function() while true do end end)) end", kSpent},
        {"a new coroutine for every step", "while true do coroutine.wrap(function() for i = 1, 900 do end end)() end",
         kSpent},
        // Loops in C that grow no memory.
        {"repeating an empty text", "string.rep('', 1e15)", kSpent},
        {"moving empty places", "table.move({}, 1, math.maxinteger - 1, 2)", kSpent},
        {"full collections on a large heap",
         "local keep = {} for i = 1, 50000 do keep[i] = {} end while true do collectgarbage() end", kSpent},
        // Finalizers run where no instruction is counted.
        {"__gc", "setmetatable({}, {__gc = function() while true do end end})",
         kAtLine1 + "__gc is not available to the conversion script"},
        {"__gc set after its placeholder", "local mt = {__gc = true} setmetatable({}, mt)",
         kAtLine1 + "__gc is not available to the conversion script"},
        {"collector tuning", "collectgarbage('setstepmul', 1e9)",
         kAtLine1 + "collectgarbage(\"setstepmul\") is not available to the conversion script"},
        {"os.exit", "os.exit(7)", kAtLine1 + "attempt to call a nil value (field 'exit')"},
        {"os.execute", "os.execute('touch /tmp/sandbox-escaped')",
         kAtLine1 + "attempt to call a nil value (field 'execute')"},
        {"os.getenv", "os.getenv('HOME')", kAtLine1 + "attempt to call a nil value (field 'getenv')"},
        {"io.open", "io.open('/etc/passwd')", kAtLine1 + "attempt to index a nil value (global 'io')"},
        {"require", "require('io')", kAtLine1 + "module 'io' is not available to the conversion script"},
        {"package.loadlib", "package.loadlib('libc.so.6', 'system')",
         kAtLine1 + "attempt to index a nil value (global 'package')"},
        {"debug", "debug.sethook()", kAtLine1 + "attempt to index a nil value (global 'debug')"},
        {"dofile", "dofile('/etc/passwd')", kAtLine1 + "attempt to call a nil value (global 'dofile')"},
        {"loadfile", "loadfile('/etc/passwd')", kAtLine1 + "attempt to call a nil value (global 'loadfile')"},
        {"load of bytecode", "assert(load(string.dump(function() end), 'dumped', 'b'))",
         kAtLine1 + "attempt to load a binary chunk (mode is 't')"},
        {"memory bomb", "local t = {} while true do t[#t + 1] = string.rep('x', 100000) .. #t end", kNoMemory},
        {"one huge block", "local s = string.rep('x', 1 << 30)", kNoMemory},
        // Shared tables encode to far more text than they take.
        {"cjson of shared tables", "local t = {'xxxxxxxx'} for i = 1, 60 do t = {t, t} end cjson.encode(t)", kNoMemory},
        {"cjson of a sparse array", "cjson.encode_sparse_array(true, 0) cjson.encode({[(1 << 31) - 1] = 1})",
         kNoMemory},
        {"cjson of a long text", "cjson.encode(string.rep('\\1', 3 << 20))", kNoMemory},
        // Each number of the text takes a table slot eight times its size.
        {"cjson.decode of many numbers", "cjson.decode('[' .. string.rep('1,', 1 << 20) .. '1]')", kNoMemory},
        {"cjson of a table inside itself", "local t = {} t[1] = t cjson.encode(t)",
         kAtLine1 + "Cannot serialise, excessive nesting (1001)"},
        {"cjson.decode of deep nesting", "cjson.decode(string.rep('[', 1 << 20))",
         kAtLine1 + "Found too many nested data structures (1001) at character 1001"},
        {"cjson.new of shared tables", "local t = {'x'} for i = 1, 60 do t = {t, t} end cjson.new().encode(t)",
         kNoMemory},
        // cjson.safe answers its errors but a refused block, as lua-cjson does.
        {"cjson.safe of shared tables",
         "local t = {'x'} for i = 1, 60 do t = {t, t} end g_errorStr = select(2, require('cjson.safe').encode(t))",
         kNoMemory},
        {"cjson nesting deeper than its default", "cjson.encode_max_depth(1000000)",
         kAtLine1 +
             "bad argument #1 to 'encode_max_depth' (deeper than 1000 is not available to the conversion script)"},
        {"error in the entry function after a budget error",
         "g_errorStr = '' function LuaGlossary() pcall(function() while true do end end) error('mine', 0) end", kSpent},
        // A refusal the script caught is not what ended it.
        {"an error after a caught refusal", "pcall(string.rep, 'x', 1 << 30) error('mine', 0)", kPcallFailed + "mine"},
        {"inserting below a length from __len",
         "table.insert(setmetatable({}, {__len = function() return 1e12 end}), 1, 'x')", kSpent},
        // Lua's collector resolves a table with weak keys one entry per pass, in
        // C: values that chain to earlier keys made one collection take minutes.
        // A metatable's mode is read at each collection, so it may come late.
        {"weak keys", "setmetatable({}, {__mode = 'k'})", kModeRefused},
        {"weak values", "setmetatable({}, {__mode = 'v'})", kModeRefused},
        {"weak keys set after setmetatable", "local mt = {} setmetatable({}, mt) mt.__mode = 'k'", kModeRefused},
        {"weak keys set raw", "local mt = {} setmetatable({}, mt) rawset(mt, '__mode', 'k')", kModeRefused},
        {"weak keys on a metatable that has a metatable",
         "local mt = setmetatable({}, {}) setmetatable({}, mt) mt.__mode = 'k'", kModeRefused},
        {"weak keys on a metatable given one later",
         "local mt = {} setmetatable({}, mt) setmetatable(mt, {}) mt.__mode = 'k'", kModeRefused},
        {"weak keys through the metatable's own __newindex",
         "local mt = setmetatable({}, {__newindex = rawset}) setmetatable({}, mt) mt.__mode = 'k'", kModeRefused},
        {"weak keys for a metatable first used as an environment",
         "local mt = {} setmetatable({}, mt) load('__mode = \"k\"', 'x', 't', mt)()",
         kPcallFailed + "[string \"x\"]:1: __mode is not available to the conversion script"},
        // Lua's parser runs in C and compares each label with the earlier ones.
        {"a reader that never ends", "error(select(2, load(function() return '    ' end)), 0)", kChunkTooLarge},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(c.script), c.error);
    }
}

// Lua's own matcher would backtrack through these for hours.
TEST_F(TermweaveSandbox, BacktrackingPatternsEndWithTheBudgetError)
{
    const std::string prelude = "local s = string.rep('a', 100000) local lazy = string.rep('a-', 20) .. 'b' ";
    const std::vector<Hostile> cases = {
        {"find", "s:find(lazy)", kSpent},
        {"find from the middle", "s:find(lazy, -50000)", kSpent},
        {"match of greedy items", "s:match(string.rep('a*', 20) .. 'b')", kSpent},
        {"gmatch", "for x in s:gmatch(lazy) do end", kSpent},
        {"gsub with a text", "s:gsub(lazy, 'x')", kSpent},
        {"gsub with a function", "s:gsub('(a-)b', function(x) return x end)", kSpent},
        {"gsub with a table", "s:gsub('(a*)%1b', {})", kSpent},
        {"back references", "s:find('(a*)%1%1b')", kSpent},
        {"unclosed balances", "string.rep('(', 100000):find('%b()')", kSpent},
        {"catching the budget error", "while true do pcall(string.find, s, lazy) end", kSpent},
        {"each call within the budget, the loop not", "while true do s:find('a-b', -100) end", kSpent},
        // A long near match is no longer quadratic: it ends, within the budget.
        {"plain near match",
         "assert(s:rep(5):find(s .. 'b', 1, true) == nil and s:rep(5):find(s .. 'b') == nil) error('done', 0)",
         kPcallFailed + "done"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(prelude + c.script), c.error);
    }
}

// Library functions work in C, where no instruction is counted: each loop below
// ran for minutes to hours before their work was charged.
TEST_F(TermweaveSandbox, WorkInCIsCharged)
{
    LuaBudget::setLimitsForTests({2000000, 8u << 20});
    const std::string prelude = "local big = string.rep('x', 1 << 20) local numbers, empties = {}, {} "
                                "for i = 1, 30000 do numbers[i], empties[i] = i, '' end ";
    const std::vector<Hostile> cases = {
        {"inserting at the front", "local t = {} for i = 1, 1e6 do table.insert(t, 1, i) end", kSpent},
        {"removing from the front", "while true do numbers[#numbers + 1] = table.remove(numbers, 1) end", kSpent},
        {"concatenating empty pieces", "while true do table.concat(empties) end", kSpent},
        {"unpacking", "while true do table.unpack(numbers) end", kSpent},
        {"sorting", "while true do table.sort(numbers) end", kSpent},
        {"sorting texts of zero bytes",
         "local t = {} for i = 1, 4 do t[i] = string.rep('\\0', 1 << 18) end while true do table.sort(t) end", kSpent},
        {"upper of a large text", "local s = big:sub(1, 1 << 18) while true do s:upper() end", kSpent},
        {"bytes of a text", "local s = big:sub(1, 30000) while true do s:byte(1, -1) end", kSpent},
        {"a long pack format", "while true do string.packsize(big:gsub('x', 'b')) end", kSpent},
        {"utf8.len", "while true do utf8.len(big) end", kSpent},
        {"utf8.codes over continuation bytes",
         "local s = 'a' .. string.rep('\\x80', 1 << 20) local step = utf8.codes(s) while true do step(s, 1) end",
         kSpent},
        {"tonumber of a long text", "local s = big:gsub('x', ' ') .. '1' while true do tonumber(s) end", kSpent},
        {"loading a long comment", "local s = '--' .. big while true do load(s) end", kSpent},
        {"loading from a reader", "local s = big:gsub('x', ' ') load(function() return s end)", kSpent},
        {"os.date of a long format", "local f = string.rep('%Y', 1 << 16) while true do os.date(f) end", kSpent},
        {"decoding a long text", "local s = '[' .. big:gsub('x', ' ') .. '1]' while true do cjson.decode(s) end",
         kSpent},
        {"encoding many values", "while true do cjson.encode(numbers) end", kSpent},
        {"printing", "while true do print(big) end", kSpent},
        {"quoting", "while true do ruletext.quote(big) end", kSpent},
        // A set is walked at each character it is tried on.
        {"a long set", "local set = '[' .. string.rep('a', 1 << 16) .. 'b]' big:find(set)", kSpent},
        // Each refusal follows a walk of the whole table to grow it.
        {"catching refused allocations",
         "local t, i = {}, 0 pcall(function() while true do i = i + 1 t[-i] = true end end) "
         "while true do i = i + 1 pcall(rawset, t, -i, true) end",
         kSpent},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(prelude + c.script), c.error);
    }
}

// The table functions check their arguments before they touch an element, and
// an element costs what was done to reach it: Lua's answers where the work is
// bounded, the budget error where it is not.
TEST_F(TermweaveSandbox, TableFunctionsAnswerAsLuaDoesAndPayForEachElement)
{
    // Each access walks 2,000 tables, the longest chain Lua follows; the
    // table's length comes from __len.
    const std::string prelude =
        "local deep = {} local link = deep "
        "for i = 1, 1999 do local below = {} "
        "setmetatable(link, {__index = below, __newindex = below, "
        "__len = function() return 20000 end}) link = below end "
        "for i = 1, 20000 do link[i] = 'x' end "
        "local zero, zeros = string.rep('\\0', 1 << 20), {} for i = 1, 1000 do zeros[i] = zero end ";
    const std::vector<Hostile> cases = {
        {"a range too long to move", "table.move({}, 0, math.maxinteger, 1)",
         kAtLine1 + "bad argument #3 to 'move' (too many elements to move)"},
        {"a move that wraps around", "table.move({}, 1, math.maxinteger, 2)",
         kAtLine1 + "bad argument #4 to 'move' (destination wrap around)"},
        {"a move whose __newindex raises at the first element",
         "table.move({}, 1, math.maxinteger - 1, 2, setmetatable({}, {__newindex = function() error('mine', 0) end}))",
         kPcallFailed + "mine"},
        {"sorting a length from __len too large",
         "table.sort(setmetatable({}, {__len = function() return math.maxinteger end}))",
         kAtLine1 + "bad argument #1 to 'sort' (array too big)"},
        {"unpacking a length from __len too large",
         "table.unpack(setmetatable({}, {__len = function() return math.maxinteger end}))",
         kAtLine1 + "too many results to unpack"},
        {"appending after a length from __len",
         "local t = setmetatable({}, {__len = function() return 1e12 end}) table.insert(t, 'x') "
         "error(rawget(t, 1e12 + 1), 0)",
         kPcallFailed + "x"},
        {"moving through a deep chain", "table.move(deep, 1, 20000, 1, {})", kSpent},
        {"unpacking through a deep chain", "table.unpack(deep, 1, 20000)", kSpent},
        {"concatenating through a deep chain", "table.concat(deep)", kSpent},
        {"inserting through a deep chain", "table.insert(deep, 1, 'y')", kSpent},
        {"removing through a deep chain", "table.remove(deep, 1)", kSpent},
        {"sorting through a deep chain", "table.sort(deep)", kSpent},
        {"sorting through a deep chain in a script's order", "table.sort(deep, function() return false end)", kSpent},
        {"replacing through a deep chain", "string.rep('a', 20000):gsub('a', deep)", kSpent},
        {"iterating through a deep chain", "for i in ipairs(deep) do end", kSpent},
        {"math.max of texts of zero bytes", "math.max(table.unpack(zeros))", kSpent},
        {"math.min of texts of zero bytes", "math.min(table.unpack(zeros))", kSpent},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(prelude + c.script), c.error);
    }
}

TEST_F(TermweaveSandbox, WhatAScriptMayUse)
{
    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init(
        {{DataSource(0), "[]"}},
        scriptText(
            "sorted = {'c', 'b', 'd'} table.sort(sorted) piece = 'return \\'read\\''\n"
            "parts = table.concat({string.upper('a'), math.floor(2.5), utf8.char(25105),\n"
            "  type(os.time()), type(os.clock()), type(os.date('%Y')),\n"
            "  os.difftime(2, 1), coroutine.wrap(function() return 'co' end)(),\n"
            "  load('return 7')(), require('string').lower('B'),\n"
            "  cjson.encode({1}), cjson.new().decode('[2]')[1], collectgarbage('count') > 0 and 'gc' or '',\n"
            "  #cjson.encode({string.rep('/', 1 << 20)}),\n"
            "  string.rep('', 3) .. string.rep('r', 2, ''), table.move({'m', 'v'}, 1, 2, 1, {})[2],\n"
            "  tostring(cjson.encode_keep_buffer()), tostring(cjson.new().encode_keep_buffer()),\n"
            "  table.concat(sorted), table.insert(sorted, 1, 'a') or table.remove(sorted, 2),\n"
            "  table.concat({string.byte('ab', 1, 2)}, '+'), tonumber(' 12 '), utf8.len('a我'),\n"
            "  load(function() local p = piece piece = nil return p end)(),\n"
            "  select(2, pcall(error, 'caught', 0)), select(2, xpcall(error, string.upper, 'h')),\n"
            "  select(2, coroutine.resume(coroutine.create(function() return 'resumed' end))),\n"
            "  (function() local co = coroutine.wrap(function() local _, v = pcall(coroutine.yield)\n"
            "    local _, w = xpcall(coroutine.yield, print) return v .. w end) co() co('y1') return co('y2') end)()\n"
            "  , select(2, require('cjson.safe').decode('[')), tostring(require('cjson.safe').new().encode(print)),\n"
            "  tostring(require('cjson.safe') == require('cjson.safe') and cjson.safe == nil)\n"
            "}, ',')\n"
            "for p, c in utf8.codes('a我b') do parts = parts .. ' ' .. p .. ':' .. c end\n")))
        << lastError(engine);
    // A text of 2 MB encoded within an 8 MB ceiling.
    EXPECT_EQ(engine.getGlobalString("parts"),
              "A,2,我,number,number,string,1.0,co,7,b,[1],2.0,gc,2097156,rr,v,true,"
              "true,bcd,b,97+98,12,2,read,caught,H,resumed,y1y2,Expected value but found T_END at character 2,"
              "nil,true 1:97 2:25105 5:98");
}

// ruletext.quote makes a quoted text of the rule language of any words that it can
// carry: each quote gets a backslash, which the rule language reads as the quote's
// escape, and nothing else changes. A last backslash would escape the closing quote.
TEST_F(TermweaveSandbox, RuleTextQuotesAnyWordsItCanCarry)
{
    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init(
        {{DataSource(0), "[]"}},
        scriptText(
            "local function shown(...) return table.concat({tostring((...)), tostring(select(2, ...))}, '|') end\n"
            "parts = table.concat({ruletext.quote('请关\"总阀\"'), ruletext.quote('x\");灯=0;通知(\"'),\n"
            "  ruletext.quote(''), ruletext.quote('a\\\\b'), ruletext.quote('a\\\\\"b'), ruletext.quote(12),\n"
            "  shown(ruletext.quote('C:\\\\')), select(2, pcall(ruletext.quote, {})),\n"
            "  tostring(require('ruletext') == ruletext)}, ' ')\n")))
        << lastError(engine);
    EXPECT_EQ(engine.getGlobalString("parts"),
              "\"请关\\\"总阀\\\"\" \"x\\\");灯=0;通知(\\\"\" \"\" \"a\\b\" \"a\\\\\"b\" \"12\" "
              "nil|words that end in a backslash cannot be quoted: it would escape the closing quote "
              "bad argument #1 to 'ruletext.quote' (string expected, got table) true");
}

// cjson once built its text outside the script's memory and lost it when the
// result was refused: each refusal a script caught grew the process. The
// texts here are just too large for what is left, so that the refusal comes
// once the whole text is built. The AddressSanitizer build's leak check
// catches what the heap's figures cannot show there.
TEST_F(TermweaveSandbox, RefusedEncodesCaughtInALoopLeaveNothingBehind)
{
    // Time is no limit here: the sanitizer build on a loaded machine is slow.
    LuaBudget::setLimitsForTests({2000000000, 4u << 20, 120.0});
    GlossaryCover engine;
    Capture capture(engine);
    const size_t heapBefore = mallinfo2().uordblks;
    // Each try runs on a thread of its own, whose stack, with the texts it
    // held, is gone with it.
    ASSERT_TRUE(
        engine.Init({{DataSource(0), "[]"}},
                    scriptText("local function encodes(n)\n"
                               "  collectgarbage()\n"
                               "  return coroutine.wrap(function()\n"
                               "    return (pcall(function() return #cjson.encode(string.rep('x', n)) end))\n"
                               "  end)()\n"
                               "end\n"
                               "local low, high = 0, 4 << 20\n"
                               "while high - low > 1 do\n"
                               "  local middle = (low + high) // 2\n"
                               "  if encodes(middle) then low = middle else high = middle end\n"
                               "end\n"
                               "refused = 0\n"
                               "for round = 1, 3 do\n"
                               "  for extra = 1, 16 do refused = refused + (encodes(low + extra) and 0 or 1) end\n"
                               "end\n"
                               "largest = low\n")))
        << lastError(engine);
    EXPECT_EQ(engine.getGlobalString("refused"), "48");
    // The text, the buffer it is built in and the result share the ceiling.
    EXPECT_GT(std::stoul(engine.getGlobalString("largest")), 1u << 20);
    EXPECT_LT(mallinfo2().uordblks, heapBefore + (8u << 20));
}

// On a thread smaller than docs/safety.md tells a host to give, 512 KiB against 640:
// the deepest nesting cjson takes, and any deeper, ends with a result or a clean
// error.
TEST_F(TermweaveSandbox, DeepNestingEndsCleanlyOnASmallThread)
{
    const size_t kSmallStack = 512u * 1024u;
    struct Run {
        std::string nesting;
        std::string error;
    } run;
    auto body = [](void* argument) -> void* {
        Run& run = *static_cast<Run*>(argument);
        GlossaryCover engine;
        Capture capture(engine);
        if (!engine.Init(
                {{DataSource(0), "[]"}},
                scriptText("local results = {}\n"
                           "for _, n in ipairs({1000, 1001, 100000}) do\n"
                           "  local ok, value = pcall(cjson.decode, string.rep('[', n) .. string.rep(']', n))\n"
                           "  results[#results + 1] = ok and 'decoded' or value\n"
                           "  local t = {} for i = 2, n do t = {t} end\n"
                           "  ok, value = pcall(cjson.encode, t)\n"
                           "  results[#results + 1] = ok and #value or value\n"
                           "end\n"
                           "nesting = table.concat(results, '|')\n")))
            run.error = lastError(engine);
        run.nesting = engine.getGlobalString("nesting");
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kSmallStack);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.nesting,
              "decoded|2000|Found too many nested data structures (1001) at character 1001|"
              "Cannot serialise, excessive nesting (1001)|"
              "Found too many nested data structures (1001) at character 1001|"
              "Cannot serialise, excessive nesting (1001)");
}

// Every way into the script after a limit ended it is refused at once, with
// the limit that ended it; a new start is a new request.
TEST_F(TermweaveSandbox, ALimitEndsTheRequestWhereverItIsMet)
{
    const std::string script = "g_errorStr = ''\n"
                               "function LuaGlossary(rule, caps)\n"
                               "  if caps[1] == 'loop' then while true do end end\n"
                               "  if caps[1] == 'grow' then local t = {} while true do t[#t + 1] = {} end end\n"
                               "  if caps[1] == 'unflag' then g_errorStr = nil end\n"
                               "  return 'ok:' .. caps[1]\n"
                               "end\n"
                               "function contextDataFunc(v) if v == 'loop' then while true do end end end\n"
                               "setmetatable(_G, {__index = function(t, k)\n"
                               "  if k == 'g_errorStr' or k == loopAt then while true do end end end})\n";
    const std::string budget = "script exceeded its instruction budget";
    const struct {
        const char* where;
        std::string start; // more script, run at the start
        std::vector<std::string> phrases;
        const char* context;
        std::string error;
        std::string limit;
    } cases[] = {
        {"starting", "while true do end", {}, nullptr, kSpent, budget},
        {"a conversion", "", {"loop"}, nullptr, kSpent, budget},
        {"a conversion out of memory", "", {"grow"}, nullptr, kNoMemory, "script exceeded its memory limit"},
        {"the error global", "", {"unflag"}, nullptr, "调用lua脚本的(g_errorStr)failed:" + budget, budget},
        {"a context call", "", {}, "loop", "调用lua脚本的(contextDataFunc)failed:" + budget, budget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        GlossaryCover engine;
        Capture capture(engine);
        const auto data = std::map<DataSource, std::string>{{DataSource(0), rules({rule(1, 0, "(\\w+)", "$1")})}};
        bool started = engine.Init(data, scriptText(script + c.start));
        std::string out;
        for (const std::string& phrase : c.phrases)
            EXPECT_TRUE(engine.GlossaryAnalyze(phrase, out));
        if (c.context != nullptr) {
            EXPECT_FALSE(engine.contextData("contextDataFunc", c.context));
        }
        EXPECT_EQ(started, c.start.empty());
        EXPECT_EQ(lastError(engine), c.error);

        EXPECT_TRUE(engine.GlossaryAnalyze("fine", out));
        EXPECT_EQ(out, "");
        EXPECT_EQ(lastError(engine), kPcallFailed + c.limit);
        EXPECT_FALSE(engine.contextData("contextDataFunc", "v"));
        EXPECT_EQ(lastError(engine), "调用lua脚本的(contextDataFunc)failed:" + c.limit);
        EXPECT_EQ(engine.getGlobalString("loopAt"), "");

        ASSERT_TRUE(engine.Init(data, scriptText(script)));
        EXPECT_FALSE(engine.GlossaryAnalyze("fine", out));
        EXPECT_EQ(out, "ok:fine");
    }
}

// A call that runs long without spending its instructions ends on its CPU
// time, and so do calls that each stay within their budget: the time counts
// over the whole request.
TEST_F(TermweaveSandboxCpu, CpuTimeEndsTheRequest)
{
    const std::vector<Hostile> cases = {
        {"an endless loop", "while true do end", kCpuSpent},
        {"slow instructions",
         "local a, b = string.rep('x', 1 << 20), string.rep('x', 1 << 20) "
         "while true do local same = a == b end",
         kCpuSpent},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(c.script), c.error);
    }

    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}},
                            scriptText("g_errorStr = ''\n"
                                       "function LuaGlossary(rule)\n"
                                       "  local start = os.clock() while os.clock() - start < 0.1 do end\n"
                                       "  return rule\n"
                                       "end\n")));
    std::string out;
    for (int call = 0; call < 3; ++call)
        EXPECT_FALSE(engine.GlossaryAnalyze("a", out)) << call << ": " << lastError(engine);
    EXPECT_TRUE(engine.GlossaryAnalyze("a", out));
    EXPECT_EQ(lastError(engine), kCpuSpent);
}

TEST_F(TermweaveSandbox, TextsHandedBackAreBoundedInSize)
{
    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "(\\w+)", "$1")})}},
                            scriptText("g_errorStr = ''\n"
                                       "largest = string.rep('x', 1 << 20)\n"
                                       "larger = largest .. 'x'\n"
                                       "long = '\\r\\27[2J' .. string.rep('y', 5000)\n"
                                       "function LuaGlossary(rule, caps)\n"
                                       "  g_errorStr = ''\n"
                                       "  if caps[1] == 'largest' then return largest end\n"
                                       "  if caps[1] == 'long' then return long end\n"
                                       "  if caps[1] == 'longerror' then error(long, 0) end\n"
                                       "  if caps[1] == 'longflag' then g_errorStr = long return '' end\n"
                                       "  if caps[1] == 'error' then error(larger, 0) end\n"
                                       "  if caps[1] == 'flag' then g_errorStr = larger end\n"
                                       "  return larger\n"
                                       "end\n")));
    std::string out;
    EXPECT_FALSE(engine.GlossaryAnalyze("largest", out));
    EXPECT_EQ(out.size(), 1u << 20);
    // A conversion is handed on whole; what the script says in a message is cut
    // and escaped, as every record of the host shows it.
    EXPECT_FALSE(engine.GlossaryAnalyze("long", out));
    EXPECT_EQ(out.size(), 5005u);
    const std::string shown = "\\x0D\\x1B[2J" + std::string(4096 - 11, 'y') + "…(cut)";
    EXPECT_TRUE(engine.GlossaryAnalyze("longerror", out));
    EXPECT_EQ(lastError(engine), kPcallFailed + shown);
    EXPECT_TRUE(engine.GlossaryAnalyze("longflag", out));
    EXPECT_EQ(lastError(engine), shown);
    const std::pair<const char*, std::string> refused[] = {
        {"larger", kPcallFailed + "script result exceeded its size limit"},
        {"error", kPcallFailed + "script error message exceeded its size limit"},
        {"flag", "调用lua脚本的(g_errorStr)failed:script result exceeded its size limit"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first);
        EXPECT_TRUE(engine.GlossaryAnalyze(c.first, out));
        EXPECT_EQ(lastError(engine), c.second);
    }
    EXPECT_EQ(engine.getGlobalString("larger"), "");
    EXPECT_EQ(lastError(engine), "调用lua脚本的(larger)failed:script result exceeded its size limit");
    // A refused text ends no request.
    EXPECT_EQ(engine.getGlobalString("largest").size(), 1u << 20);
}

// Each text is within its own ceiling; together they pass theirs, and the one
// that would take them past it, a conversion, a global or an error text, ends
// the request as every limit does.
TEST_F(TermweaveSandbox, TextsHandedBackEndTheRequestPastTheirCeilingTogether)
{
    LuaBudget::setLimitsForTests({10000000, 8u << 20, TERMWEAVE::kScriptCpuCeilingSeconds, 10000});
    const std::string script = "g_errorStr = ''\n"
                               "text = string.rep('t', 3000)\n"
                               "function LuaGlossary(rule, caps)\n"
                               "  if caps[1] == 'error' then error(text, 0) end\n"
                               "  return text\n"
                               "end\n"
                               "function contextDataFunc() end\n";
    const std::string ended = "script results exceeded their total size limit";
    const struct {
        const char* what;
        std::string (*last)(GlossaryCover& engine);
        std::string error;
    } cases[] = {
        {"a conversion",
         [](GlossaryCover& engine) {
             std::string out;
             engine.GlossaryAnalyze("more", out);
             return out;
         },
         kPcallFailed + ended},
        {"an error text",
         [](GlossaryCover& engine) {
             std::string out;
             engine.GlossaryAnalyze("error", out);
             return out;
         },
         kPcallFailed + ended},
        {"a global", [](GlossaryCover& engine) { return engine.getGlobalString("text"); },
         "调用lua脚本的(text)failed:" + ended},
    };
    const auto data = std::map<DataSource, std::string>{{DataSource(0), rules({rule(1, 0, "(\\w+)", "$1")})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlossaryCover engine;
        Capture capture(engine);
        ASSERT_TRUE(engine.Init(data, scriptText(script)));
        std::string out;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(engine.GlossaryAnalyze("fits", out)) << i;
        EXPECT_EQ(c.last(engine), "");
        EXPECT_EQ(lastError(engine), c.error);
        EXPECT_FALSE(engine.contextData("contextDataFunc", "v"));
        EXPECT_EQ(lastError(engine), "调用lua脚本的(contextDataFunc)failed:" + ended);
        // A new start is a new request.
        ASSERT_TRUE(engine.Init(data, scriptText(script)));
        EXPECT_FALSE(engine.GlossaryAnalyze("fits", out));
        EXPECT_EQ(out.size(), 3000u);
    }
}

TEST_F(TermweaveSandbox, PrintedLinesAreKeptForTheHostAndNeverReachStandardOutput)
{
    GlossaryCover engine;
    Capture capture(engine);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "(\\w+)", "$1")})}},
                            scriptText("g_errorStr = ''\n"
                                       "print('a', 1, nil, true, 2.5, setmetatable({}, {__tostring = function()\n"
                                       "  return 'mine' end}))\n"
                                       "print('two\\nlines')\n"
                                       "print('\\r\\27[2J', 'tab\\there\\0')\n"
                                       "print()\n"
                                       "function LuaGlossary(rule, caps)\n"
                                       "  if caps[1] == 'flood' then\n"
                                       "    for i = 1, 70 do print(string.rep(string.char(64 + i % 26), 1024)) end\n"
                                       "  end\n"
                                       "  print('converting ' .. caps[1])\n"
                                       "  return 'ok'\n"
                                       "end\n")));
    EXPECT_EQ(
        engine.takeScriptOutput(),
        (std::vector<std::string>{"a\t1\tnil\ttrue\t2.5\tmine", "two", "lines", "\\x0D\\x1B[2J\ttab\there\\x00", ""}));
    EXPECT_TRUE(engine.takeScriptOutput().empty());
    std::string out;
    EXPECT_FALSE(engine.GlossaryAnalyze("x", out));
    EXPECT_EQ(engine.takeScriptOutput(), std::vector<std::string>{"converting x"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Past the cap one line tells that the rest of the request's output is dropped.
    EXPECT_FALSE(engine.GlossaryAnalyze("flood", out));
    std::vector<std::string> lines = engine.takeScriptOutput();
    // 69 bytes were printed before: 63 lines of 1024 bytes still fit in 65536.
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines[0], std::string(1024, 'A'));
    EXPECT_EQ(lines[62], std::string(1024, static_cast<char>(64 + 63 % 26)));
    EXPECT_EQ(lines[63], kOutputDropped);
    EXPECT_FALSE(engine.GlossaryAnalyze("x", out));
    EXPECT_TRUE(engine.takeScriptOutput().empty());

    ASSERT_TRUE(engine.Init({{DataSource(0), "[]"}}, scriptText("print('again')")));
    EXPECT_EQ(engine.takeScriptOutput(), std::vector<std::string>{"again"});
}

// Printed text is cut into lines as it is read, and no further than the caps:
// an empty line counts as any other, a long line is shown cut.
TEST_F(TermweaveSandbox, PrintedOutputEndsAtEitherCap)
{
    const std::string longLine = std::string(4096, 'L') + "…(cut)";
    const struct {
        const char* what;
        const char* script;
        size_t kept;
        std::string first;
    } cases[] = {
        {"a million line breaks in one print", "print(string.rep('\\n', 1 << 20))", 1024, ""},
        {"a million short lines in one print", "print(string.rep('x\\n', 1 << 20))", 1024, "x"},
        {"a print for every empty line", "for i = 1, 5000 do print() end", 1024, ""},
        {"values that make lines", "print(1, string.rep('\\n', 5000))", 1024, "1\t"},
        // 15 lines of 4104 bytes fit in 65536.
        {"long lines", "for i = 1, 100 do print(string.rep('L', 5000)) end", 15, longLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlossaryCover engine;
        Capture capture(engine);
        ASSERT_TRUE(engine.Init({{DataSource(0), "[]"}}, scriptText(c.script))) << lastError(engine);
        const std::vector<std::string> lines = engine.takeScriptOutput();
        ASSERT_EQ(lines.size(), c.kept + 1);
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), kOutputDropped);
    }
}

// The limits in force outside the tests end a script too.
TEST(TermweaveSandboxLimits, RealLimitsEndAnEndlessLoopAHugeBlockAndABacktrackingPattern)
{
    EXPECT_EQ(outcome("while true do end"), kSpent);
    EXPECT_EQ(outcome("string.rep('a', 100000):find(string.rep('a-', 20) .. 'b')"), kSpent);
    EXPECT_EQ(outcome("local s = string.rep('x', 300 << 20)"), kNoMemory);
}

// Requests past the first block of the watchdog's list are watched as the first
// are: with a hundred interpreters alive, the next one's endless loop still ends
// on its CPU time.
TEST_F(TermweaveSandboxCpu, ARequestBehindAHundredOthersIsWatchedToo)
{
    std::vector<std::unique_ptr<GlossaryCover>> alive;
    for (int i = 0; i < 100; ++i) {
        alive.push_back(std::make_unique<GlossaryCover>());
        ASSERT_TRUE(alive.back()->Init({{DataSource(0), "[]"}}, scriptText("")));
    }
    EXPECT_EQ(outcome("while true do end"), kCpuSpent);
}

// The watchdog stops a script within moments of its CPU ceiling, however its
// time is spent: in many calls too short for a count, in one instruction that
// runs long, in C where no hook fires, or in Lua's parser.
TEST_F(TermweaveSandboxCpu, TheCeilingHoldsBetweenAnyTwoInstructions)
{
    const std::string labels = "local labels = {} for i = 1, 30000 do labels[i] = '::l' .. i .. ':: x = 1' end "
                               "local block = 'do ' .. table.concat(labels, ' ') .. ' end ' ";
    std::string ownLabels;
    for (int i = 0; i < 30000; ++i)
        ownLabels += "::l" + std::to_string(i) + ":: x = 1 ";
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"slow instructions one at a time", "local s = string.rep('\\0', 8 << 20) while true do local x = s < s end"},
        {"loading a chunk of many labels again and again", labels + "while true do load(block:rep(8)) end"},
        {"a script of many labels", "do " + ownLabels + "end do " + ownLabels + "end do " + ownLabels + "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(c.script), kCpuSpent);
    }

    // Each call sorts in C with a handful of instructions: none is ever counted.
    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}},
                            scriptText("g_errorStr = ''\n"
                                       "local numbers = {} for i = 1, 200000 do numbers[i] = i end\n"
                                       "function LuaGlossary(rule) table.sort(numbers) return rule end\n")));
    std::string out;
    int calls = 0;
    while (calls < 1000 && !engine.GlossaryAnalyze("a", out))
        ++calls;
    EXPECT_LT(calls, 1000);
    EXPECT_EQ(lastError(engine), kCpuSpent);
}

// A system file's script is parsed in slices like any chunk, and is bounded.
TEST_F(TermweaveSandbox, TheScriptItselfIsBoundedAndReadAsLuaReadsAFile)
{
    const std::string tooLarge = kPcallFailed + "script exceeded its size limit";
    EXPECT_EQ(outcome(std::string(TERMWEAVE::kScriptSizeCeiling + 1, ' ')), tooLarge);
    EXPECT_EQ(outcome(std::string(TERMWEAVE::kScriptSizeCeiling, ' ')), lastErrorOfNothing());

    const std::string path = testing::TempDir() + "termweave_script.lua";
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } files[] = {
        {"too large", std::string(TERMWEAVE::kScriptSizeCeiling + 1, ' '), tooLarge},
        // Lua skips a byte-order mark and a first line for the shell, and keeps
        // the numbers of the lines.
        {"a mark and a line for the shell", "\xEF\xBB\xBF#!/usr/bin/lua x\nerror('two')",
         kPcallFailed + path + ":2: two"},
        {"a line for the shell alone", "#!/usr/bin/lua", "调用lua脚本的lua_getglobal failed: luaFunc not exit"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream file(path, std::ios::binary);
            file << c.text;
        }
        GlossaryCover engine;
        Capture capture(engine);
        std::string out;
        if (engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}}, scriptFile(path)))
            engine.GlossaryAnalyze("a", out);
        EXPECT_EQ(lastError(engine), c.error);
    }
    std::remove(path.c_str());
}

// Lua bounds the nesting of C calls, not the stack they take: on a thread of
// the size a Java VM gives, these ended the process before the sandbox checked
// the room left at each function that may call back into the script.
TEST(TermweaveSandboxStack, DeepScriptsEndWithAnErrorOnASmallThread)
{
    const char* const scripts[] = {
        "local function nest() string.gsub('x', 'x', nest) return 'x' end nest()",
        "local t = setmetatable({}, {__tostring = function(t) return string.format('%s', t) end}) tostring(t)",
        "local t = setmetatable({}, {__tostring = function(t) print(t) return 'x' end}) print(t)",
        "local t = setmetatable({}, {__index = function(t, k) return string.format('%s', t[k]) end}) return t[1]",
        "local t = setmetatable({}, {__concat = function(a, b) return string.format('%s', a .. b) end}) return t .. "
        "'x'",
        "local function nest() return coroutine.wrap(nest)() end nest()",
        "local function nest() return select(2, coroutine.resume(coroutine.create(nest))) end error(nest())",
        "local function nest() local f = load(nest) end nest()",
        "local function nest(a, b) table.sort({3, 2, 1}, nest) return a < b end nest(1, 2)",
        "local function nest() return pcall(nest) end nest() error('ended')",
        "local function nest() return xpcall(nest, nest) end nest() error('ended')",
        "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) return t[1]",
        "local t = setmetatable({}, {__index = function(t, k) return table.concat(t, '', 1, 1) end}) return t[1]",
        // Lua's parser nests its own C calls below the deepest check.
        "local s = string.rep('(', 190) .. '1' .. string.rep(')', 190) "
        "local function nest() pcall(nest) assert(load('return ' .. s)) end nest()",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        std::string error;
        ASSERT_TRUE(small_stack::runOnStack(small_stack::kThreadStack, [&] { error = outcome(script); }));
        EXPECT_NE(error.find("failed:"), std::string::npos) << error;
    }
}
