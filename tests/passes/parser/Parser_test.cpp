#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/lexer/Lexer.h"
#include "passes/parser/Parser.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;

namespace {

// An Error record as the tests compare it.
struct Emitted {
    int level;
    int module;
    int code;
    int row;
    int pos;
    std::string detail; // "tokenValue"
    bool operator==(const Emitted& o) const
    {
        return level == o.level && module == o.module && code == o.code && row == o.row && pos == o.pos &&
            detail == o.detail;
    }
};

std::ostream& operator<<(std::ostream& out, const Emitted& e)
{
    return out << "{level " << e.level << ", module " << e.module << ", code " << e.code << ", row " << e.row
               << ", pos " << e.pos << ", " << e.detail << "}";
}

// The Error records of the log as the tests compare them.
std::vector<Emitted> ErrorsOf(const LogRecorder& log)
{
    std::vector<Emitted> errors;
    for (const LoggedRecord& record : log.records) {
        if (record.level < LEVEL_ERROR)
            continue;
        const auto value = record.keywords.find("tokenValue");
        errors.push_back({record.level, record.module, record.code, record.rowNo, record.pos,
                          value == record.keywords.end() ? "?" : value->second});
    }
    return errors;
}

Emitted SyntaxError(int module, int pos, const std::string& token)
{
    return {LEVEL_ERROR, module, ErrorCode::SyntaxError, 7, pos, token};
}

// The level dump of a tree, level by level, each node as "text(parent text)".
std::string Dump(const std::vector<std::vector<std::string>>& levels)
{
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        text += "树层序" + std::to_string(i) + ":  ";
        for (const std::string& node : levels[i])
            text += node + "  ";
        text += "\n";
    }
    return text;
}

std::vector<std::string> BracketTexts(CSyntaxTreeNode* node)
{
    std::vector<std::string> texts;
    for (CSyntaxTreeNode* bracket : node->GetBrackets())
        texts.push_back(bracket->GetToken()->GetTokenValue());
    return texts;
}

class ParserTest : public ::testing::Test {
protected:
    ~ParserTest() override
    {
        CToken::ReleaseTokens(rows);
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    }

    // Lexes and parses statements given by row; true when the parser ran.
    bool Parse(const std::map<int, std::string>& texts, bool takeTokens = false)
    {
        CToken::ReleaseTokens(rows);
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
        log.records.clear();
        std::map<int, std::string> statements = texts;
        CLexer(&data).Analyze(statements, rows);
        CParser parser(&data);
        return takeTokens ? parser.AnalyzeTakingTokens(rows, trees) : parser.Analyze(rows, trees);
    }

    CSyntaxTreeNode* ParseOne(const std::string& text)
    {
        EXPECT_TRUE(Parse({{7, text}}));
        return trees.empty() ? nullptr : trees[0];
    }

    LogRecorder log;
    CLanguageLogger logger{"test", LEVEL_DEBUG, &LogRecorder::Record, &log};
    CLanguageData data{&logger};
    std::vector<std::vector<CToken*>> rows;
    std::vector<CSyntaxTreeNode*> trees;
};

struct TreeCase {
    const char* text;
    std::vector<std::vector<std::string>> levels;
};

