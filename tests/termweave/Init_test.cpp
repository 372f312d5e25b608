// Initialisation of the glossary engine: rule table, data tables, script loading.
#include <gtest/gtest.h>

#include <lua5.3/lua.hpp>

#include "termweave/GlossaryCover.h"
#include "termweave/RecordText.h"
#include "tests/termweave/GlossaryFixture.h"

using namespace glossary_fixture;
using TERMWEAVE::GlossaryCover;

namespace {

// A script that answers every rule with its conversion text.
const char* const kEchoScript = "g_errorStr = ''\n"
                                "function UserDataInit0(text) g_seen = text end\n"
                                "function LuaGlossary(rule, caps) return rule end\n";

// Only the rule table, under DataSource(0); with no DataSource(1) data table, Init calls no
// UserDataInit0.
std::map<DataSource, std::string> rulesOnly(const std::string& text)
{
    return {{DataSource(0), text}};
}

// The bytes of a precompiled chunk, made by the interpreter itself.
std::string bytecodeOf(const char* source)
{
    lua_State* L = luaL_newstate();
    // The chunk is compiled but not run; lua_dump then writes its bytecode through the writer,
    // which appends each piece to bytes and returns 0 to go on, and strip 0 keeps the debug
    // information.
    luaL_loadstring(L, source);
    std::string bytes;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
            return 0;
        },
        &bytes, 0);
    lua_close(L);
    return bytes;
}

} // namespace

TEST(TermweaveInit, VersionText)
{
    EXPECT_EQ(TERMWEAVE::GetGlossarySdkVersion(), "1.0.1.2");
}

