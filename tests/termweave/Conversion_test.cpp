// Phrase conversion through the example deployment: rules, business data and
// conversion script, with the script loaded from its file and as base64 text.
#include <algorithm>

#include <gtest/gtest.h>

#include "termweave/GlossaryCover.h"
#include "termweave/GlossaryMatch.h"
#include "tests/support/Repeated.h"
#include "tests/termweave/GlossaryFixture.h"

using namespace glossary_fixture;
using TERMWEAVE::GlossaryCover;

namespace {

enum class Load { FromFile, AsBase64 };

class ExampleDeployment : public testing::TestWithParam<Load> {
protected:
    void SetUp() override
    {
        auto script = GetParam() == Load::FromFile ? scriptFile(kExampleScript) : scriptText(readFile(kExampleScript));
        ASSERT_TRUE(engine.Init(exampleData(), script)) << lastError(engine);
    }

    // As the host does it: the phrase's place first, then the conversion.
    bool convert(const std::string& phrase, std::string& out, bool tokens = false, int pos = 0)
    {
        engine.contextData("contextDataFunc", "{\"CutType\":0,\"Pos\":" + std::to_string(pos) + "}");
        out = "stale";
        return tokens ? engine.GlossaryAnalyzeGetTokenList(phrase, out) : engine.GlossaryAnalyze(phrase, out);
    }