TEST_F(ParserTest, BuildsTheStatementShape)
{
    const std::vector<TreeCase> cases = {
        {"a == 1 @ b = 2 !", {{"@(Parent:NULL)"}, {"==(@)", "=(@)"}, {"a(==)", "1(==)", "b(=)", "2(=)"}}},
        {"a > 1 ? c < 2 @ x = 1 : x = 0 !",
         {{"@(Parent:NULL)"},
          {"?(@)", ":(@)"},
          {">(?)", "<(?)", "=(:)", "=(:)"},
          {"a(>)", "1(>)", "c(<)", "2(<)", "x(=)", "1(=)", "x(=)", "0(=)"}}},
        {"a @ b ; c ; d !", {{"@(Parent:NULL)"}, {"a(@)", ";(@)"}, {";(;)", "d(;)"}, {"b(;)", "c(;)"}}},
        {"a ? b @ c : d ; e !",
         {{"@(Parent:NULL)"}, {"?(@)", ":(@)"}, {"a(?)", "b(?)", "c(:)", ";(:)"}, {"d(;)", "e(;)"}}},
        // priorities of the operator table, equal priorities grouped to the left
        {"a + b * c - d @ x = y / 2 !",
         {{"@(Parent:NULL)"},
          {"-(@)", "=(@)"},
          {"+(-)", "d(-)", "x(=)", "/(=)"},
          {"a(+)", "*(+)", "y(/)", "2(/)"},
          {"b(*)", "c(*)"}}},
        {"a - b - c @ x = 1 !",
         {{"@(Parent:NULL)"}, {"-(@)", "=(@)"}, {"-(-)", "c(-)", "x(=)", "1(=)"}, {"a(-)", "b(-)"}}},
        {"a || b && c != 1 @ x = 1 !",
         {{"@(Parent:NULL)"},
          {"||(@)", "=(@)"},
          {"a(||)", "&&(||)", "x(=)", "1(=)"},
          {"b(&&)", "!=(&&)"},
          {"c(!=)", "1(!=)"}}},
        {"a >= 1 && b <= 2 || c @ x = a + 1 !",
         {{"@(Parent:NULL)"},
          {"||(@)", "=(@)"},
          {"&&(||)", "c(||)", "x(=)", "+(=)"},
          {">=(&&)", "<=(&&)", "a(+)", "1(+)"},
          {"a(>=)", "1(>=)", "b(<=)", "2(<=)"}}},
        {"(a + b) * c > 0 @ x = 1 !",
         {{"@(Parent:NULL)"}, {">(@)", "=(@)"}, {"*(>)", "0(>)", "x(=)", "1(=)"}, {"+(*)", "c(*)"}, {"a(+)", "b(+)"}}},
        // signs merge into numbers
        {"a - -2 > +3.5 @ x = -1 !",
         {{"@(Parent:NULL)"}, {">(@)", "=(@)"}, {"-(>)", "+3.5(>)", "x(=)", "-1(=)"}, {"a(-)", "-2(-)"}}},
        {"f(a, g(1), -2) @ h() !", {{"@(Parent:NULL)"}, {"f(@)", "h(@)"}, {"a(f)", "g(f)", "-2(f)"}, {"1(g)"}}},
        {"((a)) @ b = \"x\" !", {{"@(Parent:NULL)"}, {"a(@)", "=(@)"}, {"b(=)", "\"x\"(=)"}}},
        {"温度 > 26 ? 模式 == \"自动 模式\" @ 空调开关 = 1 ; 提示(\"开 空调\") !",
         {{"@(Parent:NULL)"},
          {"?(@)", ";(@)"},
          {">(?)", "==(?)", "=(;)", "提示(;)"},
          {"温度(>)", "26(>)", "模式(==)", "\"自动 模式\"(==)", "空调开关(=)", "1(=)", "\"开 空调\"(提示)"}}},
        {"true ? null @ s = \"a b\" : s = 2.5 !",
         {{"@(Parent:NULL)"},
          {"?(@)", ":(@)"},
          {"true(?)", "null(?)", "=(:)", "=(:)"},
          {"s(=)", "\"a b\"(=)", "s(=)", "2.5(=)"}}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.text);
        CSyntaxTreeNode* root = ParseOne(c.text);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->ToInfoString(), Dump(c.levels));
        EXPECT_FALSE(data.HasErr());
    }
}

TEST_F(ParserTest, ClassifiesNamesCallsAndConstants)
{
    CSyntaxTreeNode* root = ParseOne("f(a, g(1), -2) @ x = \"开 灯\" !");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetToken()->GetTokenType(), TOKEN_OPERATOR);
    EXPECT_TRUE(root->GetBrackets().empty());

    CSyntaxTreeNode* call = root->GetChilds()[0];
    EXPECT_EQ(call->GetToken()->GetTokenType(), TOKEN_FUNCTION);
    EXPECT_EQ(BracketTexts(call), (std::vector<std::string>{"(", ")"}));
    ASSERT_EQ(call->GetChilds().size(), 3u);
    EXPECT_EQ(call->GetChilds()[0]->GetToken()->GetTokenType(), TOKEN_NAME);
    EXPECT_EQ(call->GetChilds()[1]->GetToken()->GetTokenType(), TOKEN_FUNCTION);
    CSyntaxTreeNode* minusTwo = call->GetChilds()[2];
    EXPECT_EQ(minusTwo->GetToken()->GetTokenType(), TOKEN_CONST);
    EXPECT_EQ(minusTwo->GetToken()->GetSrcValue(), "-2");
    EXPECT_EQ(minusTwo->GetToken()->GetPos(), 11);
    EXPECT_EQ(minusTwo->GetToken()->GetSrcRowNo(), 7);
    EXPECT_EQ(minusTwo->GetToken()->GetRowNo(), 7);
    EXPECT_TRUE(minusTwo->GetBrackets().empty());

    CSyntaxTreeNode* assign = root->GetChilds()[1];
    EXPECT_EQ(assign->GetChilds()[0]->GetToken()->GetTokenType(), TOKEN_NAME);
    EXPECT_EQ(assign->GetChilds()[1]->GetToken()->GetTokenType(), TOKEN_CONST);
    EXPECT_EQ(assign->GetChilds()[1]->GetToken()->GetPos(), 21);
    EXPECT_EQ(assign->GetChilds()[1]->GetReturnType(), 0);
    EXPECT_EQ(assign->GetChilds()[1]->GetBasicData(), nullptr);

    // names are classified on the row's own tokens; constants only on the node's copy
    EXPECT_EQ(rows[0][0]->GetTokenType(), TOKEN_FUNCTION);
    EXPECT_EQ(rows[0][2]->GetTokenType(), TOKEN_NAME);
    EXPECT_EQ(rows[0][6]->GetTokenType(), TOKEN_UNKNOWN);
}

