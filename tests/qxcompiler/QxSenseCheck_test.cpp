/*
 * Tests the pass that turns parsed glossary statements into rule-language text. Statements lexes
 * and parses each text the way the pipeline does, giving one tree per text, and frees the trees
 * and token lists when it is destroyed. Each test hands those trees and lists to QxSenseCheck,
 * rebuilds text from the trees with the in-order visitor, and compares that text and the captured
 * log lines with expected values. Analyze may append trees for further statements that a
 * conversion asks for. AnalyzeTokenList is driven through TokenRoad, whose statement CreateLogic
 * composes from separate parts.
 */
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxParser.h"
#include "qxcompiler/passes/QxSenseCheck.h"
#include "termweave/GlossaryCover.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/qxcompiler/PassFixture.h"

using namespace QuixaLanugage;
using namespace pass_fixture;

namespace {

using Lists = std::vector<std::vector<CToken*>>;

// Statements lexed and parsed as the pipeline does, one tree each.
struct Statements {
    // Every text gets a new CLogicInfo with the same row and logic number, so each line the pass
    // logs carries row 7 and statement 3, which is what CheckErrorLine builds.
    Statements(QXLanguageData& data, const std::vector<std::string>& texts, int row = 7, int logicNo = 3)
    {
        for (const std::string& text : texts) {
            CLogicInfo logic(row, text, "", "", LOGIC_GLOSSARY);
            // The parser is handed tokens.back(), the list the lexer has just added for this text.
            QxLexer(&data).Analyze(logicNo, &logic, tokens, blanks);
            // A text that fails to parse adds no tree, so trees can end up shorter than texts; the
            // tests assert the two sizes match before running the pass.
            if (CSyntaxTreeNode* tree = QxParser(&data).Analyze(tokens.back()))
                trees.push_back(tree);
        }
    }
    // Frees everything in the three vectors, including trees and tokens that the pass appended
    // after construction.
    ~Statements()
    {
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
        CToken::ReleaseTokens(tokens);
        CToken::ReleaseTokens(blanks);
    }

    // The rule-language text rebuilt from each tree.
    std::vector<std::string> Texts()
    {
        // Each tree, appended ones included, gives one string, so a conversion that requests a
        // further statement adds an entry. The node vector is scratch space for the visitor and is
        // then discarded.
        std::vector<std::string> texts;
        for (CSyntaxTreeNode* tree : trees) {
            std::vector<CSyntaxTreeNode*> nodes;
            texts.emplace_back();
            CSyntaxTreeVistor().InOrderStr(tree, nodes, texts.back());
        }
        return texts;
    }

