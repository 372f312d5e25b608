/*
 * Tests QXCompiler::GetTokenList, which takes a request of input texts keyed by file type plus
 * four statement parts and answers one JSON text with a token list for each part. Each check
 * builds a TokenList: it gives a fresh compiler a log sink, makes the one GetTokenList call in its
 * constructor, and later reads the compiler's last error through Error. ExpectAnswers runs tables
 * of cases that must match an exact answer and leave no error. The failure and limit tests instead
 * demand an empty answer plus an exact error record. Requests come from fixture helpers; this file
 * changes only the system text or the project's statement-limit setting.
 */
#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/api/QxInputLimit.h"

#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/qxcompiler/PassFixture.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

// The fixture home with the semantic-check rules, whose glossary knows the
// brackets as operator words: {"k": kind, ..., "pos": position}.
Request BracketRequest()
{
    // Only the system text is replaced; every other input text stays as FixtureRequest gives it.
    Request request = FixtureRequest();
    request[QX_FILE_TYPE_SYSTEM] = pass_fixture::WithOwnGlossary(request[QX_FILE_TYPE_SYSTEM]);
    return request;
}

// The example home with the project's longest statement set to `limit`.
Request HomeWithStatementLimit(const std::string& limit)
{
    Request request = HomeRequest();
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    // The setting must appear with exactly this spelling and value in the example project text, or
    // no replacement happens.
    const std::string setting = R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": 1024)";
    const size_t at = project.find(setting);
    // A missing setting fails the test here instead of silently leaving the limit at 1024.
    EXPECT_NE(at, std::string::npos);
    // Only the value after the key is swapped, and `limit` is inserted verbatim, so callers pass
    // it as JSON number text such as "0" or "100000".
    if (at != std::string::npos)
        project.replace(at, setting.size(), R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": )" + limit);
    return request;
}

// The four statement parts, in the order GetTokenList takes them; an empty string is an absent
// part and is answered as {} in the token list.
struct Parts {
    std::string eventCondition;
    std::string partCondition;
    std::string trueResult;
    std::string falseResult;
};

// One token list on a compiler of its own, with every record it delivered.
struct TokenList {
    // Members are built in declaration order (compiler, log, answer) before this body runs, so the
    // log sink exists when it is registered.
    TokenList(const Request& request, const Parts& parts)
    {
        // The sink is registered before the call so every record GetTokenList produces reaches
        // `log`; NoActionIsWarnedOf and the ceiling test inspect those lines.
        compiler.SetLogout("editor", LogCapture::Collect, &log);
        answer = compiler.GetTokenList(request, parts.eventCondition, parts.partCondition, parts.trueResult,
                                       parts.falseResult);
    }

    // Returns the text of the last error the compiler recorded, or "" when there is none; the
    // success tables compare against "".
    std::string Error() const
    {
        // const_cast lets this const member call GetErr on the compiler; a null result means no
        // error was recorded.
        const QXCompileLogInfo* error = const_cast<QXCompiler&>(compiler).GetErr();
        return error ? error->LogToString() : "";
    }

    QXCompiler compiler;
    LogCapture log;
    std::string answer;
};

// One row of an answer table: `name` labels the row through SCOPED_TRACE, and `answer` is the
// exact JSON expected, compared byte for byte.
struct Case {
    const char* name;
    Parts parts;
    std::string answer;
};

// Every case gets its own TokenList and so its own compiler, so neither an error nor log state
// carries over from one row to the next.
void ExpectAnswers(const Request& request, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList list(request, c.parts);
        EXPECT_EQ(list.answer, c.answer);
        EXPECT_EQ(list.Error(), "");
    }
}