TEST_F(ParserTest, KeepsTheBracketsWrittenAroundAnExpression)
{
    CSyntaxTreeNode* root = ParseOne("((a)) || (b > (1)) @ x = (f(y)) !");
    ASSERT_NE(root, nullptr);
    CSyntaxTreeNode* alternatives = root->GetChilds()[0];
    EXPECT_TRUE(alternatives->GetBrackets().empty());
    EXPECT_EQ(BracketTexts(alternatives->GetChilds()[0]), (std::vector<std::string>{"(", "(", ")", ")"}));
    CSyntaxTreeNode* greater = alternatives->GetChilds()[1];
    EXPECT_EQ(BracketTexts(greater), (std::vector<std::string>{"(", ")"}));
    EXPECT_EQ(greater->GetBrackets()[0]->GetToken()->GetPos(), 9);
    EXPECT_EQ(greater->GetBrackets()[1]->GetToken()->GetPos(), 17);
    EXPECT_EQ(BracketTexts(greater->GetChilds()[1]), (std::vector<std::string>{"(", ")"}));
    // a bracketed call holds its own pair and the pair around it
    CSyntaxTreeNode* call = root->GetChilds()[1]->GetChilds()[1];
    EXPECT_EQ(BracketTexts(call), (std::vector<std::string>{"(", "(", ")", ")"}));
    std::vector<int> positions;
    for (CSyntaxTreeNode* bracket : call->GetBrackets())
        positions.push_back(bracket->GetToken()->GetPos());
    EXPECT_EQ(positions, (std::vector<int>{25, 27, 29, 30}));
}

struct ErrorCase {
    const char* text;
    std::vector<Emitted> records;
};