    GlossaryCover engine;
    Capture capture{engine};
};

struct Phrase {
    const char* in;
    const char* out;
    const char* error; // the last error, or null when the conversion succeeds
};

const Phrase kLogicPhrases[] = {
    {"打开客厅灯", "客厅灯=1", nullptr},
    {"关闭走廊灯", "走廊灯=0", nullptr},
    {"把窗帘设为打开", "窗帘=100", nullptr},
    {"窗帘是关闭", "窗帘==0", nullptr},
    {"且", "&&", nullptr},
    {"第12号", "12", nullptr}, // a number result
    {"延时5秒后打开客厅灯、关闭走廊灯", "Delay(5,客厅灯=1;走廊灯=0)", nullptr},
    // Only the "Type" 0 text of a JSON action result joins the delay phrase.
    {"延时5秒后执行场景回家、打开客厅灯", "Delay(5,RunScene(3);客厅灯=1)", nullptr},
    // A trailing separator gives no empty action.
    {"延时5秒后打开客厅灯、", "Delay(5,客厅灯=1)", nullptr},
    {"执行场景回家", "[{\"Type\":0,\"SrcValue\":\"RunScene(3)\"},{\"Type\":1,\"SrcValue\":\"SceneDone(3)@Note(3)\"}]",
     nullptr},
    {"打开车库灯", "", "未定义的变量：车库灯"},
    {"窗帘是半开", "", "变量窗帘没有值半开"},
    {"跳舞", "", "跳舞 匹配失败"},
    // The phrase is quoted as a record shows the user's text.
    {"\x1b[2J跳舞", "", "\\x1B[2J跳舞 匹配失败"},
    {"打开 客厅灯", "", "打开 客厅灯 匹配失败"}, // a partial match is no match
    {"延时5秒后打开客厅灯、跳舞", "", "延时5秒后打开客厅灯、跳舞 匹配失败"},
    {"延时5秒后、打开客厅灯", "", "延时5秒后、打开客厅灯 匹配失败"}, // a leading empty action
    // An action's script error surfaces through the rule loop.
    {"延时5秒后打开车库灯", "", "未定义的变量：车库灯"},
    // A script error makes the literal "error" the result of the call.
    {"不支持跳舞", "error", "调用lua脚本的lua_pcall failed:不支持的短语：跳舞"},
};

TEST_P(ExampleDeployment, ConvertsPhrasesByLogicRules)
{
    for (const Phrase& p : kLogicPhrases) {
        SCOPED_TRACE(p.in);
        std::string out;
        EXPECT_EQ(convert(p.in, out), p.error != nullptr);
        EXPECT_EQ(out, p.out);
        EXPECT_EQ(lastError(engine), p.error != nullptr ? p.error : "<none>");
    }
}

// A long phrase that no rule converts is quoted cut, short enough that the message,
// its words and all, is no longer than a record shows of a text: a record that quotes
// it again leaves it whole.
TEST_P(ExampleDeployment, ALongPhraseNoRuleConvertsIsQuotedCut)
{
    std::string phrase = "\x1b[2J";
    for (int character = 0; character < 5000; ++character)
        phrase += "跳";
    std::string out;
    EXPECT_TRUE(convert(phrase, out));
    std::string quoted = "\\x1B[2J";
    for (int character = 0; character < 1356; ++character)
        quoted += "跳";
    const std::string message = lastError(engine);
    EXPECT_EQ(message, quoted + "…(cut) 匹配失败");
    EXPECT_EQ(message.size(), 4096u);
}

TEST_P(ExampleDeployment, TokenRulesSeeThePlacesOfDelayActions)
{
    std::string out;
    EXPECT_FALSE(convert("打开窗帘", out, true, 4));
    EXPECT_EQ(out, "{\"kind\":\"action\",\"target\":\"窗帘\",\"pos\":4}");
    // Actions of 4, 5 and 7 characters after a one-character first capture.
    EXPECT_FALSE(convert("延时5秒后打开窗帘、关闭走廊灯、把窗帘设为打开", out, true, 7));
    EXPECT_EQ(out,
              "{\"kind\":\"delay\",\"seconds\":5,\"start\":-1,\"pos\":7,\"pieces\":["
              "{\"kind\":\"action\",\"target\":\"窗帘\",\"pos\":1},"
              "{\"kind\":\"action\",\"target\":\"走廊灯\",\"pos\":5},"
              "{\"kind\":\"action\",\"target\":\"窗帘\",\"value\":\"打开\",\"pos\":6}]}");
    EXPECT_TRUE(convert("延时5秒后打开窗帘、跳舞", out, true));
    EXPECT_EQ(out, "");
    EXPECT_EQ(lastError(engine), "延时5秒后打开窗帘、跳舞 匹配失败");
}

TEST_P(ExampleDeployment, ErrorIsClearedByTheNextConversion)
{
    std::string out;
    EXPECT_TRUE(convert("跳舞", out));
    ASSERT_NE(engine.GetErrorInfo(), nullptr);
    EXPECT_EQ(engine.GetErrorInfo()->getLevel(), TERMWEAVE::GLOSSARY_ERROR);
    EXPECT_FALSE(convert("打开客厅灯", out));
    EXPECT_EQ(engine.GetErrorInfo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Termweave, ExampleDeployment, testing::Values(Load::FromFile, Load::AsBase64),
                         [](const testing::TestParamInfo<Load>& info) {
                             return std::string(info.param == Load::FromFile ? "ScriptFile" : "ScriptBase64");
                         });

} // namespace

// A script may watch its globals being read. With g_errorStr missing, every read
// reaches the global table's __index: the engine reads it after every rule it tries,
// matched or not, and a phrase met again is read as often again.
TEST(ErrorGlobal, IsReadAfterEveryRuleTriedWhereTheScriptCanSeeTheRead)
{
    GlossaryCover engine;
    Capture capture{engine};
    const std::string script = "reads = 0\n"
                               "setmetatable(_G, {__index = function(_, key)\n"
                               "  if key == 'g_errorStr' then reads = reads + 1 end\n"
                               "end})\n"
                               "function LuaGlossary(rule, caps) return rule .. caps[1] end\n";
    const std::string table =
        rules({rule(1, 2, "x(\\d)", "a"), rule(2, 2, "y(\\d)", "b"), rule(3, 2, "(z\\d)", "c"), rule(4, 2, "(w)", "d")});
    ASSERT_TRUE(engine.Init({{DataSource(0), table}}, scriptText(script))) << lastError(engine);
    std::string out;
    for (const char* expected : {"3", "6"}) {
        EXPECT_FALSE(engine.GlossaryAnalyze("z1", out)) << lastError(engine);
        EXPECT_EQ(out, "cz1");
        EXPECT_EQ(engine.getGlobalString("reads"), expected);
    }
}

// A match that spends its steps is refused each time it is tried, never taken for
// a phrase the rule does not match; a phrase matched is converted alike each time.
TEST(RuleMatches, AreTheSameEveryTimeAPhraseIsMetAgain)
{
    GlossaryCover engine;
    Capture capture{engine};
    const std::string script = "g_errorStr = ''\nfunction LuaGlossary(rule, caps) return rule .. caps[1] end\n";
    const std::string table = rules({rule(1, 2, "(a|aa)*c", "slow"), rule(2, 2, "(b+)", "b")});
    ASSERT_TRUE(engine.Init({{DataSource(0), table}}, scriptText(script))) << lastError(engine);
    const std::string costly(4000, 'a');
    std::string out;
    auto refusals = [&capture] {
        return std::count_if(capture.messages.begin(), capture.messages.end(), [](const std::string& message) {
            return message.find("术语转换匹配异常") != std::string::npos;
        });
    };
    for (int round = 1; round <= 2; ++round) {
        EXPECT_TRUE(engine.GlossaryAnalyze(costly, out));
        EXPECT_EQ(refusals(), round);
        EXPECT_FALSE(engine.GlossaryAnalyze("bbb", out)) << lastError(engine);
        EXPECT_EQ(out, "bbbb");
    }
}

namespace {

const char kStepsSpent[] = "术语规则的匹配超过一次请求的上限(步数):";
const char kCpuSpent[] = "术语规则的匹配超过一次请求的上限(CPU秒):";

// The rules of one request held to a budget of steps, set for the test and put back
// after it: a first rule of the expression under test, then one that converts every
// phrase the first leaves.
class RequestSteps : public testing::Test {
protected:
    void SetUp() override
    {
        TERMWEAVE::GlossaryMatch::setStepBudgetForTests(budget);
        TERMWEAVE::GlossaryMatch::setCpuCeilingForTests(cpuCeiling);
    }
    void TearDown() override
    {
        TERMWEAVE::GlossaryMatch::setStepBudgetForTests(budget);
        TERMWEAVE::GlossaryMatch::setCpuCeilingForTests(cpuCeiling);
    }