    // One root per parsed text, followed by any roots that Analyze appends.
    std::vector<CSyntaxTreeNode*> trees;
    Lists tokens;
    Lists blanks;
};

// Builds the exact Error line the pass logs for the fixture statement: statement 3, row 7, the
// given position and code, one key:value pair, and then the code's standard text from
// CCommonMethod::errorString.
std::string CheckErrorLine(int pos, int code, const std::string& key, const std::string& value)
{
    return "语句编号:3;模块名:QXESenseCheck;行号:7;位置:" + std::to_string(pos) +
        ";日志等级:Error;错误码:" + std::to_string(code) + ";" + key + ":" + value + ";" +
        CCommonMethod::errorString(code);
}

// Both entry points log this line for an empty tree list; statement, row and position are all -1
// and the code is 6000.
const char kNullTreesLine[] = "语句编号:-1;模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Error;错误码:6000;"
                              "原因:Analyze node is null ;其它错误";

TEST(QxSenseCheckTests, ConvertsEveryPhraseIntoRuleLanguage)
{
    // Each case lists the statements passed in one call and the text expected from every tree
    // afterwards, in tree order, appended trees included.
    const struct {
        std::vector<std::string> statements;
        std::vector<std::string> texts;
    } cases[] = {
        {{"灯开着@打开灯!"}, {"灯==1@灯=1"}},
        // The first "且" splits event and participating condition.
        {{"温度大于30且门开着@打开灯 同时 关闭窗!"}, {"温度>30?门==1@灯=1;窗=0"}},
        {{"门开着 且 窗开着 且 灯开着@打开灯!"}, {"门==1?窗==1&&灯==1@灯=1"}},
        {{"(门开着 或 窗开着)且 灯开着@打开灯!"}, {"(门==1||窗==1)?灯==1@灯=1"}},
        {{"门开着@延时5秒后打开灯、关闭窗!"}, {"门==1@Delay(5,灯=1;窗=0)"}},
        {{"门开着@通知(门，窗)!"}, {"门==1@Notify(门,窗)"}},
        // The script learns the side and the position of each phrase.
        {{"提醒门@打开灯 同时 提醒窗!"}, {"Note(门,0,0)@灯=1;Note(窗,1,11)"}},
        // A conversion may ask for further statements, each once, in the order of their texts.
        {{"门开着@执行场景回家!"}, {"门==1@RunScene(回家)", "SceneDone(回家)@Note(回家)"}},
        {{"门开着@执行场景离家 同时 执行场景回家 同时 执行场景离家!"},
         {"门==1@RunScene(离家);RunScene(回家);RunScene(离家)", "SceneDone(回家)@Note(回家)",
          "SceneDone(离家)@Note(离家)"}},
        {{R"(门开着@原样[{"Type":0,"SrcValue":"x"},{"Type":1,"SrcValue":"a＠b"},{"Type":2,"SrcValue":"c＠d"}]!)"},
         {"门==1@x", "a@b"}},
        {{"门开着@原样[{\"Type\":1,\"SrcValue\":\"＠r\"}]!"}, {"门==1@[{\"Type\":1,\"SrcValue\":\"@r\"}]", "@r"}},
        // A text that is no list of items stays as it is.
        {{"门开着@原样12!"}, {"门==1@12"}},
        {{"门开着@原样[]!"}, {"门==1@[]"}},
        {{"门开着@原样[{\"Type\":0!"}, {"门==1@[{\"Type\":0"}},
        // Several statements in one call: one split for all, requests behind their own tree.
        {{"门开着且窗开着@执行场景回家!", "灯开着且门开着@打开灯!"},
         {"门==1?窗==1@RunScene(回家)", "SceneDone(回家)@Note(回家)", "灯==1&&门==1@灯=1"}},
    };
    // A fresh CheckData for each case keeps log lines and error state from carrying over to the
    // next case.
    for (const auto& c : cases) {
        CheckData check;
        ASSERT_TRUE(check.loaded);
        Statements statements(check.data, c.statements);
        ASSERT_EQ(statements.trees.size(), c.statements.size()) << c.statements[0];
        QxSenseCheck(&check.data).Analyze(statements.trees, statements.tokens, statements.blanks);
        EXPECT_EQ(statements.Texts(), c.texts) << c.statements[0];
        // gtest streams the extra message only when the expectation fails, so lines[0] is read
        // only when the list is non-empty.
        EXPECT_TRUE(check.log.lines.empty()) << c.statements[0] << "\n" << check.log.lines[0];
    }
}

TEST(QxSenseCheckTests, MarksTheSideOfEveryNode)
{
    CheckData check;
    Statements statements(check.data, {"门开着 且 窗开着@执行场景回家!"});
    QxSenseCheck(&check.data).Analyze(statements.trees, statements.tokens, statements.blanks);
    ASSERT_EQ(statements.trees.size(), 2u);
    std::vector<CSyntaxTreeNode*> nodes;
    CSyntaxTreeVistor().InOrder(statements.trees[0], nodes);
    std::string sides;
    for (CSyntaxTreeNode* node : nodes)
        sides += node->GetToken()->GetTokenValue() + ":" + std::to_string(node->GetCutType()) + " ";
    // In "门开着 且 窗开着@执行场景回家" the first "且" becomes a "?" mark on the condition side (cut 0). The
    // "@" root stays at -1, and the scene phrase sits on the result side (cut 1).
    EXPECT_EQ(sides, "门开着:0 ?:0 窗开着:0 @:-1 执行场景回家:1 ");
    EXPECT_EQ(nodes[1]->GetToken()->GetTokenType(), TOKEN_TYPE_MARK);

    // The appended tree has an unset root and children cut as condition and result. Its result
    // child keeps the original phrase and the phrase's position in the source text: 门0 开1 着2
    // space3 且4 space5 窗6 开7 着8 @9 gives 执 at 10.
    CSyntaxTreeNode* added = statements.trees[1];
    EXPECT_EQ(added->GetCutType(), CUT_UNSET);
    ASSERT_EQ(added->GetChilds().size(), 2u);
    EXPECT_EQ(added->GetChilds()[0]->GetCutType(), CUT_CONDITION);
    EXPECT_EQ(added->GetChilds()[1]->GetCutType(), CUT_RESULT);
    EXPECT_EQ(added->GetChilds()[1]->GetToken()->GetTokenValue(), "执行场景回家");
    EXPECT_EQ(added->GetChilds()[1]->GetToken()->GetPos(), 10);
}

TEST(QxSenseCheckTests, ReportsWhatCannotBeConverted)
{
    // A request item without "＠", placed after a good item, shows that a failure further along is
    // logged at its own position.
    const std::string lateBad = R"(原样[{"Type":1,"SrcValue":"z"}])";
    const struct {
        std::string statement;
        std::vector<std::string> lines;
        std::vector<std::string> texts;
    } cases[] = {
        // Nodes converted before the failure keep their texts; no later node is converted.
        {"打开灯@跳舞 同时 执行场景回家!", {CheckErrorLine(-1, 104, "跳舞", "匹配失败")}, {"灯=1"}},
        {"报错门@打开灯!", {CheckErrorLine(-1, 104, "报错门", "不能转换：门")}, {""}},
        // A further statement must split into condition and result at one "@".
        {R"(门开着@原样[{"Type":1,"SrcValue":"c"}]!)",
         {CheckErrorLine(4, 105, "c", "语句不能被@切割成2个元素")},
         {R"(门==1@[{"Type":1,"SrcValue":"c"}])"}},
        {R"(门开着@原样[{"Type":1,"SrcValue":"a＠b＠c"}]!)",
         {CheckErrorLine(4, 105, "a@b@c", "语句不能被@切割成2个元素")},
         {R"(门==1@[{"Type":1,"SrcValue":"a@b@c"}])"}},
        {R"(门开着@原样[{"Type":1,"SrcValue":"a＠b"}] 同时 )" + lateBad + "!",
         {CheckErrorLine(39, 105, "z", "语句不能被@切割成2个元素")},
         {R"(门==1@[{"Type":1,"SrcValue":"a@b"}];[{"Type":1,"SrcValue":"z"}])", "a@b"}},
        // A request item needs a "Type" and a text "SrcValue".
        {R"(门开着@原样[{"SrcValue":"x"}]!)",
         {CheckErrorLine(-1, 104, R"(原样[{"SrcValue":"x"}])", "转换请求项缺少\"Type\"")},
         {R"(门==1@[{"SrcValue":"x"}])"}},
        {R"(门开着@原样[{"Type":1}]!)",
         {CheckErrorLine(-1, 104, R"(原样[{"Type":1}])", "转换请求项缺少\"SrcValue\"")},
         {R"(门==1@[{"Type":1}])"}},
        {R"(门开着@原样[{"Type":0,"SrcValue":5}]!)",
         {CheckErrorLine(-1, 104, R"(原样[{"Type":0,"SrcValue":5}])", "转换请求项的\"SrcValue\"不是字符串")},
         {R"(门==1@[{"Type":0,"SrcValue":5}])"}},
        {R"(门开着@原样{"Type":0,"SrcValue":"x"}!)",
         {CheckErrorLine(-1, 104, R"(原样{"Type":0,"SrcValue":"x"})", "转换请求项缺少\"Type\"")},
         {R"(门==1@{"Type":0,"SrcValue":"x"})"}},
    };
    // Every case must leave exactly one tree and an error flag. An item that fails to split adds
    // no tree, while a good item before it (a@b) still adds one.
    for (const auto& c : cases) {
        CheckData check;
        Statements statements(check.data, {c.statement});
        ASSERT_EQ(statements.trees.size(), 1u) << c.statement;
        QxSenseCheck(&check.data).Analyze(statements.trees, statements.tokens, statements.blanks);
        EXPECT_EQ(check.log.lines, c.lines) << c.statement;
        EXPECT_EQ(statements.Texts(), c.texts) << c.statement;
        EXPECT_TRUE(check.data.HasErr());
    }
}

TEST(QxSenseCheckTests, ListsTheConvertedStatementsAtDebugLevel)
{
    CheckData debug(0);
    Statements statements(debug.data, {"门开着@执行场景回家!"});
    // Lines logged by lexing and parsing are cleared, so only the pass's own lines are compared.
    debug.log.lines.clear();
    QxSenseCheck(&debug.data).Analyze(statements.trees, statements.tokens, statements.blanks);
    const std::string head = "模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;";
    // The pass writes a heading line with statement -1, then one Debug line per converted tree.
    // The appended SceneDone statement carries number 3 as well.
    EXPECT_EQ(debug.log.lines,
              (std::vector<std::string>{"语句编号:-1;" + head + "代码语义分析：",
                                        "语句编号:3;" + head + "门==1@RunScene(回家)",
                                        "语句编号:3;" + head + "SceneDone(回家)@Note(回家)"}));
}

// Statements pieced together from what the passes react to: every one ends in trees
// or in an Error record, never in a crash or a silent failure.
TEST(QxSenseCheckTests, AnyStatementEndsInTreesOrAnError)
{
    // Fragments taken from the operators, separators, quoting characters and phrases used by the
    // other tests; each round joins 1 to 12 of them at random.
    const std::vector<std::string> pieces = {"@",
                                             "?",
                                             "!",
                                             "(",
                                             ")",
                                             "且",
                                             "或",
                                             "同时",
                                             "，",
                                             "\"",
                                             " ",
                                             "\\",
                                             "门开着",
                                             "打开灯",
                                             "执行场景回家",
                                             "跳舞",
                                             "延时5秒后打开灯、关闭窗",
                                             "原样[{\"Type\":1,\"SrcValue\":\"a＠b\"}]"};
    // The fixed seed 21 gives the same 300 statements on every run, so any failure repeats.
    std::mt19937 random(21);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int round = 0; round < 300; ++round) {
        std::string statement;
        for (int n = length(random); n > 0; --n)
            statement += pieces[piece(random)];
        CheckData check;
        Statements statements(check.data, {statement});
        // A statement that lexed to no tokens is skipped.
        if (statements.tokens[0].empty())
            continue;
        // The pass runs only when parsing produced a tree. Either way, the statement must end with
        // an error recorded or with trees present.
        if (!statements.trees.empty())
            QxSenseCheck(&check.data).Analyze(statements.trees, statements.tokens, statements.blanks);
        EXPECT_TRUE(check.data.HasErr() || !statements.trees.empty()) << statement;
    }
}