TEST_F(ParserTest, ReportsEverySyntaxError)
{
    const int P = MODULE_PARSER;
    const int S = MODULE_SENSECHECK;
    const std::vector<ErrorCase> cases = {
        // a false branch needs a participating condition
        {"a > 1 @ x = 1 : x = 0 !", {SyntaxError(P, 14, ":")}},
        // what is missing is told at Debug level; the syntax error is the failure
        {"a @ b = 1", {SyntaxError(P, 8, "1")}},
        {"a ? b @ c : d", {SyntaxError(P, 12, "d")}},
        {"a @ b = 1 ! !", {SyntaxError(P, 12, "!")}},
        {"a @ b = 1 ! c", {SyntaxError(S, 12, "c"), SyntaxError(P, 12, "c")}},
        {"a == 1 b = 2 !", {SyntaxError(S, 9, "=")}},
        {"a == 1", {SyntaxError(S, 5, "1")}},
        {"@ x = 1 !", {SyntaxError(P, 0, "@")}},
        {"a > @ x = 1 !", {SyntaxError(P, 4, "@"), SyntaxError(P, 2, ">")}},
        {"a ? @ x = 1 !", {SyntaxError(P, 4, "@")}},
        {"a @ f(", {SyntaxError(P, 5, "("), SyntaxError(P, 5, "(")}},
        {"f(a b) @ x = 1 !", {SyntaxError(P, 4, "b")}},
        {"f(a,) @ x = 1 !", {SyntaxError(P, 4, ")")}},
        {"a @ (b = 1 !", {SyntaxError(P, 11, "!"), SyntaxError(P, 11, "!")}},
        {"a @ x = 1 ; !", {SyntaxError(P, 12, "!"), SyntaxError(P, 12, "!")}},
        // only a plain name takes an assignment
        {"1 = a @ x = 1 !", {SyntaxError(P, 0, "1")}},
        {"a @ b = c = 1 !", {SyntaxError(P, 6, "="), SyntaxError(P, 10, "=")}},
        {"a @ x + 1 = 2 !", {SyntaxError(P, 6, "+"), SyntaxError(P, 10, "=")}},
        {"a - -b @ x = 1 !", {SyntaxError(P, 5, "b"), SyntaxError(P, 2, "-")}},
        {"a @ x = - !", {SyntaxError(P, 10, "!"), SyntaxError(P, 6, "="), SyntaxError(P, 10, "!")}},
        {"\"开 灯\" = 状态 @ x = 1 !", {SyntaxError(P, 0, "\"开 灯\"")}},
        {"温度 > 26 @ 空调开关 = = 1 !", {SyntaxError(P, 17, "="), SyntaxError(P, 15, "="), SyntaxError(P, 17, "=")}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Parse({{7, c.text}}));
        ASSERT_EQ(trees.size(), 1u);
        EXPECT_EQ(trees[0], nullptr);
        EXPECT_EQ(ErrorsOf(log), c.records);
    }
    // What a statement lacks is told beside its syntax error, at Debug level.
    const struct {
        const char* text;
        const char* missing;
    } notes[] = {{"a @ b = 1", "no '!'"}, {"a ? b @ c : d", "no '!'"}, {"a @ b = 1 ! !", "no end"}};
    for (const auto& note : notes) {
        SCOPED_TRACE(note.text);
        ASSERT_TRUE(Parse({{7, note.text}}));
        const bool told = std::any_of(log.records.begin(), log.records.end(), [&](const LoggedRecord& record) {
            return record.level == LEVEL_DEBUG && record.module == MODULE_PARSER && record.message == note.missing;
        });
        EXPECT_TRUE(told);
    }
}

// Every cut through a statement ends a row early; each must be reported, never read past.
TEST_F(ParserTest, ReportsEveryTruncatedStatement)
{
    ASSERT_TRUE(Parse({{7, "f(a, -1) > (b + 2) ? c != \"x y\" @ d = g() ; e = 1 : d = 0 !"}}));
    ASSERT_NE(trees[0], nullptr);
    const std::vector<CToken*> full = rows[0];
    for (size_t length = 1; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<std::vector<CToken*>> cut(1);
        for (size_t k = 0; k < length; ++k)
            cut[0].push_back(full[k]->Copy());
        std::vector<CSyntaxTreeNode*> none;
        logger.ClearErr();
        EXPECT_TRUE(CParser(&data).Analyze(cut, none));
        ASSERT_EQ(none.size(), 1u);
        EXPECT_EQ(none[0], nullptr);
        EXPECT_TRUE(data.HasErr());
        CToken::ReleaseTokens(cut);
    }
}

// Statements nested or chained deeper than a tree may be are refused, so that no
// pass that walks the tree runs out of stack; the deepest accepted ones still parse.
// The one record of the row names the limit.
TEST_F(ParserTest, RefusesTreesDeeperThanTheLimit)
{
    auto repeat = [](const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i)
            all += text;
        return all;
    };
    auto nested = [&](int depth) { return repeat("(", depth) + "a" + repeat(")", depth) + "@b=1!"; };
    auto chain = [&](int operators) { return "a" + repeat("+a", operators) + "@b=1!"; };
    auto actions = [&](int more) { return "a@b=1" + repeat(";b=1", more) + "!"; };
    auto sums = [&](int depth) { return repeat("(a+", depth) + "a" + repeat(")", depth) + "@b=1!"; };

    for (const std::string& text : {nested(999), chain(999), actions(998)}) {
        ASSERT_NE(ParseOne(text), nullptr);
        EXPECT_TRUE(ErrorsOf(log).empty());
    }
    const int P = MODULE_PARSER;
    const std::vector<std::pair<std::string, std::vector<Emitted>>> refused = {
        {nested(1000), {SyntaxError(P, 1000, "a")}},
        {nested(5000), {SyntaxError(P, 1000, "(")}},
        {chain(1000), {SyntaxError(P, 1999, "+")}},
        {actions(999), {SyntaxError(P, 3997, ";")}},
        // every operator around the place would have logged its own record too
        {sums(10000), {SyntaxError(P, 2998, "a")}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first.substr(0, 20));
        ASSERT_TRUE(Parse({{7, c.first}}));
        EXPECT_EQ(trees[0], nullptr);
        EXPECT_EQ(ErrorsOf(log), c.second);
        EXPECT_EQ(data.GetErr()->GetKeywords().at("nestingLimit"), "1000");
    }
}