// The example home's token rules make each phrase
// {"TokenType": kind, "Pos": position in the parts, "Words": captures}.
TEST(TokenListTest, GlossaryStatementsOfTheHomeAnswerTheirPhrasesConversions)
{
    // Positions count characters, not bytes, through the parts joined in order. Example: "卧室人感是有人"
    // is 7 characters, so the participating condition starts at Pos 7, and "夜间时段" adds 4, putting
    // the true result at 11. In the second row the operator word sits at 7 and the next condition
    // at 8. The empty participating condition adds nothing, so the true result starts at 14. In
    // the "?" row the "?" takes position 7, which is why the participating condition starts at 8
    // and not 7.
    ExpectAnswers(
        HomeRequest(),
        {
            {"both conditions: positions run on through the parts",
             {"卧室人感是有人", "夜间时段", "打开卧室灯", ""},
             R"j({"eventCondition":{"TokenType":"条件","Pos":0,"Words":["卧室人感","有人"]},)j"
             R"j("partCondition":{"TokenType":"条件","Pos":7,"Words":["夜间"]},)j"
             R"j("trueResult":{"TokenType":"动作","Pos":11,"Words":["卧室灯"]},"falseResult":{}})j"},
            {"operator words make expressions; only the event condition given",
             {"卧室人感是有人或室温高于28", "", "把空调设为制冷同时关闭窗帘", ""},
             R"j({"eventCondition":{"srcValue":"卧室人感是有人或室温高于28","TokenType":"Expression","Pos":0,"Children":[)j"
             R"j({"TokenType":"条件","Pos":0,"Words":["卧室人感","有人"]},{"TokenType":"运算符","Pos":7,"Words":[]},)j"
             R"j({"TokenType":"条件","Pos":8,"Words":["室温","28"]}]},"partCondition":{},)j"
             R"j("trueResult":{"srcValue":"把空调设为制冷同时关闭窗帘","TokenType":"Expression","Pos":14,"Children":[)j"
             R"j({"TokenType":"动作","Pos":14,"Words":["空调","制冷"]},{"TokenType":"运算符","Pos":21,"Words":[]},)j"
             R"j({"TokenType":"动作","Pos":23,"Words":["窗帘"]}]},"falseResult":{}})j"},
            {"a \"?\" written in the one condition given splits it and is a character of it",
             {"卧室人感是有人?夜间时段", "", "打开卧室灯", ""},
             R"j({"eventCondition":{"TokenType":"条件","Pos":0,"Words":["卧室人感","有人"]},)j"
             R"j("partCondition":{"TokenType":"条件","Pos":8,"Words":["夜间"]},)j"
             R"j("trueResult":{"TokenType":"动作","Pos":12,"Words":["卧室灯"]},"falseResult":{}})j"},
            {"only the participating condition",
             {"", "夜间时段", "打开卧室灯", ""},
             R"j({"eventCondition":{},"partCondition":{"TokenType":"条件","Pos":0,"Words":["夜间"]},)j"
             R"j("trueResult":{"TokenType":"动作","Pos":4,"Words":["卧室灯"]},"falseResult":{}})j"},
            {"no condition: the result follows the placeholder",
             {"", "", "关闭窗帘", ""},
             R"j({"eventCondition":{},"partCondition":{},"trueResult":{"TokenType":"动作","Pos":0,"Words":["窗帘"]},)j"
             R"j("falseResult":{}})j"},
            {"no true result",
             {"窗帘是开", "", "", ""},
             R"j({"eventCondition":{"TokenType":"条件","Pos":0,"Words":["窗帘","开"]},"partCondition":{},)j"
             R"j("trueResult":{},"falseResult":{}})j"},
            {"nothing at all",
             {"", "", "", ""},
             R"j({"eventCondition":{},"partCondition":{},"trueResult":{},"falseResult":{}})j"},
        });
}

