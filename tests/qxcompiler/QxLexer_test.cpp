#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/passes/QxLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qxcompiler/PassFixture.h"

using namespace QuixaLanugage;
using namespace pass_fixture;

namespace {

// Operator words of several shapes, and one phrase rule (category 1) that must not cut.
const std::string kDefines = Defines({
    Define(1, 0, "或者", "或者", "||"),
    Define(2, 0, "且", "且", "&&"),
    Define(3, 0, "同时", "同时", ";"),
    Define(4, 0, "大于", "大于", ">"),
    Define(5, 0, "大", "大", ">"),
    Define(6, 0, "小于", "小于", "<"),
    Define(7, 0, "小", "小$", "<"),
    Define(8, 0, "(", "\\(", "("),
    Define(9, 0, ")", "\\)", ")"),
    Define(10, 0, "\\", "\\\\", "\\"),
    Define(20, 1, "打开", "打开(\\S+)", "${1}=1"),
});

using Lists = std::vector<std::vector<CToken*>>;

struct Lexed {
    bool ok;
    Lists tokens;
    Lists blanks;
    ~Lexed()
    {
        CToken::ReleaseTokens(tokens);
        CToken::ReleaseTokens(blanks);
    }
};

// The statement as a user file makes it when `condition` is its 条件 cell.
void Lex(GlossaryData& glossary, const std::string& text, Lexed& out, int row = 7, int logicNo = 3,
         const std::string& condition = "")
{
    CLogicInfo logic(row, text, condition, "", LOGIC_GLOSSARY);
    QxLexer lexer(&glossary.data);
    out.ok = lexer.Analyze(logicNo, &logic, out.tokens, out.blanks);
}

// The statement is cut into the tokens and the blanks given, each dumped.
void ExpectCut(const std::string& text, const std::string& tokens, const std::string& blanks,
               const std::string& condition = "")
{
    SCOPED_TRACE(text);
    GlossaryData glossary(kDefines);
    Lexed lexed;
    Lex(glossary, text, lexed, 7, 3, condition);
    EXPECT_TRUE(lexed.ok);
    ASSERT_EQ(lexed.tokens.size(), 1u);
    ASSERT_EQ(lexed.blanks.size(), 1u);
    EXPECT_EQ(Dump(lexed.tokens[0]), tokens);
    EXPECT_EQ(Dump(lexed.blanks[0]), blanks);
    EXPECT_TRUE(glossary.log.lines.empty());
}

TEST(QxLexerTests, CutsStatementsIntoTokensAndBlanks)
{
    const struct {
        std::string text;
        std::string tokens;
        std::string blanks;
    } cases[] = {
        {"", "", ""},
        {"a?b@c!", "a(0,0,-1) ?(1,2,-1) b(2,0,-1) @(3,2,-1) c(4,0,-1) !(5,2,-1)", ""},
        // Positions count characters, not bytes.
        {"开灯@x", "开灯(0,0,-1) @(2,2,-1) x(3,2,-1)", ""},
        {"开灯 同时 关灯", "开灯(0,2,-1) 同时(3,0,0) 关灯(6,2,-1)", " (2,2,-1)  (5,2,-1)"},
        // A name of several characters is read by its characters, whatever their bytes.
        {"A或者B且C", "A(0,0,-1) 或者(1,0,0) B(3,0,-1) 且(4,0,0) C(5,2,-1)", ""},
        {"打开灯(x)", "打开灯(0,0,-1) ((3,0,0) x(4,0,-1) )(5,0,0)", ""},
        // The first name beginning with the character sets how far to read.
        {"A大于B", "A(0,0,-1) 大于(1,0,0) B(3,2,-1)", ""},
        {"A同", "A同(0,2,-1)", ""},
        {"A大", "A(0,0,-1) 大(1,0,0)", ""},
        {"A小B", "A(0,0,-1) 小(1,0,-1) B(2,2,-1)", ""},
        // A quoted text is text: its blanks, marks and operator words cut nothing.
        {"显示 \" 你好 \"", "显示(0,2,-1) \" 你好 \"(3,2,-1)", " (2,2,-1)"},
        {"a \" b \" @ \" c \"!", "a(0,2,-1) \" b \"(2,2,-1) @(8,2,-1) \" c \"(10,0,-1) !(15,2,-1)",
         " (1,2,-1)  (7,2,-1)  (9,2,-1)"},
        {"a\"b\" c", "a\"b\"(0,2,-1) c(5,2,-1)", " (4,2,-1)"},
        {"通知(\"天热!?@且\")!", "通知(0,0,-1) ((2,0,0) \"天热!?@且\"(3,0,-1) )(11,0,0) !(12,2,-1)", ""},
        {"a\"b\\\"c\"d", "a\"b\\\"c\"d(0,2,-1)", ""},
        // A quote as the last token, or after a token ending in a backslash, opens nothing.
        {"a \"", "a(0,2,-1) \"(2,2,-1)", " (1,2,-1)"},
        {"x\\\" y \"", "x(0,0,-1) \\(1,0,0) \"(2,2,-1) y(4,2,-1) \"(6,2,-1)", " (3,2,-1)  (5,2,-1)"},
    };
    for (const auto& c : cases)
        ExpectCut(c.text, c.tokens, c.blanks);
}

// A lexer keeps what it found of the characters it met up to a bound: past it, in a
// statement of ever new characters, operator words, blanks and quotes cut as before.
TEST(QxLexerTests, CutsAsBeforePastTheCharactersItKeeps)
{
    const std::u32string operatorCharacters = U"或者且同时大于小";
    std::string prefix;
    for (char32_t c = 0x4E00; prefix.size() < 3 * 5000; ++c) {
        if (operatorCharacters.find(c) != std::u32string::npos)
            continue;
        prefix += static_cast<char>(0xE0 | (c >> 12));
        prefix += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        prefix += static_cast<char>(0x80 | (c & 0x3F));
    }
    ExpectCut(prefix + " A大于B且\"x y\"", prefix + "(0,2,-1) A(5001,0,-1) 大于(5002,0,0) B(5004,0,-1) 且(5005,0,0) \"x y\"(5006,2,-1)",
              " (5000,2,-1)");
}

// The "@" that the compiler puts between a user statement's cells is told from one
// written in a cell; a statement that does not begin with its 条件 cell so joined has
// none told. A quoted text ends with its cell: a quote no other closes there is a
// character like any.
TEST(QxLexerTests, TellsTheAtThatJoinsTheCells)
{
    ExpectCut("a\"x @ y\"", "a\"x(0,2,-1) @(4,3,-1) y\"(6,2,-1)", " (3,2,-1)  (5,2,-1)", "a\"x");
    ExpectCut("a\"@\"x @ y", "a\"@\"x(0,2,-1) @(6,3,-1) y(8,2,-1)", " (5,2,-1)  (7,2,-1)", "a\"@\"x");
    ExpectCut("a@b @ c", "a(0,0,-1) @(1,2,-1) b(2,2,-1) @(4,3,-1) c(6,2,-1)", " (3,2,-1)  (5,2,-1)", "a@b");
    ExpectCut("a @ b@c", "a(0,2,-1) @(2,3,-1) b(4,0,-1) @(5,2,-1) c(6,2,-1)", " (1,2,-1)  (3,2,-1)", "a");
    ExpectCut("开灯@关灯!", "开灯(0,0,-1) @(2,3,-1) 关灯(3,0,-1) !(5,2,-1)", "", "开灯");
    ExpectCut("a?b@c!", "a(0,0,-1) ?(1,2,-1) b(2,0,-1) @(3,2,-1) c(4,0,-1) !(5,2,-1)", "", "a");
    ExpectCut("ab@c", "ab(0,0,-1) @(2,2,-1) c(3,2,-1)", "", "a");
}

// Operator words that share initials and lengths, or repeat one character: the
// statements below read near-misses at every position.
TEST(QxLexerTests, OperatorWordsAreFoundWhereverTheFirstNameOfTheirInitialSaysToRead)
{
    const std::string defines = Defines({
        Define(1, 0, "同时", "同时", ";"),
        Define(2, 0, "同样", "同样", ";"),
        Define(3, 0, "如果那么", "如果那么", "?"),
        Define(4, 0, "如果", "如果", "?"),
        Define(5, 0, "甲甲甲甲乙", "甲甲甲甲乙", "&&"),
        Define(6, 0, "甲", "甲", "&&"),
        Define(7, 0, "且", "且", "&&"),
        Define(8, 0, "aab", "aab", "||"),
        Define(9, 0, "ab", "ab", "||"),
        Define(10, 0, "x", "y", "||"),
        Define(11, 0, "如", "如$", "?"),
        // Not UTF-8: its first byte reads as U+FFFD, which a statement spells as other bytes.
        Define(12, 0, "\xff乙", "\xff乙", "?"),
    });
    const struct {
        std::string text;
        std::string tokens;
    } cases[] = {
        // Another name of the same initial and length is spelled as well.
        {"A同样B", "A(0,0,-1) 同样(1,0,0) B(3,2,-1)"},
        // A shorter name behind a longer first one is never read; the character alone
        // may still be a name, of the operator class only where its match text is itself.
        {"如果z", "如(0,0,-1) 果z(1,2,-1)"},
        {"如果那么z", "如果那么(0,0,0) z(4,2,-1)"},
        {"甲甲甲甲甲甲乙", "甲(0,0,0) 甲(1,0,0) 甲甲甲甲乙(2,0,0)"},
        {"甲甲甲", "甲(0,0,0) 甲(1,0,0) 甲(2,0,0)"},
        {"且且", "且(0,0,0) 且(1,0,0)"},
        {"aaab", "a(0,0,-1) aab(1,0,0)"},
        {"abab", "abab(0,2,-1)"},
        // A first name of one character is read as a word of its own, whatever its match text.
        {"axb", "a(0,0,-1) x(1,0,0) b(2,2,-1)"},
        {"同 时", "同(0,2,-1) 时(2,2,-1)"},
        {"a\xff乙", "a\xEF\xBF\xBD乙(0,2,-1)"},
        {"a\xEF\xBF\xBD乙", "a\xEF\xBF\xBD乙(0,2,-1)"},
    };
    for (const auto& c : cases) {
        GlossaryData glossary(defines);
        Lexed lexed;
        Lex(glossary, c.text, lexed);
        ASSERT_EQ(lexed.tokens.size(), 1u);
        EXPECT_EQ(Dump(lexed.tokens[0]), c.tokens) << c.text;
    }
}

TEST(QxLexerTests, EveryTokenCarriesTheStatementRowAndNumber)
{
    GlossaryData glossary(kDefines);
    Lexed lexed;
    Lex(glossary, "a 同时 \" b \"@c", lexed, 12, 4);
    std::vector<CToken*> all = lexed.tokens[0];
    all.insert(all.end(), lexed.blanks[0].begin(), lexed.blanks[0].end());
    ASSERT_EQ(all.size(), 7u);
    for (const CToken* token : all) {
        EXPECT_EQ(token->GetSrcRowNo(), 12) << token->GetTokenValue();
        EXPECT_EQ(token->GetRowNo(), 12) << token->GetTokenValue();
        EXPECT_EQ(token->GetLogicNo(), 4) << token->GetTokenValue();
    }
}

TEST(QxLexerTests, WithoutDefinitionsOnlyStructureAndBlanksCut)
{
    GlossaryData glossary("[]");
    Lexed lexed;
    Lex(glossary, "A且B @C!", lexed);
    EXPECT_EQ(Dump(lexed.tokens[0]), "A且B(0,2,-1) @(4,2,-1) C(5,0,-1) !(6,2,-1)");
}

TEST(QxLexerTests, AnUnmatchedQuoteSpoilsEveryRangeOfTheStatement)
{
    GlossaryData glossary(kDefines);
    Lexed lexed;
    Lex(glossary, "\" a \" \" b", lexed);
    EXPECT_FALSE(lexed.ok);
    EXPECT_EQ(Dump(lexed.tokens[0]), "\" a \"(0,2,-1) \"(6,2,-1) b(8,2,-1)");
    EXPECT_EQ(lexed.blanks[0].size(), 2u);
    ASSERT_EQ(glossary.log.lines.size(), 1u);
    EXPECT_EQ(glossary.log.lines[0],
              "语句编号:3;模块名:QXELexer;行号:7;位置:6;日志等级:Error;错误码:300;tokenValue:\";语法错误");

    // The kept error fails every later statement of the data object.
    Lexed later;
    Lex(glossary, "a@b!", later);
    EXPECT_FALSE(later.ok);
    EXPECT_EQ(Dump(later.tokens[0]), "a(0,0,-1) @(1,2,-1) b(2,0,-1) !(3,2,-1)");
}

} // namespace