    // Starts a request of the engine with the rules of these expressions, then the
    // one that converts every phrase, and the handler `script` when given.
    void Start(GlossaryCover& engine, const std::vector<std::string>& expressions, const std::string& handler = "")
    {
        const std::string script =
            handler.empty() ? "function LuaGlossary(rule, caps) return rule .. caps[1] end\n" : handler;
        std::vector<std::string> table;
        for (const std::string& expression : expressions)
            table.push_back(rule(static_cast<int>(table.size()) + 1, 2, expression, "x"));
        table.push_back(rule(static_cast<int>(table.size()) + 1, 2, "(\\S+)", "y"));
        EXPECT_TRUE(engine.Init({{DataSource(0), rules(table)}}, scriptText(script))) << lastError(engine);
    }

    // How many of the phrases the engine converts, in turn, before its budget ends
    // the request with `spent`; every phrase when it does not.
    size_t Converted(GlossaryCover& engine, const std::vector<std::string>& phrases, const std::string& spent)
    {
        std::string out;
        for (size_t converted = 0; converted < phrases.size(); ++converted)
            if (engine.GlossaryAnalyze(phrases[converted], out)) {
                EXPECT_EQ(lastError(engine), spent);
                return converted;
            }
        return phrases.size();
    }

    size_t ConvertedWithin(unsigned long long steps, const std::string& expression,
                           const std::vector<std::string>& phrases)
    {
        TERMWEAVE::GlossaryMatch::setStepBudgetForTests(steps);
        GlossaryCover engine;
        Capture capture{engine};
        Start(engine, {expression});
        return Converted(engine, phrases, kStepsSpent + std::to_string(steps));
    }

    static std::vector<std::string> Phrases(size_t count)
    {
        std::vector<std::string> phrases;
        for (size_t i = 0; i < count; ++i)
            phrases.push_back("室温低于" + std::to_string(10 + i));
        return phrases;
    }