// Rule-language answers use the keys SrcValue/Pos/TokenType/Children, not the glossary keys.
// Positions again count characters: "室温>=30" is 6, so "空调=1" starts at 6; with all four parts, 6 +
// 7 ("卧室人感==1") gives 13, and 13 + 4 gives 17. In the call row "时段内(79200,86399)" is 3+1+5+1+5+1 =
// 16 characters. The string constant counts its own two quotes, so "\"回家\"" spans 19 to 22 and ")"
// sits at 23.
TEST(TokenListTest, RuleLanguageStatementsAnswerTheirSemanticTokens)
{
    ExpectAnswers(
        HomeRequest(),
        {
            {"empty parts are {} and take no room",
             {"室温>=30", "", "空调=1", ""},
             R"j({"eventCondition":{"SrcValue":"室温>=30","Pos":0,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":">=","Pos":2,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"30","Pos":4,"TokenType":"Const","Children":[]}]},"partCondition":{},)j"
             R"j("trueResult":{"SrcValue":"空调=1","Pos":6,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"空调","Pos":6,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"=","Pos":8,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"1","Pos":9,"TokenType":"Const","Children":[]}]},"falseResult":{}})j"},
            {"all four parts, the separators taken out",
             {"室温>=30", "卧室人感==1", "空调=1", "空调=0"},
             R"j({"eventCondition":{"SrcValue":"室温>=30","Pos":0,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":">=","Pos":2,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"30","Pos":4,"TokenType":"Const","Children":[]}]},)j"
             R"j("partCondition":{"SrcValue":"卧室人感==1","Pos":6,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"卧室人感","Pos":6,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"==","Pos":10,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"1","Pos":12,"TokenType":"Const","Children":[]}]},)j"
             R"j("trueResult":{"SrcValue":"空调=1","Pos":13,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"空调","Pos":13,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"=","Pos":15,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"1","Pos":16,"TokenType":"Const","Children":[]}]},)j"
             R"j("falseResult":{"SrcValue":"空调=0","Pos":17,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"空调","Pos":17,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"=","Pos":19,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"0","Pos":20,"TokenType":"Const","Children":[]}]}})j"},
            {"calls, with the event condition empty",
             {"", "时段内(79200,86399)", "通知(\"回家\")", ""},
             R"j({"eventCondition":{},"partCondition":{"SrcValue":"时段内(79200,86399)","Pos":0,"TokenType":"Expression",)j"
             R"j("Children":[{"SrcValue":"时段内","Pos":0,"TokenType":"Function","Children":[]},)j"
             R"j({"SrcValue":"(","Pos":3,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"79200","Pos":4,"TokenType":"Const","Children":[]},)j"
             R"j({"SrcValue":",","Pos":9,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"86399","Pos":10,"TokenType":"Const","Children":[]},)j"
             R"j({"SrcValue":")","Pos":15,"TokenType":"Operator","Children":[]}]},)j"
             R"j("trueResult":{"SrcValue":"通知(\"回家\")","Pos":16,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"通知","Pos":16,"TokenType":"Function","Children":[]},)j"
             R"j({"SrcValue":"(","Pos":18,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"\"回家\"","Pos":19,"TokenType":"Const","Children":[]},)j"
             R"j({"SrcValue":")","Pos":23,"TokenType":"Operator","Children":[]}]},"falseResult":{}})j"},
        });
}

// Conditions in the rule language beside a result of phrases are read as a compile
// reads them: the conditions as written, counted as given, and the result as phrases
// placed behind them, counted without its blanks. A false result beside them makes
// the statement one of the rule language as a whole, where a phrase is a word of no
// kind.
TEST(TokenListTest, ConditionsInTheRuleLanguageBesidePhrasesAnswerEachInItsNotation)
{
    // Worked counts: "室温 > 28" is 7 characters with its blanks, so the phrase result starts at 7,
    // and "打开 卧室灯" is then read without its blank. In the second row 5 + 7 puts the true result at
    // 12, the operator word at 17 and "关闭窗帘" at 19. In the false-result row the whole true result
    // becomes one "Identifer" token of 5 characters at 5, so the false result starts at 10.
    ExpectAnswers(
        HomeRequest(),
        {
            {"blanks in both",
             {"室温 > 28", "", "打开 卧室灯", ""},
             R"j({"eventCondition":{"SrcValue":"室温 > 28","Pos":0,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":">","Pos":3,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"28","Pos":5,"TokenType":"Const","Children":[]}]},"partCondition":{},)j"
             R"j("trueResult":{"TokenType":"动作","Pos":7,"Words":["卧室灯"]},"falseResult":{}})j"},
            {"both conditions, and phrases joined by an operator word",
             {"室温>28", "卧室人感==1", "打开卧室灯同时关闭窗帘", ""},
             R"j({"eventCondition":{"SrcValue":"室温>28","Pos":0,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":">","Pos":2,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"28","Pos":3,"TokenType":"Const","Children":[]}]},)j"
             R"j("partCondition":{"SrcValue":"卧室人感==1","Pos":5,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"卧室人感","Pos":5,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"==","Pos":9,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"1","Pos":11,"TokenType":"Const","Children":[]}]},)j"
             R"j("trueResult":{"srcValue":"打开卧室灯同时关闭窗帘","TokenType":"Expression","Pos":12,"Children":[)j"
             R"j({"TokenType":"动作","Pos":12,"Words":["卧室灯"]},{"TokenType":"运算符","Pos":17,"Words":[]},)j"
             R"j({"TokenType":"动作","Pos":19,"Words":["窗帘"]}]},"falseResult":{}})j"},
            {"a false result",
             {"室温>28", "", "打开卧室灯", "空调=0"},
             R"j({"eventCondition":{"SrcValue":"室温>28","Pos":0,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":">","Pos":2,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"28","Pos":3,"TokenType":"Const","Children":[]}]},"partCondition":{},)j"
             R"j("trueResult":{"SrcValue":"打开卧室灯","Pos":5,"TokenType":"Identifer","Children":[]},)j"
             R"j("falseResult":{"SrcValue":"空调=0","Pos":10,"TokenType":"Expression","Children":[)j"
             R"j({"SrcValue":"空调","Pos":10,"TokenType":"Variable","Children":[]},)j"
             R"j({"SrcValue":"=","Pos":12,"TokenType":"Operator","Children":[]},)j"
             R"j({"SrcValue":"0","Pos":13,"TokenType":"Const","Children":[]}]}})j"},
        });
}

