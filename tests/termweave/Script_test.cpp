// The script boundary and the rule matching around it, on small inline scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include "termweave/GlossaryCover.h"
#include "tests/termweave/GlossaryFixture.h"

using namespace glossary_fixture;
using TERMWEAVE::GlossaryCover;

namespace {

// Replaces $n in the conversion text by capture n.
const std::string kTemplateScript = "g_errorStr = ''\n"
                                    "function LuaGlossary(rule, caps)\n"
                                    "  return (rule:gsub('%$(%d)', function(d) return caps[tonumber(d)] or '' end))\n"
                                    "end\n";

struct Engine {
    Engine(const std::string& ruleText, const std::string& script) : capture(engine)
    {
        initialised = engine.Init({{DataSource(0), ruleText}}, scriptText(script));
    }
    // Returns the conversion, or "!" + the last error when the call recorded one.
    std::string logic(const std::string& phrase) { return run(phrase, false); }
    std::string token(const std::string& phrase) { return run(phrase, true); }
    std::string run(const std::string& phrase, bool tokens)
    {
        std::string out;
        bool failed = tokens ? engine.GlossaryAnalyzeGetTokenList(phrase, out) : engine.GlossaryAnalyze(phrase, out);
        return failed ? out + "!" + lastError(engine) : out;
    }
    size_t count(const std::string& message) const
    {
        return std::count(capture.messages.begin(), capture.messages.end(), "test|" + message);
    }

    GlossaryCover engine;
    Capture capture;
    bool initialised = false;
};

} // namespace

TEST(TermweaveScript, ResultsReadBackFromLuaGlossary)
{
    const auto named = [](std::string rule, const std::string& name) {
        return rule.replace(rule.find("\"name\":\"n\""), 10, "\"name\":\"" + name + "\"");
    };
    Engine e(rules({named(rule(1, 0, "nil", "nil"), "空"), rule(2, 0, "(num|nint)", "$1"),
                    named(rule(3, 0, "(table|bool)", "no text"), "表\\u001b"), rule(4, 0, "nothing", ""),
                    rule(5, 0, "nil", "later")}),
             "g_errorStr = ''\n"
             "function LuaGlossary(rule, caps)\n"
             "  if rule == 'nil' then return nil end\n"
             "  if caps[1] == 'table' then return setmetatable({}, {__tostring = function() return 'x' end}) end\n"
             "  if caps[1] == 'bool' then return true end\n"
             "  if caps[1] == 'num' then return 0.5 end\n"
             "  if caps[1] == 'nint' then return 7 end\n"
             "  return rule\n"
             "end\n");
    ASSERT_TRUE(e.initialised);
    EXPECT_EQ(e.logic("num"), "0.5");
    EXPECT_EQ(e.logic("nint"), "7");
    // A result that is no text records an error naming the rule, which stays the
    // phrase's error; a later rule still converts.
    EXPECT_EQ(e.logic("nil"), "later!术语规则的处理函数没有返回文本：空");
    EXPECT_EQ(e.logic("table"), "!术语规则的处理函数没有返回文本：表\\x1B");
    EXPECT_EQ(e.logic("bool"), "!术语规则的处理函数没有返回文本：表\\x1B");
    EXPECT_EQ(e.count("术语规则的处理函数没有返回文本：表\\x1B"), 2u);
    EXPECT_EQ(e.count("table 匹配失败"), 0u);
    // An empty result is no conversion.
    EXPECT_EQ(e.logic("nothing"), "!nothing 匹配失败");
}

TEST(TermweaveScript, CapturesArriveAsATable)
{
    Engine e(rules({rule(1, 0, "(a)(x)?(b)", ""), rule(2, 0, "ab+", "")}),
             "g_errorStr = ''\n"
             "function LuaGlossary(rule, caps) return #caps .. ':' .. table.concat(caps, '|') end\n");
    EXPECT_EQ(e.logic("ab"), "3:a||b"); // a group that took no part is empty
    EXPECT_EQ(e.logic("abb"), "0:");
}

TEST(TermweaveScript, MissingOrFailingLuaGlossaryGivesError)
{
    Engine missing(rules({rule(1, 0, "a", "A")}), "g_errorStr = ''\n");
    EXPECT_EQ(missing.logic("a"), "error!调用lua脚本的lua_getglobal failed: luaFunc not exit");
    Engine failing(rules({rule(1, 0, "a", "A")}), "g_errorStr = ''\nfunction LuaGlossary() error('no way', 0) end\n");
    EXPECT_EQ(failing.logic("a"), "error!调用lua脚本的lua_pcall failed:no way");
}

