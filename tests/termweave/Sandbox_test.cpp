// Hostile conversion scripts: each one ends with its error, none hangs, exits
// or reaches the machine; a limit ends the request, and a new start begins
// another.
#include <gtest/gtest.h>

#include "termweave/GlossaryCover.h"
#include "termweave/LuaBudget.h"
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
        {"moving empty places", "table.move({}, 1, math.maxinteger, 2)", kSpent},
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
        {"cjson of a sparse array", "cjson.encode_sparse_array(true, 1, 1 << 30) cjson.encode({[1 << 40] = 1})",
         kNoMemory},
        {"cjson.new of shared tables", "local t = {'x'} for i = 1, 60 do t = {t, t} end cjson.new().encode(t)",
         kNoMemory},
        {"cjson nesting deeper than its default", "cjson.encode_max_depth(1000000)",
         kAtLine1 +
             "bad argument #1 to 'encode_max_depth' (deeper than 1000 is not available to the conversion script)"},
        {"error in the entry function after a budget error",
         "g_errorStr = '' function LuaGlossary() pcall(function() while true do end end) error('mine', 0) end", kSpent},
        // A refusal the script caught is not what ended it.
        {"an error after a caught refusal", "pcall(string.rep, 'x', 1 << 30) error('mine', 0)", kPcallFailed + "mine"},
        {"an encoder that keeps its buffer", "cjson.new().encode_keep_buffer(true)",
         kAtLine1 +
             "bad argument #1 to 'encode_keep_buffer' (keeping the buffer is not available to the conversion "
             "script)"},
        {"a length from __len", "table.insert(setmetatable({}, {__len = function() return 1e12 end}), 1, 'x')",
         kAtLine1 + "a length from __len is not available to the table functions of the conversion script"},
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
            "}, ',')\n"
            "for p, c in utf8.codes('a我b') do parts = parts .. ' ' .. p .. ':' .. c end\n")))
        << lastError(engine);
    // A text of 2 MB encoded within an 8 MB ceiling: the bound is no refusal of ordinary text.
    EXPECT_EQ(engine.getGlobalString("parts"),
              "A,2,我,number,number,string,1.0,co,7,b,[1],2.0,gc,2097156,rr,v,false,"
              "false,bcd,b,97+98,12,2,read,caught,H,resumed,y1y2 1:97 2:25105 5:98");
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