// A full-width blank in a part is a blank: a glossary answer counts without it, a
// rule-language answer counts it as the one character of a blank.
TEST(TokenListTest, AFullWidthBlankIsABlank)
{
    // '%' marks each place where a blank goes; the loop below fills it first with a plain blank
    // and then with the full-width one, and the two answers must be equal.
    const Parts cases[] = {
        {"卧室人感是有人%且夜间时段", "", "打开%卧室灯", ""},
        {"室温%>%28", "卧室人感==1", "空调%=%制冷", "空调=关"},
    };
    for (const Parts& parts : cases) {
        SCOPED_TRACE(parts.eventCondition);
        // Replaces every '%' in a copy of the text; each search restarts from the front, which
        // ends because neither blank contains '%'.
        const auto with = [](std::string text, const char* blank) {
            for (size_t at; (at = text.find('%')) != std::string::npos;)
                text.replace(at, 1, blank);
            return text;
        };
        // Builds a fresh TokenList for every call, so the two answers come from separate
        // compilers.
        const auto answer = [&](const char* blank) {
            return TokenList(HomeRequest(),
                             {with(parts.eventCondition, blank), with(parts.partCondition, blank),
                              with(parts.trueResult, blank), with(parts.falseResult, blank)})
                .answer;
        };
        // Without this check, two failing calls that both answer "" would make the equality below
        // pass.
        EXPECT_NE(answer(" "), "");
        EXPECT_EQ(answer("\xE3\x80\x80"), answer(" "));
    }
}

// Brackets belong to the expression they enclose: its text, its first position
// and its pieces; a phrase the script made no JSON of adds nothing.
TEST(TokenListTest, BracketsAndUnreadableConversionsInGlossaryAnswers)
{
    // Answers here carry the keys the own glossary gives its tokens, while brackets are folded
    // into an Expression wrapper. In the first row "(客厅灯开着或窗帘大于3)" is 1 + 5 + 1 + 4 + 1 = 12
    // characters before ")", so ")" is at 12 and the result starts at 13. In the last row the
    // unconvertible result leaves no "trueResult" key at all, not even {}.
    ExpectAnswers(
        BracketRequest(),
        {
            {"an expression in brackets",
             {"(客厅灯开着或窗帘大于3)", "", "打开走廊灯", ""},
             R"j({"eventCondition":{"srcValue":"(客厅灯开着或窗帘大于3)","TokenType":"Expression","Pos":0,"Children":[)j"
             R"j({"k":"(","pos":0},{"k":"cond","v":"客厅灯","pos":1,"cut":-1},{"k":"op","v":"或","pos":6},)j"
             R"j({"k":"cond","v":"窗帘","pos":7},{"k":")","pos":12}]},"partCondition":{},)j"
             R"j("trueResult":{"k":"act","v":"走廊灯","pos":13,"cut":-1},"falseResult":{}})j"},
            {"one phrase in brackets is wrapped",
             {"(客厅灯开着)", "", "打开走廊灯", ""},
             R"j({"eventCondition":{"srcValue":"(客厅灯开着)","TokenType":"Expression","Pos":0,"Children":[)j"
             R"j({"k":"(","pos":0},{"k":"cond","v":"客厅灯","pos":1,"cut":-1},{"k":")","pos":6}]},"partCondition":{},)j"
             R"j("trueResult":{"k":"act","v":"走廊灯","pos":7,"cut":-1},"falseResult":{}})j"},
            {"a conversion that is no JSON",
             {"客厅灯开着", "", "原样abc", ""},
             R"j({"eventCondition":{"k":"cond","v":"客厅灯","pos":0,"cut":-1},"partCondition":{},"falseResult":{}})j"},
        });
}

