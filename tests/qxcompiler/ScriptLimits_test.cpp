// A hostile conversion script ends the compile and the token list with an Error
// record that names the limit it broke; what a script prints, and every message
// of the engine, reaches the log at Debug level, never the host's output; any
// text of the script in a record is one bounded line.
#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/CQxCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "termweave/GlossaryMatch.h"
#include "termweave/sandbox/LuaBudget.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;
using TERMWEAVE::LuaBudget;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

const char kLogLevel[] = R"("QX_CONFIG_LOGOUT_LEVEL": 2)";

// The fixture home whose script is the fixture's own with more behind it, sent
// as base64 text.
Request WithScript(const std::string& more, int logLevel = 2)
{
    Request request = FixtureRequest();
    request[QX_FILE_TYPE_SYSTEM] =
        CarryingScript(request[QX_FILE_TYPE_SYSTEM], "tests/qxcompiler/fixtures/convert.lua", more);
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    project.replace(project.find(kLogLevel), sizeof kLogLevel - 1,
                    "\"QX_CONFIG_LOGOUT_LEVEL\": " + std::to_string(logLevel));
    return request;
}

// The fixture home with its statement table grown to the count given, every
// statement "n|客厅灯是开|打开走廊灯" in line 29 + n and in one output group, and
// its script's conversions made by the body given, which may call the fixture's
// own conversion as convert(rule, caps).
Request ManyStatements(int count, const std::string& conversion)
{
    Request request = WithScript("local convert = LuaGlossary\n"
                                 "function LuaGlossary(rule, caps) " +
                                 conversion + " end\n");
    std::string& user = request[QX_FILE_TYPE_USER];
    user.erase(user.find("1|客厅灯是开"));
    std::string numbers;
    for (int n = 1; n <= count; ++n) {
        user += std::to_string(n) + "|客厅灯是开|打开走廊灯\n";
        numbers += (n > 1 ? "," : "") + std::to_string(n);
    }
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    project.replace(project.find("[1, 2]"), 6, "[" + numbers + "]");
    return request;
}

// The last Error record's line, or "" when the request succeeded.
struct Outcome {
    bool succeeded;
    std::string error;
    std::vector<std::string> lines;
};

Outcome Compile(const Request& request)
{
    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("home", LogCapture::Collect, &log);
    QxOutFiles out;
    const bool succeeded = compiler.QXCompile(request, out.Map());
    const QXCompileLogInfo* error = compiler.GetErr();
    return {succeeded, error ? error->LogToString() : "", log.lines};
}

Outcome TokenList(const Request& request)
{
    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("editor", LogCapture::Collect, &log);
    const std::string answer = compiler.GetTokenList(request, "客厅灯是开", "", "打开走廊灯", "");
    const QXCompileLogInfo* error = compiler.GetErr();
    return {!answer.empty(), error ? error->LogToString() : "", log.lines};
}

// The same request through the C interface, as a C or Java host makes it.
Outcome CCompile(const Request& request)
{
    LogCapture log;
    CqxSetLogout(
        "host",
        [](const char*, const char* line, void* user) { static_cast<LogCapture*>(user)->lines.push_back(line); }, &log);
    bool succeeded = false;
    int length = 0;
    FreeCqxData(CqxCompile(RequestJson(request).c_str(), &succeeded, &length));
    const char* error = CqxGetErr(&length);
    Outcome outcome{succeeded, error ? error : "", log.lines};
    FreeCqxData(error);
    FreeCqxQXCompile();
    CqxSetLogout("host", nullptr, nullptr);
    return outcome;
}

bool Logged(const Outcome& outcome, const std::string& line)
{
    return std::find(outcome.lines.begin(), outcome.lines.end(), line) != outcome.lines.end();
}

// The line at which the script behind the fixture's own begins.
std::string ScriptLine()
{
    const std::string fixture = ReadFixture("convert.lua");
    return std::to_string(std::count(fixture.begin(), fixture.end(), '\n') + 2);
}

// Script text as a record shows it: its first 4 KiB, then the cut mark.
std::string CutInRecord(const std::string& shown, char filler)
{
    return shown + std::string(4096 - shown.size(), filler) + "…(cut)";
}

// Small limits end each script in a moment; the fixture's own script needs a
// tiny share of them.
class ScriptLimitsTest : public testing::Test {
protected:
    void SetUp() override { LuaBudget::setLimitsForTests({2000000, 16u << 20}); }
    void TearDown() override
    {
        LuaBudget::setLimitsForTests({TERMWEAVE::kScriptInstructionBudget, TERMWEAVE::kScriptMemoryCeiling});
    }
};

} // namespace