// A default-constructed engine can be called before Init: analysis and context calls fail and
// report what went wrong.
TEST(TermweaveInit, FreshEngineHasNoRulesNoScriptAndNoError)
{
    GlossaryCover engine;
    Capture capture(engine);
    EXPECT_EQ(engine.GetErrorInfo(), nullptr);
    std::string out = "stale";
    // GlossaryAnalyze returns true on failure: with no rules, out is cleared and the error names
    // the phrase.
    EXPECT_TRUE(engine.GlossaryAnalyze("打开客厅灯", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(lastError(engine), "打开客厅灯 匹配失败");
    // contextData has the opposite sense, false on failure; with no script loaded, contextDataFunc
    // is not found.
    EXPECT_FALSE(engine.contextData("contextDataFunc", "{}"));
    EXPECT_EQ(lastError(engine), "调用lua脚本的(contextDataFunc)failed: luaFunc not exit");
    // With no interpreter the global reads as the empty string.
    EXPECT_EQ(engine.getGlobalString("g_errorStr"), "");
}

// One Init case: its inputs, Init's expected return and the last error, compared whole or, when
// prefixOnly is set, only up to the message's length, leaving the tail unchecked.
struct InitFailure {
    const char* what;
    std::map<DataSource, std::string> data;
    std::map<LUATYPE, std::string> script;
    bool result;
    std::string message; // the last error
    bool prefixOnly;
};

TEST(TermweaveInit, FailuresReportTheirMessage)
{
    const std::string echo = kEchoScript;
    // A real data table makes Init call UserDataInit0, which several cases rely on to reach script
    // errors.
    const std::string table = readFile(kExampleData);
    const std::string good = rules({rule(1, 0, "a", "A")});
    const std::string noTokenRules = "[" + rule(1, 0, "a", "A") +
        ",{\"level\":2,\"category\":0,\"type\":\"t\",\"name\":\"n\",\"logicRegularMatch\":\"b\","
        "\"logicConversionRules\":\"B\",\"tokenRegularMatch\":\"b\"}]";
    // Only "bad base64 alone" expects true: the undecodable script is logged and Init goes on
    // without it, and with no data table no script function is needed; with a data table,
    // UserDataInit0 is missing. Trailing text after the JSON and a key of the wrong kind are
    // reported like absent fields.
    const std::vector<InitFailure> cases = {
        {"no rules", {{DataSource(0), ""}}, scriptText(echo), false, "术语数据不存在", false},
        {"empty data table",
         {{DataSource(0), good}, {DataSource(1), ""}},
         scriptText(echo),
         false,
         "数据表的数据不存在",
         false},
        {"rules not JSON", rulesOnly("[{"), scriptText(echo), false, "术语表GlossaryInfo字段不存在", false},
        {"JSON followed by more text", rulesOnly("[] []"), scriptText(echo), false, "术语表GlossaryInfo字段不存在",
         false},
        {"first key missing", rulesOnly("[{}]"), scriptText(echo), false, "术语表GlossaryDefine的level字段不存在",
         false},
        {"last key missing", rulesOnly(noTokenRules), scriptText(echo), false,
         "术语表GlossaryDefine的tokenConversionRules字段不存在", false},
        {"text key of another kind", rulesOnly("[{\"level\":1,\"category\":0,\"type\":\"t\",\"name\":5}]"),
         scriptText(echo), false, "术语表GlossaryDefine的name字段不存在", false},
        {"bad base64 with a data table",
         {{DataSource(0), good}, {DataSource(1), table}},
         {{LUATYPE(1), "=bad"}},
         false,
         "调用lua脚本的(UserDataInit0)failed: luaFunc not exit",
         false},
        {"bad base64 alone", rulesOnly(good), {{LUATYPE(1), "=bad"}}, true, "不是base64编码的字符串：=bad", false},
        {"missing script file", rulesOnly(good), scriptFile("no/such/script.lua"), false,
         "调用lua脚本的lua_pcall failed:cannot open no/such/script.lua", true},
        // Read to its end, a device or a pipe could keep the load waiting for ever.
        {"script path that is a device", rulesOnly(good), scriptFile("/dev/zero"), false,
         "调用lua脚本的lua_pcall failed:cannot open /dev/zero: not a regular file", false},
        {"script path that is a folder", rulesOnly(good), scriptFile("examples"), false,
         "调用lua脚本的lua_pcall failed:cannot open examples: not a regular file", false},
        {"script does not compile", rulesOnly(good), scriptText("function ("), false,
         "调用lua脚本的lua_pcall failed:[string \"GlossaryCover\"]:1:", true},
        {"script fails when run", rulesOnly(good), scriptText("error('boom', 0)"), false,
         "调用lua脚本的lua_pcall failed:boom", false},
        {"error object that is a number", rulesOnly(good), scriptText("error(42)"), false,
         "调用lua脚本的lua_pcall failed:42", false},
        // An error object that is no text reads through its __tostring, else as its type.
        {"error object that is a table", rulesOnly(good), scriptText("error({})"), false,
         "调用lua脚本的lua_pcall failed:table", false},
        {"error object with __tostring", rulesOnly(good),
         scriptText("error(setmetatable({}, {__tostring = function() return 'described' end}))"), false,
         "调用lua脚本的lua_pcall failed:described", false},
        {"error object whose __tostring gives no text", rulesOnly(good),
         scriptText("error(setmetatable({}, {__tostring = function() return {} end}))"), false,
         "调用lua脚本的lua_pcall failed:table", false},
        {"error without an object", rulesOnly(good), scriptText("error()"), false, "调用lua脚本的lua_pcall failed:nil",
         false},
        {"precompiled script", rulesOnly(good), scriptText(bytecodeOf("x = 1")), false,
         "调用lua脚本的lua_pcall failed:attempt to load a binary chunk (mode is 't')", false},
        {"missing data function",
         {{DataSource(0), good}, {DataSource(1), table}},
         scriptText("x = 1"),
         false,
         "调用lua脚本的(UserDataInit0)failed: luaFunc not exit",
         false},
        {"data function fails",
         {{DataSource(0), good}, {DataSource(1), table}},
         scriptText("function UserDataInit0(t) error('bad data', 0) end"),
         false,
         "调用lua脚本的(UserDataInit0)failed:bad data",
         false},
    };
    // Each case gets a fresh engine and Capture, so no rule, script or error carries over from one
    // case to the next.
    for (const InitFailure& c : cases) {
        SCOPED_TRACE(c.what);
        GlossaryCover engine;
        Capture capture(engine);
        EXPECT_EQ(engine.Init(c.data, c.script), c.result);
        std::string error = lastError(engine);
        if (c.prefixOnly)
            EXPECT_EQ(error.substr(0, c.message.size()), c.message);
        else
            EXPECT_EQ(error, c.message);
        // Every case, the one success included, logs at least one message besides keeping it as
        // the last error.
        ASSERT_FALSE(capture.messages.empty());
    }
}

TEST(TermweaveInit, BadBase64IsLoggedBeforeTheMissingDataFunction)
{
    GlossaryCover engine;
    Capture capture(engine, "ui");
    // "[]" is a valid rule table and a data table is present, so after the base64 message Init
    // still looks for UserDataInit0; both messages reach the callback in that order, each prefixed
    // with the Capture's name and '|'.
    EXPECT_FALSE(engine.Init({{DataSource(0), "[]"}, {DataSource(1), "{}"}}, {{LUATYPE(1), "=bad"}}));
    EXPECT_EQ(capture.messages,
              (std::vector<std::string>{"ui|不是base64编码的字符串：=bad",
                                        "ui|调用lua脚本的(UserDataInit0)failed: luaFunc not exit"}));
}

TEST(TermweaveInit, RuleTableOrderAndDuplicates)
{
    GlossaryCover engine;
    Capture capture(engine);
    // Same level twice: the first stays. A negative level counts as unsigned and comes last.
    ASSERT_TRUE(engine.Init(rulesOnly(rules({rule(5, 0, "a", "first"), rule(5, 0, "a", "second"),
                                             rule(-1, 0, "b", "negative"), rule(7, 0, "b", "seven")})),
                            scriptText(kEchoScript)));
    std::string out;
    // False is success here; the echo script returns the conversion text, so out names the rule
    // that matched.
    EXPECT_FALSE(engine.GlossaryAnalyze("a", out));
    EXPECT_EQ(out, "first");
    EXPECT_FALSE(engine.GlossaryAnalyze("b", out));
    EXPECT_EQ(out, "seven");
    EXPECT_EQ(lastError(engine), "<none>");
}

TEST(TermweaveInit, RulesReadBeforeABrokenRuleStay)
{
    GlossaryCover engine;
    Capture capture(engine);
    // The second item lacks category, the first field read after level, so reading stops there:
    // rule 1 was already stored, and rule 3 is never read.
    std::string broken = rules({rule(1, 0, "a", "A"), "{\"level\":2}", rule(3, 0, "c", "C")});
    EXPECT_FALSE(engine.Init(rulesOnly(broken), scriptText(kEchoScript)));
    EXPECT_EQ(lastError(engine), "术语表GlossaryDefine的category字段不存在");
    // A data map without the rule text keeps the table and starts the script.
    ASSERT_TRUE(engine.Init({}, scriptText(kEchoScript)));
    std::string out;
    EXPECT_FALSE(engine.GlossaryAnalyze("a", out));
    EXPECT_EQ(out, "A");
    // Rule 3, behind the broken one, was never stored, so "c" has no rule.
    EXPECT_TRUE(engine.GlossaryAnalyze("c", out));
    EXPECT_EQ(lastError(engine), "c 匹配失败");
}

TEST(TermweaveInit, EmptyArrayAndDataTableOnly)
{
    GlossaryCover engine;
    Capture capture(engine);
    // An empty array is a valid table of no rules, unlike empty text, which fails as 术语数据不存在.
    ASSERT_TRUE(engine.Init(rulesOnly("[]"), scriptText(kEchoScript)));
    std::string out;
    EXPECT_TRUE(engine.GlossaryAnalyze("a", out));
    EXPECT_EQ(lastError(engine), "a 匹配失败");
    // With only the data table, UserDataInit0 receives its text, which the echo script keeps in
    // g_seen.
    ASSERT_TRUE(engine.Init({{DataSource(1), "business"}}, scriptText(kEchoScript)));
    EXPECT_EQ(engine.getGlobalString("g_seen"), "business");
}

TEST(TermweaveInit, SecondInitReplacesRulesInterpreterAndDataTables)
{
    GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "a", "A")})}, {DataSource(1), "first load"}},
                            scriptText(std::string(kEchoScript) + "g_marker = 'old'\n")));
    EXPECT_EQ(engine.getGlobalString("g_marker"), "old");
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "b", "B")})}, {DataSource(1), "second load"}},
                            scriptText(kEchoScript)));
    // The second Init runs a new interpreter: g_marker, set only by the first script, reads empty,
    // and rule "a" no longer matches.
    EXPECT_EQ(engine.getGlobalString("g_marker"), "");
    EXPECT_EQ(engine.getGlobalString("g_seen"), "second load");
    std::string out;
    EXPECT_TRUE(engine.GlossaryAnalyze("a", out));
    EXPECT_FALSE(engine.GlossaryAnalyze("b", out));
    EXPECT_EQ(out, "B");
}