// Every failure answers the empty text and leaves its reason as the last error.
TEST(TokenListTest, FailuresAnswerNothingAndKeepTheirReason)
{
    // A system text of "{}" lacks the QxInfo field, which the first case expects as a parse error
    // 103.
    Request brokenSystem = HomeRequest();
    brokenSystem[QX_FILE_TYPE_SYSTEM] = "{}";
    // Builds the expected record for a statement failure: statement number and line stay -1, and
    // only the module, the position and the code with its details vary.
    const auto record = [](const char* module, int pos, const std::string& rest) {
        return std::string("语句编号:-1;模块名:") + module + ";行号:-1;位置:" + std::to_string(pos) +
            ";日志等级:Error;错误码:" + rest;
    };
    const std::string unexpected = ";附近出现语法错误";
    // Each row pairs a request and parts with the exact last error; the loop below also requires
    // an empty answer for every row.
    const struct {
        const char* name;
        Request request;
        Parts parts;
        std::string error;
    } cases[] = {
        {"the system text does not load",
         brokenSystem,
         {"窗帘是开", "", "关闭窗帘", ""},
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:103;json字段名称:QxInfo;"
         "json解析错误"},
        {"a phrase that no token rule matches",
         HomeRequest(),
         {"窗帘是开", "", "窗帘飞走", ""},
         "语句编号:-1;模块名:QXESenseCheck;行号:-1;位置:4;日志等级:Error;错误码:104;窗帘飞走:匹配失败;"
         "术语库报错"},
        {"a rule-language statement the lower compiler refuses",
         HomeRequest(),
         {"湿度>3", "", "空调=1", ""},
         "语句编号:-1;模块名:QXECompiler;行号:-1;位置:0;日志等级:Error;错误码:4100;tokenValue:湿度;"
         "未声明的标识符"},
        // Refused before either road: the glossary would answer the phrase cut at the
        // zero, and the rule language would blame its own table text.
        {"a zero byte in a phrase",
         HomeRequest(),
         {"窗帘是开", "", std::string("关闭\0窗帘", 13), ""},
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;名称:真结果;零字节偏移:6;"
         "数据内容错误"},
        {"a zero byte in a rule-language part",
         HomeRequest(),
         {"室温>=30", "", "空调=1", std::string("空调=0\0", 9)},
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;名称:假结果;零字节偏移:8;"
         "数据内容错误"},
        // A byte that is no UTF-8 would reach the answer as U+FFFD, another text than given.
        {"a byte that is no UTF-8 in a phrase",
         HomeRequest(),
         {"窗帘是开", "", "关闭\xFF窗帘", ""},
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;名称:真结果;"
         "非UTF-8字节偏移:6;数据内容错误"},
        {"a cut sequence at the end of a rule-language part",
         HomeRequest(),
         {"室温>=30", "", "空调=1", "空调=0\xE6\xB8"},
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;名称:假结果;"
         "非UTF-8字节偏移:8;数据内容错误"},
        // The glossary has no words for the actions otherwise.
        {"a false result, which a glossary statement cannot have",
         HomeRequest(),
         {"窗帘是开", "", "关闭窗帘", "打开窗帘"},
         "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:130;名称:假结果;术语语句不能有假结果"},
        // An editor asks for the token list of a statement as it is typed: where the
        // statement breaks, the record names the user's own text, never what the
        // compiler put between the parts, at its place as the answer counts places
        // (glossary parts without their blanks, rule-language parts as given).
        {"two words without an operator",
         HomeRequest(),
         {"客厅 灯", "", "空调=制冷", ""},
         record("QXECompiler", 3, "3801;tokenValue:灯" + unexpected)},
        {"an assignment without its value",
         HomeRequest(),
         {"室温>28", "", "空调=", ""},
         record("QXECompiler", 7, "3801;tokenValue:=" + unexpected)},
        {"a comparison without its right side",
         HomeRequest(),
         {"室温>28", "卧室人感==", "空调=制冷", ""},
         record("QXECompiler", 9, "3801;tokenValue:==" + unexpected)},
        {"the false result without its value",
         HomeRequest(),
         {"室温>28", "", "空调=制冷", "空调="},
         record("QXECompiler", 12, "3801;tokenValue:=" + unexpected)},
        {"an operator word without its phrase",
         HomeRequest(),
         {"室温高于28且", "", "打开卧室灯", ""},
         record("QXEParser", 6, "300;tokenValue:且;语法错误")},
        {"blanks and a full-width blank out of the count",
         HomeRequest(),
         {"室温 高于28　且", "", "打开卧室灯", ""},
         record("QXEParser", 6, "300;tokenValue:且;语法错误")},
        {"an action word without its action",
         HomeRequest(),
         {"室温高于28", "夜间时段", "打开卧室灯同时", ""},
         record("QXEParser", 15, "300;tokenValue:同时;语法错误")},
        {"no condition",
         HomeRequest(),
         {"", "", "打开卧室灯同时", ""},
         record("QXEParser", 5, "300;tokenValue:同时;语法错误")},
        {"an open bracket",
         BracketRequest(),
         {"(客厅灯开着", "", "打开走廊灯", ""},
         record("QXEParser", 1, "300;tokenValue:客厅灯开着;语法错误")},
        // A phrase half typed is placed where it stands, in glossary parts and beside
        // conditions in the rule language alike.
        {"a phrase half typed",
         HomeRequest(),
         {"室温高于", "", "打开卧室灯", ""},
         record("QXESenseCheck", 0, "104;室温高于:匹配失败;术语库报错")},
        {"a phrase half typed behind another",
         HomeRequest(),
         {"室温高于28", "卧室人感是", "打开卧室灯", ""},
         record("QXESenseCheck", 6, "104;卧室人感是:匹配失败;术语库报错")},
        {"a phrase no token rule matches beside a rule-language condition",
         HomeRequest(),
         {"卧室灯 != 1", "", "室温很高", ""},
         record("QXESenseCheck", 8, "104;室温很高:匹配失败;术语库报错")},
        {"a mark the statement cannot read",
         HomeRequest(),
         {"室温高于28", "夜间时段", "打开卧室灯@x", ""},
         record("QXEParser", 15, "131;未读内容:@x;结果之后有未读的内容")},
    };
    // Every row must answer the empty text and leave exactly its own error record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList list(c.request, c.parts);
        EXPECT_EQ(list.answer, "");
        EXPECT_EQ(list.Error(), c.error);
    }
}

