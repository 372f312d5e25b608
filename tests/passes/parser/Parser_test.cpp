/*
 * Tests CParser on statements given by row number, each row reaching the parser by one of two
 * routes. Either CLexer first cuts the row into tokens, or, when reading, the parser reads the
 * statement text itself; most tests run both routes and expect the same result. Shapes are
 * compared as level dumps of the trees, and failures as lists of Error records giving module, row,
 * column and token. The ParserTest fixture owns the lexer's rows and the parser's trees. It frees
 * both before each Parse and again at teardown, so every test may parse repeatedly without freeing
 * anything itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "tests/support/Repeated.h"
#include "passes/lexer/Lexer.h"
#include "passes/parser/Parser.h"
#include "passes/parser/ParserPrivate.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/Statements.h"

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
    // Compares all six fields, so comparing vectors of records checks their order as well as their
    // content.
    bool operator==(const Emitted& o) const
    {
        return level == o.level && module == o.module && code == o.code && row == o.row && pos == o.pos &&
            detail == o.detail;
    }
};

// Lets gtest print records readably when two lists differ.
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
        // Records below Error level are skipped, so Debug notes such as "no '!'" never enter the
        // compared lists.
        if (record.level < LEVEL_ERROR)
            continue;
        const auto value = record.keywords.find("tokenValue");
        // A record without a tokenValue keyword shows "?" in place of the token.
        errors.push_back({record.level, record.module, record.code, record.rowNo, record.pos,
                          value == record.keywords.end() ? "?" : value->second});
    }
    return errors;
}

Emitted SyntaxError(int module, int pos, const std::string& token)
{
    // Every error case is parsed at row 7, so the row is fixed here rather than passed in.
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

// Bracket tokens are returned in the order the node stores them.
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
        // Frees whatever the last Parse left behind, including rows the lexer cut.
        CToken::ReleaseTokens(rows);
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    }

    // Parses statements given by row, from the rows the lexer cut or, reading,
    // from the statements themselves; true when the parser ran.
    bool Parse(const std::map<int, std::string>& texts, bool reading = false)
    {
        // Results of an earlier Parse are freed and the log is cleared, so each call's records
        // stand alone. The error kept in data is not cleared here; tests that parse again call
        // logger.ClearErr themselves.
        CToken::ReleaseTokens(rows);
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
        log.records.clear();
        const StatementMap statements = StatementsOf(texts);
        CParser parser(&data);
        // When reading, the parser gets the statement map and rows stays empty. Otherwise the
        // lexer's tokens are kept in rows, which the fixture frees.
        if (reading)
            return parser.Analyze(statements, trees);
        CLexer(&data).Analyze(statements, rows);
        // Returns the parser's own result: true when it ran, even if every statement failed and
        // left a null tree.
        return parser.Analyze(rows, trees);
    }

    CSyntaxTreeNode* ParseOne(const std::string& text, bool reading = false)
    {
        // Always parses at row 7. It gives null when no tree entry was made, and also when the one
        // statement was refused.
        EXPECT_TRUE(Parse({{7, text}}, reading));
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

// Each node is written as text(parent text). In "a + b * c - d", '*' binds tighter than '+', and
// '+' and '-' group to the left, so '-' is the condition's root with '+' as its left child.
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
    // Both routes must give identical dumps and leave no error in data.
    for (bool reading : {false, true})
        for (const TreeCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (reading ? " read" : " from rows"));
            CSyntaxTreeNode* root = ParseOne(c.text, reading);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->ToInfoString(), Dump(c.levels));
            EXPECT_FALSE(data.HasErr());
        }
}

TEST_F(ParserTest, ClassifiesNamesCallsAndConstants)
{
    // A sign followed by a number becomes one constant at the sign's column. In "f(a, g(1), -2)"
    // the '-' is at 11, so the constant -2 sits at 11.
    CSyntaxTreeNode* root = ParseOne("f(a, g(1), -2) @ x = \"开 灯\" !");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetToken()->GetTokenType(), TOKEN_OPERATOR);
    // The '@' root never has brackets, even though the call inside it does.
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
    // Before any checking, a constant has no return type (0) and no basic data.
    EXPECT_EQ(assign->GetChilds()[1]->GetReturnType(), 0);
    EXPECT_EQ(assign->GetChilds()[1]->GetBasicData(), nullptr);

    // names are classified on the row's own tokens; constants only on the node's copy
    EXPECT_EQ(rows[0][0]->GetTokenType(), TOKEN_FUNCTION);
    EXPECT_EQ(rows[0][2]->GetTokenType(), TOKEN_NAME);
    // Index 6 of the row is the 1 inside g(1).
    EXPECT_EQ(rows[0][6]->GetTokenType(), TOKEN_UNKNOWN);
}

TEST_F(ParserTest, KeepsTheBracketsWrittenAroundAnExpression)
{
    // Columns: the brackets around "b > (1)" are at 9 and 17. In "(f(y))" the outer pair is at 25
    // and 30 and the call's own pair at 27 and 29.
    CSyntaxTreeNode* root = ParseOne("((a)) || (b > (1)) @ x = (f(y)) !");
    ASSERT_NE(root, nullptr);
    CSyntaxTreeNode* alternatives = root->GetChilds()[0];
    // The '||' itself is not written in brackets, so it holds none.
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
    // A bracketed call lists the opening brackets outside-in and the closing ones inside-out:
    // outer '(', call '(', call ')', outer ')'.
    EXPECT_EQ(positions, (std::vector<int>{25, 27, 29, 30}));
}

struct ErrorCase {
    const char* text;
    std::vector<Emitted> records;
};

TEST_F(ParserTest, ReportsEverySyntaxError)
{
    // Records come from MODULE_SENSECHECK as well as MODULE_PARSER and are compared in the order
    // they were logged.
    const int P = MODULE_PARSER;
    const int S = MODULE_SENSECHECK;
    // Where an operator lacks an operand, the record at the missing place comes first and the
    // operator's own record follows. In "a > @ x = 1 !", the '@' at 4 comes before the '>' at 2.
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
    for (bool reading : {false, true})
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (reading ? " read" : " from rows"));
            // Parse returns true because the parser ran. The failed statement still takes its
            // place in the list, as a null tree.
            ASSERT_TRUE(Parse({{7, c.text}}, reading));
            ASSERT_EQ(trees.size(), 1u);
            EXPECT_EQ(trees[0], nullptr);
            EXPECT_EQ(ErrorsOf(log), c.records);
        }
    // What a statement lacks is told beside its syntax error, at Debug level.
    const struct {
        const char* text;
        const char* missing;
    } notes[] = {{"a @ b = 1", "no '!'"}, {"a ? b @ c : d", "no '!'"}, {"a @ b = 1 ! !", "no end"}};
    // These Debug messages are what ErrorsOf filters out, so they are checked separately.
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
    // The full statement must parse, which shows that the failures below come only from cutting
    // it.
    ASSERT_TRUE(Parse({{7, "f(a, -1) > (b + 2) ? c != \"x y\" @ d = g() ; e = 1 : d = 0 !"}}));
    ASSERT_NE(trees[0], nullptr);
    const std::vector<CToken*> full = rows[0];
    for (size_t length = 1; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<std::vector<CToken*>> cut(1);
        for (size_t k = 0; k < length; ++k)
            cut[0].push_back(full[k]->Copy());
        std::vector<CSyntaxTreeNode*> none;
        // The error is cleared for each prefix, so HasErr reflects only that prefix.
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
    // nested(d) wraps a in d bracket pairs. chain(n) joins n '+' operators. actions(m) gives m + 1
    // actions. sums(d) nests d bracketed sums.
    auto nested = [&](int depth) { return Repeated("(", depth) + "a" + Repeated(")", depth) + "@b=1!"; };
    auto chain = [&](int operators) { return "a" + Repeated("+a", operators) + "@b=1!"; };
    auto actions = [&](int more) { return "a@b=1" + Repeated(";b=1", more) + "!"; };
    auto sums = [&](int depth) { return Repeated("(a+", depth) + "a" + Repeated(")", depth) + "@b=1!"; };

    for (bool reading : {false, true})
        for (const std::string& text : {nested(999), chain(999), actions(998)}) {
            ASSERT_NE(ParseOne(text, reading), nullptr);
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
    for (bool reading : {false, true})
        for (const auto& c : refused) {
            SCOPED_TRACE(c.first.substr(0, 20) + (reading ? " read" : " from rows"));
            ASSERT_TRUE(Parse({{7, c.first}}, reading));
            EXPECT_EQ(trees[0], nullptr);
            EXPECT_EQ(ErrorsOf(log), c.second);
            ASSERT_NE(data.GetErr(), nullptr);
            // The error kept in data names the limit under nestingLimit.
            EXPECT_EQ(data.GetErr()->GetKeywords().at("nestingLimit"), "1000");
        }
}

// A statement refused where its nesting or chain passes the limit is read no further
// than that: what follows is never cut, however long it is.
TEST_F(ParserTest, ReadsARefusedStatementNoFurtherThanTheLimit)
{
    const struct {
        std::string text;
        int read;
    } cases[] = {
        // the 1,000th bracket opens the 1,001st expression, which peeks at the next
        {Repeated("(", 100000) + "a" + Repeated(")", 100000) + "@b=1!", 1001},
        // the 1,000th "+" joins the 1,001st level, once the operator after it is peeked at
        {"a" + Repeated("+a", 100000) + "@b=1!", 2002},
    };
    for (const auto& c : cases) {
        CParserPrivate parser(&data);
        // ParseStatement takes the text and its row directly. count is then the number of tokens
        // it read before giving up.
        EXPECT_EQ(parser.ParseStatement(c.text, 7), nullptr);
        // Each text holds over 200,000 tokens, yet only 1001 or 2002 are read, so refusing stops
        // reading at the limit.
        EXPECT_EQ(parser.count, c.read);
        ASSERT_NE(data.GetErr(), nullptr);
        EXPECT_EQ(data.GetErr()->GetKeywords().at("nestingLimit"), "1000");
        logger.ClearErr();
    }
}

TEST_F(ParserTest, ParsesEveryRowWhenOneFails)
{
    for (bool reading : {false, true}) {
        // Row 3 fails because ':' has no '?'. Row 4 is empty and also gives a null tree. Row 5
        // parses. The trees keep row order, one entry per row.
        ASSERT_TRUE(Parse({{3, "a @ b = 1 : c = 2 !"}, {4, ""}, {5, "a @ b = 1 !"}}, reading));
        ASSERT_EQ(trees.size(), 3u);
        EXPECT_EQ(trees[0], nullptr);
        EXPECT_EQ(trees[1], nullptr);
        ASSERT_NE(trees[2], nullptr);
        EXPECT_EQ(trees[2]->ToInfoString(), Dump({{"@(Parent:NULL)"}, {"a(@)", "=(@)"}, {"b(=)", "1(=)"}}));
        // Only one Error record is logged, for row 3, so the empty row fails without an
        // Error-level record.
        ASSERT_EQ(ErrorsOf(log).size(), 1u);
        EXPECT_EQ(ErrorsOf(log)[0].row, 3);
        ASSERT_NE(data.GetErr(), nullptr);
        EXPECT_EQ(data.GetErr()->GetCode(), ErrorCode::SyntaxError);
        logger.ClearErr();
    }
}

// A tree built while reading holds the very tokens it was read from, types and
// positions as in a tree built from a row; what it leaves out (end marks, commas,
// a sign and its number merged into one constant) is dropped, and a statement that
// fails after building and dropping subtrees gives back every token it read.
TEST_F(ParserTest, ReadingGivesTheTreesTheirTokens)
{
    const std::map<int, std::string> texts = {{3, "a @ b = 1 : c = 2 !"},
                                              {4, "a == -1 @ b = (2 + c) * 3 !"},
                                              {5, "a @ f((1), -2) !"},
                                              {6, "f(a, -1) > (b + 2) @ x = 1 ; y = g(-3 !"}};
    // Walks the tree breadth-first over children and brackets alike. For each token it adds
    // value/type@column and rStatementRow, so a mismatch in any token of either route shows up.
    auto describe = [](CSyntaxTreeNode* tree) {
        if (!tree)
            return std::string("null");
        std::string text = tree->ToInfoString();
        std::vector<CSyntaxTreeNode*> nodes{tree};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const CToken* token = nodes[i]->GetToken();
            text += token->GetTokenValue() + "/" + std::to_string(token->GetTokenType()) + "@" +
                std::to_string(token->GetPos()) + "r" + std::to_string(token->GetSrcRowNo()) + " ";
            nodes.insert(nodes.end(), nodes[i]->GetChilds().begin(), nodes[i]->GetChilds().end());
            nodes.insert(nodes.end(), nodes[i]->GetBrackets().begin(), nodes[i]->GetBrackets().end());
        }
        return text;
    };
    std::vector<std::string> fromRows;
    ASSERT_TRUE(Parse(texts));
    for (CSyntaxTreeNode* tree : trees)
        fromRows.push_back(describe(tree));
    const std::vector<Emitted> rowErrors = ErrorsOf(log);
    // Clears the first pass's error so the reading pass starts clean.
    logger.ClearErr();

    ASSERT_TRUE(Parse(texts, true));
    ASSERT_EQ(trees.size(), fromRows.size());
    for (size_t i = 0; i < trees.size(); ++i)
        EXPECT_EQ(describe(trees[i]), fromRows[i]) << i;
    // Both routes must log the same Error records, four in all over the four rows.
    EXPECT_EQ(ErrorsOf(log), rowErrors);
    EXPECT_EQ(rowErrors.size(), 4u) << ::testing::PrintToString(rowErrors);
}

// Statements pieced together at random, most of them broken somewhere: read from
// the lexer or parsed from its rows, each gives the same tree or the same records.
TEST_F(ParserTest, ReadingAndRowsAgreeOnPiecedStatements)
{
    // The pieces include a lone backslash and a lone quote, so many texts fail already in the
    // lexer.
    const char* const pieces[] = {"a", "b", "1", "2.5", "-", "+", "*", "(", ")", "@", "?", ":", ";", "!",
                                  ",", "=", "==", "&&", "||", "f(", "\"x y\"", " ", "\\", "\"", "true"};
    // A fixed seed makes the same 3000 texts on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    auto recordsAndTree = [&](bool reading, const std::string& text) {
        logger.ClearErr();
        EXPECT_TRUE(Parse({{7, text}}, reading));
        std::string seen = trees[0] ? trees[0]->ToInfoString() : "null";
        for (const LoggedRecord& record : log.records)
            if (record.module != MODULE_LEXER)
                seen += "\n" + record.line;
        return seen;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Each text joins 1 to 14 pieces.
        const int count = 1 + static_cast<int>(random() % 14);
        for (int k = 0; k < count; ++k)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        const std::string fromRows = recordsAndTree(false, text);
        EXPECT_EQ(recordsAndTree(true, text), fromRows);
    }
}

TEST_F(ParserTest, NoRowsIsFalseWithoutRecord)
{
    // With no rows at all, Analyze returns false, makes no tree entry, logs no Error record and
    // sets no error.
    EXPECT_FALSE(CParser(&data).Analyze(rows, trees));
    EXPECT_TRUE(trees.empty());
    EXPECT_TRUE(ErrorsOf(log).empty());
    EXPECT_FALSE(data.HasErr());
}

TEST_F(ParserTest, EchoesEachTreeAtDebugLevel)
{
    ASSERT_NE(ParseOne("a @ b = 1 !"), nullptr);
    // The parser echoes the level dump as a single record. The dump's line breaks are written as
    // escaped text, and the trailing newline is dropped.
    EXPECT_EQ(log.MessagesOf(MODULE_PARSER),
              (std::vector<std::string>{"\\x0D树层序0:  @(Parent:NULL)  \\x0A树层序1:  a(@)  =(@)  \\x0A"
                                        "树层序2:  b(=)  1(=)  "}));
}

} // namespace