    const unsigned long long budget = TERMWEAVE::GlossaryMatch::setStepBudgetForTests(0);
    const double cpuCeiling = TERMWEAVE::GlossaryMatch::setCpuCeilingForTests(0);
};

} // namespace

// What a match spends is charged, not what its phrase holds: over the same 100
// phrases, `(?:.*){3}丙` tries thousands of ways to cut each before it misses, `丙`
// one, and the costly rule needs some ten times the budget that the plain one fits.
TEST_F(RequestSteps, ACostlyExpressionIsChargedFarMoreThanAPlainOneOverTheSamePhrases)
{
    std::vector<std::string> phrases;
    for (int i = 10; i < 110; ++i)
        phrases.push_back("室温低于" + std::to_string(i));
    const unsigned long long plainFits = 200000;
    EXPECT_EQ(ConvertedWithin(plainFits, "丙", phrases), phrases.size());
    EXPECT_LT(ConvertedWithin(plainFits, "(?:.*){3}丙", phrases), phrases.size() / 2);
    EXPECT_EQ(ConvertedWithin(10 * plainFits, "(?:.*){3}丙", phrases), phrases.size());
}

// A try costs more than its phrase's and expression's bytes, even where the match's
// outcome is kept: 5,000 tries of a one-byte phrase whose bytes come to some 30,000
// steps spend a budget of 100,000.
TEST_F(RequestSteps, EveryTryIsChargedBesideThePhrasesOwnShare)
{
    const std::vector<std::string> phrases(5000, "a");
    EXPECT_LT(ConvertedWithin(100000, "(\\S+)", phrases), phrases.size());
    EXPECT_EQ(ConvertedWithin(1000000, "(\\S+)", phrases), phrases.size());
}

// And its expression's bytes: a rule of 20,000 bytes that misses each of 1,000
// phrases at their first byte spends some 20 million steps in its tries beside its
// compile's 20 million, where its matches spend a few thousand.
TEST_F(RequestSteps, EveryTryIsChargedItsExpressionsBytes)
{
    const std::string longRule = "丙" + Repeated("a", 20000);
    const unsigned long long compile = 1000 * longRule.size();
    EXPECT_LT(ConvertedWithin(compile + 10000000, longRule, Phrases(1000)), 1000u);
    EXPECT_EQ(ConvertedWithin(compile + 40000000, longRule, Phrases(1000)), 1000u);
}

// Each request of each engine has the whole budget: what one spent neither carries
// into its next request nor into the request of another engine beside it.
TEST_F(RequestSteps, EachRequestOfEachEngineHasTheWholeBudget)
{
    const unsigned long long steps = 600000;
    TERMWEAVE::GlossaryMatch::setStepBudgetForTests(steps);
    const std::string spent = kStepsSpent + std::to_string(steps);
    GlossaryCover first;
    GlossaryCover second;
    Capture capture{first};
    Start(first, {"(?:.*){3}丙"});
    Start(second, {"(?:.*){3}丙"});
    const std::vector<std::string> phrases = Phrases(100);
    const size_t converted = Converted(first, phrases, spent);
    EXPECT_GT(converted, 0u);
    EXPECT_LT(converted, phrases.size());
    EXPECT_EQ(Converted(second, phrases, spent), converted);
    Start(first, {"(?:.*){3}丙"});
    EXPECT_EQ(Converted(first, phrases, spent), converted);
}

// Where the library works without reading the phrase, a step takes far longer than
// the budget assumes: a rule of 16,000 empty groups in a repeat spends some 2 s a
// match for a few thousand steps. The rules' CPU time is held to its own ceiling,
// which ends the request, naming it; their work is timed as theirs after a call into
// the script as before it (the script that sets no g_errorStr is asked for it after
// the first rule).
TEST_F(RequestSteps, TheRulesCpuTimeIsHeldToACeilingOfItsOwn)
{
    TERMWEAVE::GlossaryMatch::setCpuCeilingForTests(0.25);
    GlossaryCover engine;
    Capture capture{engine};
    Start(engine, {"丙", "(?:" + Repeated("(?:)", 16000) + "x)*丙"});
    EXPECT_EQ(Converted(engine, {Repeated("x", 10000)}, std::string(kCpuSpent) + "0.25"), 0u);
}

// The script's own CPU time is the script's: a handler that spends half a second on
// each of two phrases leaves the rules' ceiling of a quarter of a second untouched.
TEST_F(RequestSteps, TheScriptsCpuTimeIsNotTheRules)
{
    TERMWEAVE::GlossaryMatch::setCpuCeilingForTests(0.25);
    GlossaryCover engine;
    Capture capture{engine};
    Start(engine, {"丙"},
          "function LuaGlossary(rule, caps)\n"
          "  local start = os.clock() while os.clock() - start < 0.5 do end\n"
          "  return rule .. caps[1]\n"
          "end\n");
    EXPECT_EQ(Converted(engine, Phrases(2), ""), 2u);
}