// An empty part of a rule-language statement stands as "1", an action that changes
// nothing; the token list warns of no action, the user's own ones included.
TEST(TokenListTest, NoActionIsWarnedOf)
{
    // Rows: an empty true result, a missing false result, and results that change nothing ("空调==1"
    // is a comparison, "120" a bare constant); none may cause a warning.
    const Parts cases[] = {
        {"室温>=30", "", "", ""},
        {"室温>=30", "卧室人感==1", "空调=1", ""},
        {"室温>=30", "卧室人感==1", "空调==1", "120"},
    };
    for (const Parts& parts : cases) {
        // The trace shows both results, since those are what differ from row to row.
        SCOPED_TRACE(parts.trueResult + ":" + parts.falseResult);
        TokenList list(HomeRequest(), parts);
        EXPECT_NE(list.answer, "");
        // Any captured line at Warning level fails the row, and the offending line is printed with
        // it.
        for (const std::string& line : list.log.lines)
            EXPECT_EQ(line.find(";日志等级:Warning;"), std::string::npos) << line;
    }
}

// A part longer than the project's longest statement is refused before it is cut
// into tokens, on either road; each part counts alone, in bytes.
TEST(TokenListTest, APartLongerThanTheLongestStatementIsRefused)
{
    // Worked sizes in UTF-8: "窗帘是开" is 4 characters of 3 bytes, 12 bytes in all, so limit 12
    // answers and 11 refuses. "室温>=30" is 6 + 4 = 10 bytes, so limit 9 refuses the event
    // condition. "室温>3" is only 8 bytes, so the 10-byte "空调=100" is the part named. Limit "0"
    // answers, so zero sets no project limit.
    const std::string refused = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:5001;"
                                "QX_CONFIG_MAX_LOGIC_SEG_BYTES:";
    const struct {
        const char* limit;
        Parts parts;
        std::string error; // empty: answered
    } cases[] = {
        {"12", {"窗帘是开", "", "关闭窗帘", ""}, ""},
        {"11", {"窗帘是开", "", "关闭窗帘", ""}, refused + "11;名称:事件条件;字节数:12;超出配置限制最长语句长度"},
        {"11", {"", "窗帘是开", "关闭", ""}, refused + "11;名称:参与条件;字节数:12;超出配置限制最长语句长度"},
        {"10", {"室温>=30", "", "空调=1", "空调=0"}, ""},
        {"9", {"室温>=30", "", "空调=1", "空调=0"}, refused + "9;名称:事件条件;字节数:10;超出配置限制最长语句长度"},
        {"9", {"室温>3", "", "空调=1", "空调=100"}, refused + "9;名称:假结果;字节数:10;超出配置限制最长语句长度"},
        {"0", {"室温>=30", "", "空调=1", "空调=0"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.parts.eventCondition + c.parts.partCondition);
        // The answer is empty exactly when an error is expected, and the answer is printed when
        // that fails.
        TokenList list(HomeWithStatementLimit(c.limit), c.parts);
        EXPECT_EQ(list.Error(), c.error);
        EXPECT_EQ(list.answer.empty(), !c.error.empty()) << list.answer;
    }
}

// Cutting a part into tokens costs many times its size (a 15 MB part took 1.25 GB):
// whatever the project allows, none at all included, a part above the ceiling is
// refused before the statement is read. A project limit within the ceiling is the
// one that names itself.
TEST(TokenListTest, APartAboveTheCeilingIsRefusedWhateverTheProjectAllows)
{
    // Records from the ceiling check name the ceiling itself rather than the project setting. The
    // one row where the project limit is smaller names QX_CONFIG_MAX_LOGIC_SEG_BYTES instead.
    const std::string refused = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:5001;";
    const std::string ceiling =
        ";最长语句部分字节数:" + std::to_string(kMaxStatementPartBytes) + ";超出配置限制最长语句长度";
    const std::string above(kMaxStatementPartBytes + 1, 'a');
    // 15 × 1024 × 1024 = 15728640, the byte count the rows below expect.
    const std::string fifteenMegabytes(15u * 1024u * 1024u, 'a');
    const std::string aboveBytes = std::to_string(above.size());
    const struct {
        const char* limit; // null: a project without settings, which sets no limit
        Parts parts;
        std::string error;
    } cases[] = {
        {"0", {above, "", "", ""}, refused + "名称:事件条件;字节数:" + aboveBytes + ceiling},
        {"0", {"窗帘是开", "", "关闭窗帘", fifteenMegabytes}, refused + "名称:假结果;字节数:15728640" + ceiling},
        {nullptr, {"", fifteenMegabytes, "", ""}, refused + "名称:参与条件;字节数:15728640" + ceiling},
        {"100000", {"", "", above, ""}, refused + "名称:真结果;字节数:" + aboveBytes + ceiling},
        {"1024",
         {"", above, "", ""},
         refused + "QX_CONFIG_MAX_LOGIC_SEG_BYTES:1024;名称:参与条件;字节数:" + aboveBytes +
             ";超出配置限制最长语句长度"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit ? c.limit : "no settings");
        // The row without settings still starts from the example home, then empties the project
        // text completely.
        Request request = HomeWithStatementLimit(c.limit ? c.limit : "0");
        if (!c.limit)
            request[QX_FILE_TYPE_PROJECT] = "";
        TokenList list(request, c.parts);
        EXPECT_EQ(list.answer, "");
        EXPECT_EQ(list.Error(), c.error);
        // No captured line may show the lexer starting, which proves each part was refused before
        // it was cut into tokens.
        EXPECT_TRUE(std::none_of(list.log.lines.begin(), list.log.lines.end(), [](const std::string& line) {
            return line.find("开始词法分析") != std::string::npos;
        }));
    }
    // A part at the ceiling is read.
    TokenList list(HomeWithStatementLimit("0"), {"窗帘是开", "", std::string(kMaxStatementPartBytes, 'a'), ""});
    // Only the size refusal is ruled out here; the part of 'a's may still fail for other reasons.
    EXPECT_EQ(list.Error().find("错误码:5001;"), std::string::npos) << list.Error();
}

} // namespace