TEST_F(ScriptLimitsTest, ALimitEndsTheCompileAndTheTokenListWithAnErrorRecordNamingIt)
{
    // The first phrase is the first statement's condition, in line 30; the
    // error global is read after the first rule tried, the script called for
    // the first rule that matches.
    const std::string phrase = "语句编号:1;模块名:QXESenseCheck;行号:30;位置:-1;日志等级:Error;错误码:104;客厅灯是开:";
    const struct {
        const char* name;
        std::string script;
        std::string error;
        int tokenListPos;
    } cases[] = {
        {"every read of the error global spends a whole budget",
         "g_errorStr = nil\n"
         "setmetatable(_G, {__index = function(t, k) if k == 'g_errorStr' then while true do end end end,\n"
         "  __newindex = function(t, k, v) if k ~= 'g_errorStr' then rawset(t, k, v) end end})\n",
         phrase + "调用lua脚本的(g_errorStr)failed:script exceeded its instruction budget;术语库报错", 0},
        {"a conversion larger than memory", "function LuaGlossary() return string.rep('x', 1 << 30) end\n",
         phrase + "调用lua脚本的lua_pcall failed:script exceeded its memory limit;术语库报错", 0},
        {"a conversion longer than the ceiling", "function LuaGlossary() return string.rep('x', (1 << 20) + 1) end\n",
         phrase + "调用lua脚本的lua_pcall failed:script result exceeded its size limit;术语库报错", 0},
        {"a script that loops as it starts", "while true do end\n",
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:104;术语库初始化:"
         "调用lua脚本的lua_pcall failed:script exceeded its instruction budget;术语库报错",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome compile = Compile(WithScript(c.script));
        EXPECT_FALSE(compile.succeeded);
        EXPECT_EQ(compile.error, c.error);
        const Outcome tokens = TokenList(WithScript(c.script));
        EXPECT_FALSE(tokens.succeeded);
        // A token list's statement stands in no row; its phrase stands first in its parts.
        EXPECT_EQ(tokens.error.substr(tokens.error.find(";位置:")),
                  ";位置:" + std::to_string(c.tokenListPos) + c.error.substr(c.error.find(";日志等级:")));
    }
}

// However a script fails as the engine starts (it does not load, it breaks a limit,
// it nests C calls past the stack), the request fails with the glossary's code,
// never with the code of a progress text, and the engine's words say why.
TEST_F(ScriptLimitsTest, AScriptThatFailsAsItStartsFailsWithTheGlossarysCode)
{
    const std::string said = "术语库初始化:调用lua脚本的lua_pcall failed:";
    const struct {
        const char* name;
        std::string script;
        std::string why;
        LuaBudget::Limits limits;
    } cases[] = {
        {"no Lua",
         "this is no Lua\n",
         "[string \"GlossaryCover\"]:" + ScriptLine() + ": syntax error near 'is'",
         {2000000, 16u << 20}},
        {"the instruction budget",
         "while true do end\n",
         "script exceeded its instruction budget",
         {2000000, 16u << 20}},
        {"the memory ceiling",
         "local t = {} for i = 1, 1e9 do t[i] = i end\n",
         "script exceeded its memory limit",
         {1000000000000000, 16u << 20}},
        {"the CPU ceiling",
         "while true do end\n",
         "script exceeded its CPU time limit",
         {1000000000000000, 16u << 20, 0.2}},
        {"C calls nested without end",
         "local function nest() string.gsub('x', 'x', nest) return 'x' end nest()\n",
         "C stack overflow",
         {2000000, 16u << 20}},
    };
    const std::string record = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:104;";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuaBudget::setLimitsForTests(c.limits);
        for (Outcome (*run)(const Request&) : {Compile, TokenList, CCompile}) {
            const Outcome outcome = run(WithScript(c.script));
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_EQ(outcome.error.rfind(record + said, 0), 0u) << outcome.error;
            EXPECT_NE(outcome.error.find(c.why), std::string::npos) << outcome.error;
            EXPECT_EQ(outcome.error.substr(outcome.error.size() - 16), ";术语库报错") << outcome.error;
        }
    }
}

// A phrase meets the rules one by one, so many rules over many phrases would cost
// their product: the steps that compiling and matching the rules take for a request
// are held to a budget, and once it is spent the compile and the token list end with
// an Error record that names it. The same home compiles within the real budget.
TEST_F(ScriptLimitsTest, WhatTheRulesSpendForARequestIsHeldToABudgetOfSteps)
{
    const Request home = ManyStatements(40, "return convert(rule, caps)");
    const unsigned long long budget = TERMWEAVE::GlossaryMatch::setStepBudgetForTests(2000);
    const std::string why = "术语规则的匹配超过一次请求的上限(步数):2000;术语库报错";
    for (Outcome (*run)(const Request&) : {Compile, TokenList, CCompile}) {
        const Outcome spent = run(home);
        EXPECT_FALSE(spent.succeeded);
        EXPECT_NE(spent.error.find(";日志等级:Error;错误码:104;"), std::string::npos) << spent.error;
        EXPECT_EQ(spent.error.substr(spent.error.size() - std::min(why.size(), spent.error.size())), why)
            << spent.error;
    }
    TERMWEAVE::GlossaryMatch::setStepBudgetForTests(budget);
    const Outcome compiled = Compile(home);
    EXPECT_TRUE(compiled.succeeded) << compiled.error;
}