TEST(TermweaveScript, ErrorGlobalStopsTheRuleLoop)
{
    Engine e(rules({rule(1, 0, "\\w+", "first"), rule(2, 0, "a", "second")}),
             "g_errorStr = ''\n"
             "function LuaGlossary(rule) if rule == 'first' then g_errorStr = 'stop here' end return rule end\n");
    EXPECT_EQ(e.logic("a"), "!stop here");
    // The engine never clears it: the next phrase stops at once as well.
    EXPECT_EQ(e.logic("zzz"), "!stop here");
    EXPECT_EQ(e.engine.getGlobalString("g_errorStr"), "stop here");
}

TEST(TermweaveScript, MissingErrorGlobalOnlyWarns)
{
    Engine e(rules({rule(1, 0, "b", "B"), rule(2, 0, "a", "A")}), "function LuaGlossary(rule) return rule end\n");
    EXPECT_EQ(e.logic("a"), "A");
    EXPECT_EQ(e.count("调用lua脚本的(g_errorStr)failed: not exit\n"), 2u);
}

TEST(TermweaveScript, MalformedPatternReportsOnEveryTry)
{
    Engine e(rules({rule(1, 0, "[abc", "bracket"), rule(2, 0, "(abc", "paren"), rule(3, 0, "abc", "plain")}),
             kTemplateScript);
    const std::string prefix = "术语转换匹配异常: ";
    for (int attempt = 0; attempt < 2; ++attempt) {
        e.capture.messages.clear();
        EXPECT_EQ(e.logic("abc").substr(0, 6), "plain!");
        ASSERT_EQ(e.capture.messages.size(), 2u);
        const std::string& bracket = e.capture.messages[0];
        const std::string& paren = e.capture.messages[1];
        EXPECT_EQ(bracket.substr(0, 5 + prefix.size()), "test|" + prefix);
        EXPECT_EQ(paren.substr(0, 5 + prefix.size()), "test|" + prefix);
        const std::string brack = "\nThe code was error_brack\n";
        EXPECT_EQ(bracket.substr(bracket.size() - brack.size()), brack);
        EXPECT_EQ(paren.find("error_brack"), std::string::npos);
        EXPECT_EQ(paren.back(), '\n');
        EXPECT_EQ(lastError(e.engine), paren.substr(5));
    }
}

// The library's description of a malformed expression quotes the expression, which
// the message shows as a record shows the rule's text.
TEST(TermweaveScript, AMalformedPatternIsQuotedEscaped)
{
    Engine e(rules({rule(1, 0, "[\x1b[2J", "bracket"), rule(2, 0, "abc", "plain")}), kTemplateScript);
    EXPECT_EQ(e.logic("abc").substr(0, 6), "plain!");
    ASSERT_EQ(e.capture.messages.size(), 1u);
    const std::string& message = e.capture.messages[0];
    EXPECT_EQ(message.find('\x1b'), std::string::npos);
    EXPECT_NE(message.find("\\x1B[2J"), std::string::npos);
}

TEST(TermweaveScript, TooComplexMatchIsAMatchingError)
{
    Engine e(rules({rule(1, 0, "(x+x+)+y", "never"), rule(2, 0, "x+", "xs")}), kTemplateScript);
    const std::string phrase(40, 'x');
    std::string result = e.logic(phrase);
    EXPECT_EQ(result.substr(0, 3), "xs!");
    EXPECT_EQ(result.find("!术语转换匹配异常: "), 2u);
}

TEST(TermweaveScript, MatchWorkGrowsWithThePhraseAndThePatternNotWithTheirProduct)
{
    // The long alternative lifts the library's own bound far enough for the first
    // alternative to try every way of reading the a's, 2^18 of them.
    const std::string pattern = "(?:(?:a|a)*c|a*b|" + std::string(400, 'x') + ")";
    Engine e(rules({rule(1, 0, pattern, "slow"), rule(2, 0, "a+b", "ab")}), kTemplateScript);
    std::string result = e.logic(std::string(18, 'a') + "b");
    EXPECT_EQ(result.substr(0, 3), "ab!");
    EXPECT_EQ(result.find("!术语转换匹配异常: "), 2u);
}