TEST(QxSenseCheckTests, AnEmptyTreeListIsRefusedOnBothRoads)
{
    CheckData check;
    std::vector<CSyntaxTreeNode*> none;
    Lists tokens;
    Lists blanks;
    // Each entry point logs the null-node line once and adds no tree to the empty list.
    QxSenseCheck(&check.data).Analyze(none, tokens, blanks);
    QxSenseCheck(&check.data).AnalyzeTokenList(none, tokens, blanks);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(check.log.lines, std::vector<std::string>(2, kNullTreesLine));
}

// The statement the token list composes from its four parts, checked on the token road.
struct TokenRoad {
    // CreateLogic composes event, participating condition and result into a statement stored under
    // number 1, which is then lexed and parsed like any other text.
    TokenRoad(const std::string& event, const std::string& part, const std::string& result)
    {
        check.data.CreateLogic(event, part, result, "");
        statements = std::make_unique<Statements>(check.data,
                                                  std::vector<std::string>{check.data.GetLogics().at(1)->GetLogic()});
    }

    // "value:position:basic value" of every token in order, brackets around their node.
    std::string Dump()
    {
        // Runs the token-list entry point, then records each token's value, position and the basic
        // value the pass set. A token the pass did not convert shows an empty basic value.
        QxSenseCheck(&check.data).AnalyzeTokenList(statements->trees, statements->tokens, statements->blanks);
        std::vector<CSyntaxTreeNode*> nodes;
        CSyntaxTreeVistor().InOrder(statements->trees.at(0), nodes);
        std::string out;
        auto write = [&](const CToken* token) {
            out += token->GetTokenValue() + ":" + std::to_string(token->GetPos()) + ":" + token->GetBasicValue() + " ";
        };
        for (CSyntaxTreeNode* node : nodes) {
            const std::vector<CSyntaxTreeNode*>& brackets = node->GetBrackets();
            // A node's brackets are split at the midpoint: the first half is written before its
            // own token and the rest after it, so "(窗开着)" gives "(", then 窗开着, then ")".
            const size_t half = brackets.size() / 2;
            for (size_t i = 0; i < half; ++i)
                write(brackets[i]->GetToken());
            write(node->GetToken());
            for (size_t i = half; i < brackets.size(); ++i)
                write(brackets[i]->GetToken());
            // The token road never sets a cut type on any node.
            EXPECT_EQ(node->GetCutType(), CUT_UNSET);
        }
        return out;
    }