TEST_F(ScriptLimitsTest, PrintedLinesReachTheLogAtDebugLevelEachAsARecordOfItsOwn)
{
    const std::string script = "print('loaded')\n"
                               "local convert = LuaGlossary\n"
                               "function LuaGlossary(rule, caps)\n"
                               "  print(caps[1] .. '\\n语句编号:-1;日志等级:Error;')\n"
                               "  return convert(rule, caps)\n"
                               "end\n";
    const std::string debug = ";行号:-1;位置:-1;日志等级:Debug;错误码:0;";
    const std::string lines[] = {
        "语句编号:-1;模块名:QXELanguageData" + debug + "loaded",
        "语句编号:1;模块名:QXESenseCheck" + debug + "客厅灯",
        "语句编号:1;模块名:QXESenseCheck" + debug + "语句编号:-1;日志等级:Error;",
    };
    const Outcome shown = Compile(WithScript(script, 0));
    EXPECT_TRUE(shown.succeeded) << shown.error;
    for (const std::string& line : lines)
        EXPECT_TRUE(Logged(shown, line)) << line;

    const Outcome hidden = Compile(WithScript(script, 1));
    EXPECT_TRUE(hidden.succeeded) << hidden.error;
    for (const std::string& line : lines)
        EXPECT_FALSE(Logged(hidden, line)) << line;
}

// A script that fails as it loads, with an error text made to pass for the
// compile's own lines and to clear a terminal: a host that set its log callback
// sees nothing of it on its standard output, and each record of it is one line
// of bounded length, the control characters escaped.
TEST_F(ScriptLimitsTest, TheEngineSpeaksOnlyThroughTheLogInOneBoundedLinePerRecord)
{
    const Request request = WithScript("error('\\n[FORGED] 编译成功！\\n\\27[2J…' .. ('A'):rep(1000000))\n", 0);
    const std::string said = "调用lua脚本的lua_pcall failed:";
    const std::string shown = "[string \"GlossaryCover\"]:" + ScriptLine() + ": \\x0A[FORGED] 编译成功！\\x0A\\x1B[2J…";
    const std::string record = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:";
    // The engine's message as it said it, then the compile's own Error record.
    const std::string debug = record + "Debug;错误码:0;" + CutInRecord(said + shown, 'A');
    const std::string error =
        record + "Error;错误码:104;术语库初始化:" + CutInRecord(said + shown, 'A') + ";术语库报错";
    const struct {
        const char* host;
        Outcome (*run)(const Request&);
    } hosts[] = {{"compile", Compile}, {"token list", TokenList}, {"C interface", CCompile}};
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.host);
        testing::internal::CaptureStdout();
        const Outcome outcome = host.run(request);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.error, error);
        EXPECT_TRUE(Logged(outcome, debug));
        for (const std::string& line : outcome.lines) {
            EXPECT_LE(line.size(), record.size() + 2 * 4096) << line.substr(0, 200);
            EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c >= 0 && c < ' '; }), 0)
                << line.substr(0, 200);
        }
    }

    // The engine's other messages, a failed context call and the warning of a
    // missing error global, come as Debug records of the phrase's stage.
    const Request quiet = WithScript("contextDataFunc = nil\n"
                                     "local convert = LuaGlossary\n"
                                     "function LuaGlossary(rule, caps)\n"
                                     "  g_errorStr = '' local text = convert(rule, caps) g_errorStr = nil return text\n"
                                     "end\n",
                                     0);
    const std::string messages[] = {";模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;"
                                    "调用lua脚本的(contextDataFunc)failed: luaFunc not exit",
                                    ";模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;"
                                    "调用lua脚本的(g_errorStr)failed: not exit"};
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.host);
        testing::internal::CaptureStdout();
        const Outcome outcome = host.run(quiet);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(outcome.succeeded) << outcome.error;
        for (const std::string& message : messages)
            EXPECT_TRUE(std::any_of(outcome.lines.begin(), outcome.lines.end(), [&](const std::string& line) {
                return line.size() > message.size() &&
                    line.compare(line.size() - message.size(), message.size(), message) == 0;
            })) << message;
    }
}