TEST(TermweaveInit, OnlyTheLowestScriptKeyIsUsedAndKeptForLaterInits)
{
    GlossaryCover engine;
    Capture capture(engine);
    // The lowest key, LUATYPE(0), names the script file, so the text under LUATYPE(2) is never
    // read.
    std::map<LUATYPE, std::string> both = {{LUATYPE(0), kExampleScript}, {LUATYPE(2), "=not used"}};
    ASSERT_TRUE(engine.Init(exampleData(), both));
    // An empty script map keeps the setting of the last initialisation.
    ASSERT_TRUE(engine.Init(exampleData(), {}));
    std::string out;
    EXPECT_FALSE(engine.GlossaryAnalyze("打开客厅灯", out));
    EXPECT_EQ(out, "客厅灯=1");
}

TEST(TermweaveInit, DefaultScriptPathIsTried)
{
    GlossaryCover engine;
    Capture capture(engine);
    // An empty script map on a fresh engine falls back to ./lua/GlossaryCover.lua, relative to the
    // working directory, which does not exist when the test runs.
    EXPECT_FALSE(engine.Init(rulesOnly("[]"), {}));
    const std::string expected = "调用lua脚本的lua_pcall failed:cannot open ./lua/GlossaryCover.lua";
    EXPECT_EQ(lastError(engine).substr(0, expected.size()), expected);
}

