/*
 * Tests CLexer, which cuts each statement of a row-numbered map into tokens plus a parallel list
 * of skipped blanks. LexerTest declares the recorder, logger and data in that order, because the
 * logger is built with &log and the data with &logger. Its rows and skipped lists are released
 * before each cut and again in the destructor. Positions count characters, and each ill-formed
 * UTF-8 sequence becomes one replacement character. A string literal, blanks included, becomes one
 * token. Other tests cover the unmatched-quote error, the Info echo of each statement, Scan, which
 * logs the same lines without keeping tokens, and the two-argument and single-token forms of
 * Analyze.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"
#include "language/Token.h"
#include "passes/lexer/Lexer.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/Statements.h"

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;

namespace {

// A token as the tests name it: text, character position and type.
struct Cut {
    std::string text;
    int pos;
    int type;
    bool operator==(const Cut& other) const { return text == other.text && pos == other.pos && type == other.type; }
};

// Lets gtest print a Cut when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Cut& cut)
{
    return out << "{" << cut.text << ", " << cut.pos << ", " << cut.type << "}";
}

// Reads each token's value, position and type in order; the tokens stay owned by the caller.
std::vector<Cut> Describe(const std::vector<CToken*>& tokens)
{
    std::vector<Cut> cuts;
    for (const CToken* token : tokens)
        cuts.push_back({token->GetTokenValue(), token->GetPos(), token->GetTokenType()});
    return cuts;
}

// In these tests only operators get a type; names, numbers and literals all stay TOKEN_UNKNOWN.
constexpr int kOp = TOKEN_OPERATOR;
constexpr int kRaw = TOKEN_UNKNOWN;

// Every blank is a token of its own in blanks, and its position is counted on the same scale as
// the tokens' positions.
struct CutCase {
    const char* text;
    std::vector<Cut> tokens;
    std::vector<Cut> blanks;
};

class LexerTest : public ::testing::Test {
protected:
    // Releases whatever the last cut produced, so a test that stops early still releases its
    // tokens.
    ~LexerTest() override
    {
        CToken::ReleaseTokens(rows);
        CToken::ReleaseTokens(skipped);
    }

    // The texts are kept in the fixture's statements, and a fresh CLexer cuts them on the shared
    // data. rows and skipped receive one entry per statement.
    bool Analyze(const std::map<int, std::string>& texts)
    {
        statements = texts;
        return CLexer(&data).Analyze(StatementsOf(statements), rows, skipped);
    }

    // Each text alone as one statement: its tokens and its blanks as cut.
    void ExpectCuts(const std::vector<CutCase>& cases)
    {
        // Tokens from earlier cases are released first, so rows[0] and skipped[0] belong to this
        // text. A failed ASSERT returns only from this helper.
        for (const CutCase& c : cases) {
            SCOPED_TRACE(c.text);
            CToken::ReleaseTokens(rows);
            CToken::ReleaseTokens(skipped);
            ASSERT_TRUE(Analyze({{1, c.text}}));
            EXPECT_EQ(Describe(rows[0]), c.tokens);
            EXPECT_EQ(Describe(skipped[0]), c.blanks);
        }
    }

    LogRecorder log;
    CLanguageLogger logger{"test", LEVEL_DEBUG, &LogRecorder::Record, &log};
    CLanguageData data{&logger};
    std::map<int, std::string> statements;
    std::vector<std::vector<CToken*>> rows;
    std::vector<std::vector<CToken*>> skipped;
};

TEST_F(LexerTest, CutsStatementsIntoTokens)
{
    // Two-character operators such as ==, >=, !=, || and && are taken whole, and a minus before a
    // number is cut as its own operator. In the Chinese case, 温度 fills positions 0–1, >= is at 2,
    // 26 at 4–5, the tab at 6, @ at 7, the blank at 8, 空调开关 at 9–12, = at 13 and 1 at 14.
    const std::vector<CutCase> cases = {
        {"a  ==b!", {{"a", 0, kRaw}, {"==", 3, kOp}, {"b", 5, kRaw}, {"!", 6, kOp}}, {{" ", 1, kRaw}, {" ", 2, kRaw}}},
        {"a>=10", {{"a", 0, kRaw}, {">=", 1, kOp}, {"10", 3, kRaw}}, {}},
        {"a>b", {{"a", 0, kRaw}, {">", 1, kOp}, {"b", 2, kRaw}}, {}},
        {"x!=1!", {{"x", 0, kRaw}, {"!=", 1, kOp}, {"1", 3, kRaw}, {"!", 4, kOp}}, {}},
        {"a<=b<c", {{"a", 0, kRaw}, {"<=", 1, kOp}, {"b", 3, kRaw}, {"<", 4, kOp}, {"c", 5, kRaw}}, {}},
        {"a||b&&c", {{"a", 0, kRaw}, {"||", 1, kOp}, {"b", 3, kRaw}, {"&&", 4, kOp}, {"c", 6, kRaw}}, {}},
        // a single "|" or "&" is no operator and stays inside the text around it
        {"a|b&c", {{"a|b&c", 0, kRaw}}, {}},
        {"-3.5", {{"-", 0, kOp}, {"3.5", 1, kRaw}}, {}},
        {"f(a,1);g()",
         {{"f", 0, kRaw},
          {"(", 1, kOp},
          {"a", 2, kRaw},
          {",", 3, kOp},
          {"1", 4, kRaw},
          {")", 5, kOp},
          {";", 6, kOp},
          {"g", 7, kRaw},
          {"(", 8, kOp},
          {")", 9, kOp}},
         {}},
        {"a?b@c:d",
         {{"a", 0, kRaw}, {"?", 1, kOp}, {"b", 2, kRaw}, {"@", 3, kOp}, {"c", 4, kRaw}, {":", 5, kOp}, {"d", 6, kRaw}},
         {}},
        {"x=a*b/c+d",
         {{"x", 0, kRaw},
          {"=", 1, kOp},
          {"a", 2, kRaw},
          {"*", 3, kOp},
          {"b", 4, kRaw},
          {"/", 5, kOp},
          {"c", 6, kRaw},
          {"+", 7, kOp},
          {"d", 8, kRaw}},
         {}},
        // every Chinese character is one position
        {"温度>=26\t@ 空调开关=1",
         {{"温度", 0, kRaw},
          {">=", 2, kOp},
          {"26", 4, kRaw},
          {"@", 7, kOp},
          {"空调开关", 9, kRaw},
          {"=", 13, kOp},
          {"1", 14, kRaw}},
         {{"\t", 6, kRaw}, {" ", 8, kRaw}}},
        // line breaks and backslashes are ordinary characters
        {"a\\b\nc", {{"a\\b\nc", 0, kRaw}}, {}},
        {"", {}, {}},
        {"  ", {}, {{" ", 0, kRaw}, {" ", 1, kRaw}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.text);
        CToken::ReleaseTokens(rows);
        CToken::ReleaseTokens(skipped);
        // Row 4 must appear as both the source row and the row of every token. Each token has the
        // id "-1" and is not a skip token, while every blank is one.
        ASSERT_TRUE(Analyze({{4, c.text}}));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(Describe(rows[0]), c.tokens);
        EXPECT_EQ(Describe(skipped[0]), c.blanks);
        for (const CToken* token : rows[0]) {
            EXPECT_EQ(token->GetSrcRowNo(), 4);
            EXPECT_EQ(token->GetRowNo(), 4);
            EXPECT_EQ(token->GetTokenID(), "-1");
            EXPECT_FALSE(token->IsSkip());
        }
        for (const CToken* blank : skipped[0])
            EXPECT_TRUE(blank->IsSkip());
    }
}

// Ill-formed UTF-8 is cut as the text codec reads it: each bad sequence is one
// character, U+FFFD, and never begins an operator.
TEST_F(LexerTest, IllFormedBytesAreOneReplacementCharacterEach)
{
    // bad is U+FFFD written in UTF-8. In the first case, 'a' is at 0, the lone \xFF becomes bad at
    // 1, the cut-short \xE4\xB8 becomes bad at 2, then = is at 3 and b at 4. A valid four-byte
    // character takes just one position.
    const std::string bad = "\xEF\xBF\xBD";
    const std::vector<CutCase> cases = {
        {"a\xFF\xE4\xB8=b", {{"a" + bad + bad, 0, kRaw}, {"=", 3, kOp}, {"b", 4, kRaw}}, {}},
        {"\xC0\xAF<=\x80 \xE4\xB8",
         {{bad + bad, 0, kRaw}, {"<=", 2, kOp}, {bad, 4, kRaw}, {bad, 6, kRaw}},
         {{" ", 5, kRaw}}},
        {"\xF0\x9F\x98\x80!\xED\xA0\x80",
         {{"\xF0\x9F\x98\x80", 0, kRaw}, {"!", 1, kOp}, {bad + bad + bad, 2, kRaw}},
         {}},
        // a symbol cut short by the end of the text falls back to its first character
        {"温<", {{"温", 0, kRaw}, {"<", 1, kOp}}, {}},
        {"x!\xE4\xB8\x80", {{"x", 0, kRaw}, {"!", 1, kOp}, {"\xE4\xB8\x80", 2, kRaw}}, {}},
    };
    ExpectCuts(cases);
}

TEST_F(LexerTest, MergesStringLiteralsWithTheirBlanks)
{
    // A literal runs from a quote to the next quote that has no backslash before it, and it keeps
    // the blanks inside it, so they are missing from the skipped list. In the Chinese case the
    // literal fills positions 5–17, the blank is at 18 and ! is at 19.
    const std::vector<CutCase> cases = {
        {"x == \"a b\"", {{"x", 0, kRaw}, {"==", 2, kOp}, {"\"a b\"", 5, kRaw}}, {{" ", 1, kRaw}, {" ", 4, kRaw}}},
        {"消息 = \"你好, 世界 (1)!\" !",
         {{"消息", 0, kRaw}, {"=", 3, kOp}, {"\"你好, 世界 (1)!\"", 5, kRaw}, {"!", 19, kOp}},
         {{" ", 2, kRaw}, {" ", 4, kRaw}, {" ", 18, kRaw}}},
        // a quote right after a backslash stays inside the literal
        {"s = \"a\\\"b\"", {{"s", 0, kRaw}, {"=", 2, kOp}, {"\"a\\\"b\"", 4, kRaw}}, {{" ", 1, kRaw}, {" ", 3, kRaw}}},
        {"\"a\"==\"\"", {{"\"a\"", 0, kRaw}, {"==", 3, kOp}, {"\"\"", 5, kRaw}}, {}},
        // a lone quote at the very end is no error and stays an operator
        {"a == \"", {{"a", 0, kRaw}, {"==", 2, kOp}, {"\"", 5, kOp}}, {{" ", 1, kRaw}, {" ", 4, kRaw}}},
    };
    ExpectCuts(cases);
    // None of these cases, including the lone trailing quote, logs an error.
    EXPECT_FALSE(data.HasErr());
}

TEST_F(LexerTest, UnmatchedQuoteIsAnErrorAndLeavesTheTokensAsCut)
{
    // Row 3's quote has no partner. It stays an operator at 5, the rest is cut as ordinary text
    // with three blanks, and cutting then stops, so row 9 gets no entry.
    EXPECT_FALSE(Analyze({{3, "x == \"ab c"}, {9, "a @ b = 1 !"}}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Describe(rows[0]),
              (std::vector<Cut>{{"x", 0, kRaw}, {"==", 2, kOp}, {"\"", 5, kOp}, {"ab", 6, kRaw}, {"c", 9, kRaw}}));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].size(), 3u);

    const CCompileLogInfo* err = data.GetErr();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->GetModule(), MODULE_LEXER);
    EXPECT_EQ(err->GetCode(), ErrorCode::SyntaxError);
    EXPECT_EQ(err->GetRowNo(), 3);
    EXPECT_EQ(err->GetPos(), 5);
    EXPECT_EQ(err->GetKeywords(), (std::map<std::string, std::string>{{"tokenValue", "\""}}));
}

TEST_F(LexerTest, CutsEveryStatementInRowOrderAndEchoesItsTokens)
{
    // The map orders statements by row, so rows[0] is row 5, the empty row 11 gives two empty
    // lists, and row 20 comes last.
    EXPECT_TRUE(Analyze({{20, "b = \"x y\""}, {5, "a  ==b!"}, {11, ""}}));
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(rows[0][0]->GetSrcRowNo(), 5);
    EXPECT_TRUE(rows[1].empty());
    EXPECT_TRUE(skipped[1].empty());
    EXPECT_EQ(rows[2][0]->GetSrcRowNo(), 20);
    EXPECT_EQ(rows[2][0]->GetPos(), 0);

    std::vector<std::string> echoes;
    for (const LoggedRecord& e : log.records) {
        EXPECT_EQ(e.level, LEVEL_INFO);
        EXPECT_EQ(e.module, MODULE_LEXER);
        echoes.push_back(e.message);
    }
    // Each statement is echoed at Info as its token values joined by two blanks. A literal keeps
    // its inner blank, and an empty statement echoes an empty message.
    EXPECT_EQ(echoes, (std::vector<std::string>{"a  ==  b  !", "", "b  =  \"x y\""}));
}

// The compile's lexer stage keeps no token, yet tells what the rows' form tells, in
// the same words, order and places.
TEST_F(LexerTest, ScanLogsWhatCuttingRowsLogs)
{
    // The sets cover a clean run, an unmatched quote in the middle statement of three, and
    // ill-formed bytes next to quotes.
    const std::vector<std::map<int, std::string>> texts = {
        {{20, "b = \"x y\""}, {5, "a  ==b!"}, {11, ""}, {12, "s = \"a\\\"b\" ; t = \""}},
        {{3, "a @ b = 1 !"}, {4, "x == \"ab c"}, {9, "c @ d = 2 !"}},
        {{1, "\"a\" \"b"}, {2, "\xFF\"\xE4\xB8 \"x"}},
    };
    for (CompileLogLevel level : {LEVEL_DEBUG, LEVEL_ERROR})
        for (const std::map<int, std::string>& statements : texts) {
            SCOPED_TRACE(statements.begin()->second);
            // Each set runs at Debug and at Error level. ClearErr comes before each run so an
            // earlier error does not cut the lexer short.
            logger.SetLogLevel(level);
            logger.ClearErr();
            log.records.clear();
            const bool cut = Analyze(statements);
            std::vector<std::string> fromRows;
            for (const LoggedRecord& record : log.records)
                fromRows.push_back(record.line);

            logger.ClearErr();
            log.records.clear();
            // Scan must return the same result as Analyze and log the same formatted lines.
            EXPECT_EQ(CLexer(&data).Scan(StatementsOf(statements)), cut);
            std::vector<std::string> scanned;
            for (const LoggedRecord& record : log.records)
                scanned.push_back(record.line);
            EXPECT_EQ(scanned, fromRows);
        }
}

// A statement of many thousand tokens is listed as far as its record shows the
// listing: the record is the record of the whole listing.
TEST_F(LexerTest, ListsALongStatementAsItsRecordShowsIt)
{
    std::string statement = "温度";
    std::string listing = "温度";
    // Each " + 温度" in the source becomes "  +  温度" in the echo, because the tokens are joined with
    // two blanks.
    for (int i = 0; i < 20000; ++i) {
        statement += " + 温度";
        listing += "  +  温度";
    }
    // whole is the entire listing rendered as a single log line, so any shortening or splitting of
    // the long record fails the comparison.
    const std::string whole = CCompileLogInfo(LEVEL_INFO, listing, MODULE_LEXER, 0, -1, -1, {}).ToString();
    for (bool keeping : {true, false}) {
        log.records.clear();
        const std::map<int, std::string> texts = {{2, statement}};
        EXPECT_TRUE(keeping ? Analyze(texts) : CLexer(&data).Scan(StatementsOf(texts)));
        ASSERT_EQ(log.records.size(), 1u);
        EXPECT_EQ(log.records[0].line, whole);
    }
}

TEST_F(LexerTest, StopsAfterTheFirstStatementOnceAnErrorIsLogged)
{
    // An error logged before cutting makes Analyze stop after its first statement and fail. Row 1
    // is cut into six tokens (a @ b = 1 !) and row 2 is not cut.
    data.Logout(LEVEL_ERROR, MODULE_GLOBAL, "earlier failure");
    EXPECT_FALSE(Analyze({{1, "a @ b = 1 !"}, {2, "c @ d = 2 !"}}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 6u);
}

TEST_F(LexerTest, EmptyStatementMapGivesNoRows)
{
    EXPECT_TRUE(Analyze({}));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(skipped.empty());
    EXPECT_TRUE(log.records.empty());
}

TEST_F(LexerTest, TwoArgumentFormDropsTheBlanks)
{
    statements = {{2, "a == \"b c\" !"}};
    // Without the skipped argument the blanks are still counted but dropped. Positions are
    // unchanged, so the literal spans 5–9 and ! is at 11.
    EXPECT_TRUE(CLexer(&data).Analyze(StatementsOf(statements), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Describe(rows[0]),
              (std::vector<Cut>{{"a", 0, kRaw}, {"==", 2, kOp}, {"\"b c\"", 5, kRaw}, {"!", 11, kOp}}));
}

TEST_F(LexerTest, TokenFormRecutsOneTokenWithItsRows)
{
    // The value is replaced before cutting, so "ignored" is never cut. The new tokens take source
    // row 8 and row 3 from this token, but their positions restart at 0 within its value: 0, 3 and
    // 6.
    CToken token("ignored", 30, 8, 3, TOKEN_UNKNOWN);
    token.SetTokenValue("温度 >= \"2 6\"");
    std::vector<CToken*> tokens;
    EXPECT_TRUE(CLexer(&data).Analyze(&token, tokens));
    EXPECT_EQ(Describe(tokens), (std::vector<Cut>{{"温度", 0, kRaw}, {">=", 3, kOp}, {"\"2 6\"", 6, kRaw}}));
    for (const CToken* t : tokens) {
        EXPECT_EQ(t->GetSrcRowNo(), 8);
        EXPECT_EQ(t->GetRowNo(), 3);
    }
    // Tokens cut from a token belong to the caller and are released here.
    CToken::ReleaseTokens(tokens);

    // A null token makes Analyze return false and leaves the output empty.
    EXPECT_FALSE(CLexer(&data).Analyze(nullptr, tokens));
    EXPECT_TRUE(tokens.empty());
}

} // namespace