TEST_F(ParserTest, ParsesEveryRowWhenOneFails)
{
    ASSERT_TRUE(Parse({{3, "a @ b = 1 : c = 2 !"}, {4, ""}, {5, "a @ b = 1 !"}}));
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0], nullptr);
    EXPECT_EQ(trees[1], nullptr);
    ASSERT_NE(trees[2], nullptr);
    EXPECT_EQ(trees[2]->ToInfoString(), Dump({{"@(Parent:NULL)"}, {"a(@)", "=(@)"}, {"b(=)", "1(=)"}}));
    ASSERT_EQ(ErrorsOf(log).size(), 1u);
    EXPECT_EQ(ErrorsOf(log)[0].row, 3);
    EXPECT_EQ(data.GetErr()->GetCode(), ErrorCode::SyntaxError);
}

// Taking the tokens changes who owns them, never the trees or the records; the
// failing row builds and drops subtrees before it fails, which must leave its
// tokens in the row.
TEST_F(ParserTest, TakingTokensBuildsTheSameTreesFromTheRowsOwnTokens)
{
    const std::map<int, std::string> texts = {{3, "a @ b = 1 : c = 2 !"},
                                              {4, "a == -1 @ b = (2 + c) * 3 !"},
                                              {5, "a @ f((1), -2) !"}};
    std::vector<std::string> copied;
    LogRecorder copiedLog;
    {
        CLanguageLogger copyLogger{"test", LEVEL_DEBUG, &LogRecorder::Record, &copiedLog};
        CLanguageData copyData{&copyLogger};
        std::map<int, std::string> statements = texts;
        std::vector<std::vector<CToken*>> copyRows;
        std::vector<CSyntaxTreeNode*> copyTrees;
        CLexer(&copyData).Analyze(statements, copyRows);
        ASSERT_TRUE(CParser(&copyData).Analyze(copyRows, copyTrees));
        for (CSyntaxTreeNode* tree : copyTrees)
            copied.push_back(tree ? tree->ToInfoString() : "null");
        CToken::ReleaseTokens(copyRows);
        CSyntaxTreeNode::ReleaseSyntaxNode(copyTrees);
    }

    ASSERT_TRUE(Parse(texts, true));
    ASSERT_EQ(trees.size(), 3u);
    for (size_t i = 0; i < trees.size(); ++i)
        EXPECT_EQ(trees[i] ? trees[i]->ToInfoString() : "null", copied[i]) << i;
    EXPECT_EQ(ErrorsOf(log), ErrorsOf(copiedLog));
    EXPECT_FALSE(ErrorsOf(log).empty());

    for (CToken* token : rows[0])
        EXPECT_NE(token, nullptr);
    // What the trees do not hold stays in the rows: the end marks, the comma, and
    // the sign and number that were merged into one new constant.
    auto kept = [](const std::vector<CToken*>& row) {
        std::vector<std::string> texts;
        for (CToken* token : row)
            if (token)
                texts.push_back(token->GetTokenValue());
        return texts;
    };
    EXPECT_EQ(kept(rows[1]), (std::vector<std::string>{"-", "1", "!"}));
    EXPECT_EQ(kept(rows[2]), (std::vector<std::string>{",", "-", "2", "!"}));
}

TEST_F(ParserTest, NoRowsIsFalseWithoutRecord)
{
    EXPECT_FALSE(CParser(&data).Analyze(rows, trees));
    EXPECT_TRUE(trees.empty());
    EXPECT_TRUE(ErrorsOf(log).empty());
    EXPECT_FALSE(data.HasErr());
}

TEST_F(ParserTest, EchoesEachTreeAtDebugLevel)
{
    ASSERT_NE(ParseOne("a @ b = 1 !"), nullptr);
    EXPECT_EQ(log.MessagesOf(MODULE_PARSER),
              (std::vector<std::string>{"\\x0D树层序0:  @(Parent:NULL)  \\x0A树层序1:  a(@)  =(@)  \\x0A"
                                        "树层序2:  b(=)  1(=)  "}));
}

} // namespace