// The script's path comes with the request: on standard output the message that
// names it is one line, escaped and cut, whatever the path holds.
TEST(TermweaveInit, AMessageOnStandardOutputIsOneShownLine)
{
    GlossaryCover engine;
    // The path holds ESC, BEL and CR bytes and a three-byte UTF-8 sequence, then 1 << 20 =
    // 1,048,576 'p' bytes, so both the escaping and the cut show.
    const std::string path = "\x1b[2J\a\r\xE2\x80\xAE" + std::string(1 << 20, 'p');
    // No Capture is set, so the engine writes its messages to standard output, captured here.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(engine.Init(rulesOnly("[]"), scriptFile(path)));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Each of those six bytes is written as a \xHH escape in uppercase hex, so none of them acts
    // on the terminal.
    const std::string head = "调用lua脚本的lua_pcall failed:cannot open \\x1B[2J\\x07\\x0D\\xE2\\x80\\xAEppp";
    EXPECT_EQ(printed.substr(0, head.size()), head);
    // The only newline is the last character, so the message stays one line.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1);
    // The printed line is held to kRecordFieldCeiling plus the size of kCutMark, far below the
    // mebibyte path.
    EXPECT_LE(printed.size(), TERMWEAVE::kRecordFieldCeiling + sizeof TERMWEAVE::kCutMark);
}

TEST(TermweaveInit, MessagesGoToStandardOutputWithoutCallback)
{
    GlossaryCover engine;
    testing::internal::CaptureStdout();
    // Script text is never used as a format.
    engine.Init(rulesOnly("[]"), scriptText("error('%s%n%d', 0)"));
    // A null callback leaves standard output as the destination, and the name is not printed; each
    // message is its own line, with the script's % sequences verbatim.
    engine.setLogout("x", nullptr);
    std::string out;
    engine.GlossaryAnalyze("p", out);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "调用lua脚本的lua_pcall failed:%s%n%d\np 匹配失败\n");
}