    CheckData check;
    std::unique_ptr<Statements> statements;
};

TEST(QxSenseCheckTests, TokenRoadCountsPositionsWithinTheGivenParts)
{
    // Phrase positions count as if the parts were joined with no separators: 门开着 takes 0–2, so 窗开着
    // starts at 3 and 打开灯 at 6. The "?" and "@" joints keep their places in the composed text
    // "门开着?窗开着@打开灯": "?" at 3 and "@" at 7. In the third case "@" is at 11, right after the
    // 11-character placeholder.
    const struct {
        std::string event, part, result;
        std::string dump;
    } cases[] = {
        {"门开着", "窗开着", "打开灯",
         R"~(门开着:0:{"k":"cond","v":"门","pos":0,"cut":-1} ?:3:? 窗开着:3:{"k":"cond","v":"窗","pos":3,"cut":-1} )~"
         R"~(@:7:@ 打开灯:6:{"k":"act","v":"灯","pos":6,"cut":-1} )~"},
        {"", "窗开着", "打开灯 同时 关闭窗",
         R"~(窗开着:0:{"k":"cond","v":"窗","pos":0,"cut":-1} @:3:@ 打开灯:3:{"k":"act","v":"灯","pos":3,"cut":-1} )~"
         R"~(同时:6:{"k":"op","v":"同时","pos":6} 关闭窗:8:{"k":"act","v":"窗","pos":8} )~"},
        // Without conditions the placeholder goes too, and is never converted.
        {"", "", "打开灯", R"~(zkToken1997:0: @:11:@ 打开灯:0:{"k":"act","v":"灯","pos":0,"cut":-1} )~"},
        // "且" stays an operator here.
        {"门开着且窗开着", "", "打开灯",
         R"~(门开着:0:{"k":"cond","v":"门","pos":0,"cut":-1} 且:3:{"k":"op","v":"且","pos":3} )~"
         R"~(窗开着:4:{"k":"cond","v":"窗","pos":4,"cut":-1} @:7:@ 打开灯:7:{"k":"act","v":"灯","pos":7,"cut":-1} )~"},
        {"门开着", "(窗开着)", "通知(门)",
         R"~(门开着:0:{"k":"cond","v":"门","pos":0,"cut":-1} ?:3:? (:3:{"k":"(","pos":3} )~"
         R"~(窗开着:4:{"k":"cond","v":"窗","pos":4,"cut":-1} ):7:{"k":")","pos":7} @:9:@ )~"
         R"~(门:11:{"k":"name","v":"门","pos":11} (:10:{"k":"(","pos":10} 通知:8:{"k":"fun","pos":8} )~"
         R"~():12:{"k":")","pos":12} )~"},
    };
    for (const auto& c : cases) {
        TokenRoad road(c.event, c.part, c.result);
        EXPECT_EQ(road.Dump(), c.dump) << c.event << "|" << c.part << "|" << c.result;
        EXPECT_TRUE(road.check.log.lines.empty()) << road.check.log.lines[0];
    }
}

TEST(QxSenseCheckTests, TokenRoadDoesNothingAfterAnError)
{
    TokenRoad road("门开着", "", "打开灯");
    road.check.data.Logout(Error, QXEGlobal, "earlier", -1);
    // After an earlier Error nothing is converted: every basic value stays empty, positions stay
    // as lexed ("打开灯" at 4 in "门开着@打开灯"), and no further line is logged.
    EXPECT_EQ(road.Dump(), "门开着:0: @:3: 打开灯:4: ");
    EXPECT_EQ(road.check.log.lines.size(), 1u);

    TokenRoad failing("门开着", "", "跳舞");
    // 门开着 is converted before "跳舞" fails. The failed phrase and "@" keep empty basic values, and
    // 跳舞 stands at 3 when counted within the parts.
    EXPECT_EQ(failing.Dump(), R"(门开着:0:{"k":"cond","v":"门","pos":0,"cut":-1} @:3: 跳舞:3: )");
    // The record places the phrase in the parts, as the answer would.
    EXPECT_EQ(failing.check.log.lines, std::vector<std::string>{CheckErrorLine(3, 104, "跳舞", "匹配失败")});
}

} // namespace