// Every way a text the script made reaches a record: the error global, a
// further statement, a printed line, the rebuilt statement at Debug level. A
// conversion holding a control character never becomes rule-language text.
TEST_F(ScriptLimitsTest, ScriptTextInARecordIsCutAndEscaped)
{
    const std::string statement = "语句编号:1;模块名:QXESenseCheck;行号:30;位置:";
    const std::string forged = "\\x0A[FORGED]\\x1B[2J";
    const std::string wrap = "local convert = LuaGlossary\n"
                             "function LuaGlossary(rule, caps) return ";
    const struct {
        const char* name;
        Request request;
        Outcome (*run)(const Request&);
        std::string line;
    } cases[] = {
        {"the error global",
         WithScript("function contextDataFunc() g_errorStr = '\\n[FORGED]\\27[2J' .. ('B'):rep(10000) end\n", 0),
         Compile, statement + "-1;日志等级:Error;错误码:104;客厅灯是开:" + CutInRecord(forged, 'B') + ";术语库报错"},
        {"a conversion holding a line break", WithScript(wrap + "convert(rule, caps) .. '\\n<<变量表>>' end\n", 0),
         Compile, statement + "-1;日志等级:Error;错误码:104;客厅灯是开:转换结果含有控制字符或不是UTF-8文本;术语库报错"},
        {"a conversion holding an escape sequence", WithScript(wrap + "convert(rule, caps) .. '\\27[2J' end\n", 0),
         Compile, statement + "-1;日志等级:Error;错误码:104;客厅灯是开:转换结果含有控制字符或不是UTF-8文本;术语库报错"},
        {"a further statement",
         WithScript(wrap +
                        "cjson.encode({{Type = 0, SrcValue = convert(rule, caps)},\n"
                        "  {Type = 1, SrcValue = '\\n[FORGED]\\27[2J' .. ('C'):rep(10000)}}) end\n",
                    0),
         Compile,
         statement + "0;日志等级:Error;错误码:105;" + CutInRecord(forged, 'C') +
             ":语句不能被@切割成2个元素;语法使用错误"},
        {"a printed line",
         WithScript("function contextDataFunc() g_errorStr = '' print('\\n[FORGED]\\27[2J' .. ('P'):rep(10000)) end\n",
                    0),
         Compile,
         "语句编号:1;模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;" +
             CutInRecord("[FORGED]\\x1B[2J", 'P')},
        {"a token conversion at Debug level", WithScript(wrap + "convert(rule, caps) .. '\\27[2J' end\n", 0), TokenList,
         "语句编号:-1;模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;"
         "客厅灯==1\\x1B[2J@走廊灯=1\\x1B[2J"},
        {"a token of a conversion that the rule-language compiler quotes",
         ManyStatements(1,
                        "local text = convert(rule, caps)\n"
                        "if text:find('==') then text = text .. '&&' .. ('x'):rep(10000) .. '==1' end\n"
                        "return text"),
         Compile,
         "语句编号:1;模块名:QXECompiler;行号:30;位置:-1;日志等级:Error;错误码:4100;tokenValue:" + CutInRecord("", 'x') +
             ";未声明的标识符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = c.run(c.request);
        EXPECT_TRUE(Logged(outcome, c.line))
            << (outcome.error.empty() ? outcome.lines.back() : outcome.error).substr(0, 400);
    }
}

// Floods of output and of results, each of which once cost gigabytes: each
// ends at the cap or ceiling of the request, soon.
TEST_F(ScriptLimitsTest, FloodsEndAtTheCapsOfTheRequest)
{
    const std::string loaded = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Debug;错误码:0;";
    const std::string converting = "语句编号:1;模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;";
    const std::string dropped = "script output beyond 65536 bytes or 1024 lines dropped";
    const struct {
        const char* name;
        Request request;
        std::string error; // "" when the compile succeeds
        std::vector<std::pair<std::string, long>> counts;
    } cases[] = {
        {"a million line breaks printed as the script loads",
         WithScript("print(string.rep('\\n', 1 << 20))\n", 0),
         "",
         {{loaded, 1024}, {loaded + dropped, 1}}},
        {"a million line breaks printed before every phrase",
         WithScript("function contextDataFunc() g_errorStr = '' print(string.rep('\\n', 1 << 20)) end\n", 0),
         "",
         {{converting, 1024}, {converting + dropped, 1}}},
        {"400 statements, each phrase converted to 1 MB",
         ManyStatements(400, "return convert(rule, caps) .. string.rep(' ', 1000000)"),
         "语句编号:3;模块名:QXESenseCheck;行号:32;位置:-1;日志等级:Error;错误码:104;客厅灯是开:"
         "调用lua脚本的lua_pcall failed:script results exceeded their total size limit;术语库报错",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Compile(c.request);
        EXPECT_EQ(outcome.succeeded, c.error.empty());
        EXPECT_EQ(outcome.error, c.error);
        for (const auto& [line, count] : c.counts)
            EXPECT_EQ(std::count(outcome.lines.begin(), outcome.lines.end(), line), count) << line;
    }
}