TEST(TermweaveScript, DelayActionsGoThroughCategoryOneRules)
{
    Engine e(rules({rule(0, 0, "延时9秒后\\S+", "whole"), rule(1, 0, "延时(\\S+)秒后(\\S+)", "D[$1|$2]"),
                    rule(2, 1, "甲", "[{\"Type\":0,\"SrcValue\":\"A\"},{\"Type\":1,\"SrcValue\":\"c@r\"}]"),
                    rule(3, 1, "乙", "5"), rule(4, 1, "丙", "C"), rule(5, 2, "丁", "D"),
                    rule(6, 1, "戊", "[{\"Type\":\"0\",\"SrcValue\":\"x\"}]"), rule(7, 1, "己", "\"text\""),
                    rule(8, 0, "延时7秒后\\S+", "fallback")}),
             kTemplateScript);
    const std::pair<const char*, const char*> cases[] = {
        {"延时3秒后甲、丙", "D[3|A、C]"},
        {"延时3秒后甲", "D[3|A]"},
        {"延时3秒后丙、、丙", "!延时3秒后丙、、丙 匹配失败"}, // an empty action between separators
        {"延时3秒后乙、丙", "!延时3秒后乙、丙 匹配失败"},     // a bare JSON number gives no text
        {"延时3秒后己", "!延时3秒后己 匹配失败"},             // nor does a bare JSON string
        {"延时3秒后戊", "!延时3秒后戊 匹配失败"},             // "Type" must be the number 0
        {"延时3秒后丁", "!延时3秒后丁 匹配失败"},             // only category 1 converts actions
        {"延时9秒后甲、乙", "whole"},                         // no capture: converted as a whole
        // An action that no rule converts ends only this rule; later rules are still tried.
        {"延时7秒后甲、丁、丙", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(e.logic(c.first), c.second);
    }
}

TEST(TermweaveScript, NestedDelayPhrasesEndInsteadOfRecursingForever)
{
    Engine e(
        rules({rule(1, 0, "延时(\\d+)秒后(\\S+)", "D[$2]"), rule(2, 1, "(\\S+)", "$1"), rule(3, 1, "(\\S+)", "$1")}),
        kTemplateScript);
    EXPECT_EQ(e.logic("延时1秒后延时2秒后开灯"), "!延时1秒后延时2秒后开灯 匹配失败");
    EXPECT_EQ(e.count("术语转换匹配异常: 延时短语嵌套超过16层\n"), 1u);
    // A delay phrase as one of several actions converts normally.
    EXPECT_EQ(e.logic("延时1秒后开灯、关灯"), "D[开灯、关灯]");
}

TEST(TermweaveScript, FailingNestedDelayActionsEndAfterTheirTries)
{
    // Three rules that each read any delay phrase, so every level of nesting above
    // an action that nothing converts is tried three times over.
    const std::string delay = "延时(\\d+)秒后(\\S+)";
    const std::string counting = "actions = 0\n"
                                 "function contextStartPos(v) end\n"
                                 "function contextDelayFunc(v) end\n"
                                 "function contextDelayPosFunc(v) actions = actions + 1 end\n";
    Engine e(rules({rule(1, 1, delay, "$2"), rule(2, 1, delay, "$2"), rule(3, 1, delay, "$2")}),
             counting + kTemplateScript);
    std::string phrase;
    for (int level = 0; level < 8; ++level)
        phrase += "延时1秒后";
    phrase += "跳舞";
    for (bool tokens : {false, true}) {
        SCOPED_TRACE(tokens);
        e.capture.messages.clear();
        EXPECT_EQ(e.run(phrase, tokens), "!" + phrase + " 匹配失败");
        EXPECT_EQ(e.count("术语转换匹配异常: 延时短语的动作转换尝试次数超过上限\n"), 1u);
    }
    // Each action placed for the script was tried at least once; the tries a phrase
    // is granted grow with its rules and its length, where 3^8 were made before.
    EXPECT_LE(std::stoul(e.engine.getGlobalString("actions")), (3 + 1) * (phrase.size() + 1));
}

TEST(TermweaveScript, TokenRoadTellsTheScriptWhereDelayActionsStand)
{
    const std::string calls = "g_errorStr = ''\ncalls = ''\n"
                              "function contextStartPos(v) calls = calls .. 'start:' .. v .. ';' end\n"
                              "function contextDelayPosFunc(v) calls = calls .. 'pos:' .. v .. ';' end\n"
                              "function contextDelayFunc(v) calls = calls .. 'delay:' .. v .. ';' end\n";
    const std::string ruleText = rules({rule(1, 0, "延时(\\S+)秒后(\\S+)", "T[$2]"),
                                        rule(2, 1, "((?:甲)+)", "{\"p\":\"$1\"}"), rule(3, 1, "乙", "not json")});
    Engine e(ruleText, calls + kTemplateScript);
    // First capture of two characters, then actions of 2, 1 and 1 characters.
    EXPECT_EQ(e.token("延时十二秒后甲甲、乙、甲"), "T[甲甲、乙、甲]");
    EXPECT_EQ(e.engine.getGlobalString("calls"), "start:-1;pos:2;pos:3;pos:2;delay:[{\"p\":\"甲甲\"},{\"p\":\"甲\"}];");
    // The logic road makes no context calls.
    e.engine.contextData("contextStartPos", "reset");
    EXPECT_EQ(e.logic("延时十二秒后乙"), "T[not json]");
    EXPECT_EQ(e.engine.getGlobalString("calls"),
              "start:-1;pos:2;pos:3;pos:2;delay:[{\"p\":\"甲甲\"},{\"p\":\"甲\"}];start:reset;");

    // Without the context functions the conversion goes on but reports an error.
    Engine bare(ruleText, kTemplateScript);
    EXPECT_EQ(bare.token("延时1秒后甲"), "T[甲]!调用lua脚本的(contextDelayFunc)failed: luaFunc not exit");
    EXPECT_EQ(bare.count("调用lua脚本的(contextStartPos)failed: luaFunc not exit"), 1u);
    EXPECT_EQ(bare.count("调用lua脚本的(contextDelayPosFunc)failed: luaFunc not exit"), 1u);
}

TEST(TermweaveScript, ContextDataCallsTheNamedFunction)
{
    Engine e("[]",
             "got = ''\n"
             "function contextDataFunc(v) got = v end\n"
             "function broken(v) error('oops ' .. v, 0) end\n");
    EXPECT_TRUE(e.engine.contextData("contextDataFunc", "{\"CutType\":1,\"Pos\":7}"));
    EXPECT_EQ(e.engine.getGlobalString("got"), "{\"CutType\":1,\"Pos\":7}");
    EXPECT_FALSE(e.engine.contextData("broken", "x"));
    EXPECT_EQ(lastError(e.engine), "调用lua脚本的(broken)failed:oops x");
    EXPECT_FALSE(e.engine.contextData("absent", "x"));
    EXPECT_EQ(lastError(e.engine), "调用lua脚本的(absent)failed: luaFunc not exit");
}

TEST(TermweaveScript, GlobalsReadAsText)
{
    Engine e("[]", "s = 'text'\nn = 42\nf = 1.5\nt = {}\nb = true\n");
    EXPECT_EQ(e.engine.getGlobalString("s"), "text");
    EXPECT_EQ(e.engine.getGlobalString("n"), "42");
    EXPECT_EQ(e.engine.getGlobalString("f"), "1.5");
    for (const char* name : {"t", "b", "absent"}) {
        EXPECT_EQ(e.engine.getGlobalString(name), "");
        EXPECT_EQ(e.count(std::string("调用lua脚本的(") + name + ")failed: not exit\n"), 1u);
    }
    EXPECT_EQ(e.engine.GetErrorInfo(), nullptr); // only warnings
}

TEST(TermweaveScript, HostileScriptCannotReachThePanic)
{
    Engine e(rules({rule(1, 0, "a", "A")}),
             "setmetatable(_G, {__index = function(t, k) error('trap ' .. k, 0) end})\n");
    ASSERT_TRUE(e.initialised);
    EXPECT_EQ(e.logic("a"), "error!调用lua脚本的lua_pcall failed:trap LuaGlossary");
    EXPECT_EQ(e.count("调用lua脚本的(g_errorStr)failed: not exit\n"), 1u);
    EXPECT_FALSE(e.engine.contextData("nothing", "v"));
    EXPECT_EQ(lastError(e.engine), "调用lua脚本的(nothing)failed:trap nothing");
    EXPECT_EQ(e.engine.getGlobalString("other"), "");

    Engine thrower(rules({rule(1, 0, "a", "A")}),
                   "g_errorStr = ''\nfunction LuaGlossary() error(setmetatable({}, {__tostring = error})) end\n");
    // Its __tostring raises the object again, so the type names it.
    EXPECT_EQ(thrower.logic("a"), "error!调用lua脚本的lua_pcall failed:table");
}

TEST(TermweaveScript, CjsonIsPublishedToTheScript)
{
    Engine e("[]", "decoded = cjson.decode('{\"a\":[1,2]}').a[2]\nencoded = require('cjson').encode({1})\n");
    ASSERT_TRUE(e.initialised) << lastError(e.engine);
    EXPECT_EQ(e.engine.getGlobalString("encoded"), "[1]");
    EXPECT_EQ(e.engine.getGlobalString("decoded").substr(0, 1), "2");
}
