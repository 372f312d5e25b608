/*
 * Checks CStringUtil's static text helpers case by case: literal classification, telling
 * rule-language tokens from glossary phrases, blank trimming, replacement and unescaping, the
 * splitters, and UTF-8/wide conversion. Most tests run a table of inputs and expected results
 * through one loop and tag each failure with the input text, through SCOPED_TRACE or a streamed
 * message. The splitter tests share ExpectSplits, which seeds the output with a sentinel so that a
 * splitter which clears its output, instead of appending to it, fails.
 */
#include "qxcompiler/text/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QuixaLanugage::CStringUtil;

namespace {

using Pieces = std::vector<std::string>;

// Passed as the escape character to the escape-aware splitters.
const std::string kBackslash = "\\";

TEST(QxStringUtilTests, ClassifiesLiteralTexts)
{
    // Each row holds the answer of all four classifiers for one text. A quoted text, "abc",
    // "Face", "0x1F", "12" and "1e5" pass IsConst, while "true", "温度", "1.5e3", "12." and ".5" do
    // not. IsNumber takes only "12" and "-12.5", so a point needs digits on both sides and an
    // exponent is refused.
    struct Case {
        std::string text;
        bool quoted;   // IsString
        bool blank;    // IsBlank
        bool number;   // IsNumber
        bool constant; // IsConst
    };
    // A lone quote is no quoted text even though it both starts and ends the string. Only a single
    // space or tab is blank: two spaces and the empty text are not.
    const Case cases[] = {
        {"\"", false, false, false, false},    {"\"\"", true, false, false, true},
        {"\"a", false, false, false, false},   {"\"a b\"", true, false, false, true},
        {" ", false, true, false, false},      {"\t", false, true, false, false},
        {"  ", false, false, false, false},    {"", false, false, false, false},
        {"abc", false, false, false, true},    {"Face", false, false, false, true},
        {"0x1F", false, false, false, true},   {"12", false, false, true, true},
        {"-12.5", false, false, true, true},   {"1e5", false, false, false, true},
        {"1.5e3", false, false, false, false}, {"12.", false, false, false, false},
        {".5", false, false, false, false},    {"温度", false, false, false, false},
        {"true", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CStringUtil::IsString(c.text), c.quoted);
        EXPECT_EQ(CStringUtil::IsBlank(c.text), c.blank);
        EXPECT_EQ(CStringUtil::IsNumber(c.text), c.number);
        EXPECT_EQ(CStringUtil::IsConst(c.text), c.constant);
    }
    // The hex check accepts an upper-case prefix with mixed-case digits and refuses a prefix with
    // no digits. An empty prefix matches, and a suffix longer than the text does not.
    EXPECT_TRUE(CStringUtil::IsOXNumber("0X1f"));
    EXPECT_FALSE(CStringUtil::IsOXNumber("0x"));
    EXPECT_TRUE(CStringUtil::StringStartWith("abc", ""));
    EXPECT_FALSE(CStringUtil::StringEndWith("bc", "abc"));
}

// An operator before the token's first quote or behind its last one makes it rule
// language, in a part that is no constant; what stands between its quotes, one quoted
// text or several, escaped quotes and all, decides nothing.
TEST(QxStringUtilTests, TellsRuleLanguageTokensFromGlossaryPhrases)
{
    // +, ==, >= and && count as operators, while -, brackets, ?, : and ! do not, so "a-b" and
    // "a(b)?c:d!" are phrases. In 温度>="3" the >= stands before the first quote, and in "x"+y the +
    // stands behind the last, so both are rule language.
    const std::pair<std::string, bool> cases[] = {
        {"a+b", true},  {"+", true},    {"温度", false},       {"\"a+b\"", false},    {"ab\"c+d\"", false},
        {"a-b", false}, {"x==1", true}, {"灯亮&&门开", true},  {"温度>=\"3\"", true}, {"\"x\"+y", true},
        {"fab", false}, {"12", false},  {"\"a\"\"b\"", false}, {"", false},           {"a(b)?c:d!", false},
    };
    for (const auto& [text, rule] : cases)
        EXPECT_EQ(CStringUtil::isNotGlossary(text), rule) << text;
    // The semicolon counts as an operator too. In 通知"x"y;z it stands behind the last quote. In
    // 通知"a;b the single quote is both first and last, so the semicolon behind it makes rule
    // language. Inside a closed pair, as in 通知"a;b"c, it does not.
    const std::pair<std::string, bool> quoted[] = {
        {"通知\"a;b\"c", false},      {"通知请按\"确定;取消\"之一", false},
        {"通知\"a\"==\"b\"c", false}, {"通知\\\"=\\\"", false},
        {"通知\"x\"y;z", true},       {"通知\"a;b", true},
    };
    for (const auto& [text, rule] : quoted)
        EXPECT_EQ(CStringUtil::isNotGlossary(text), rule) << text;
}

TEST(QxStringUtilTests, BlankTestsAndTrimming)
{
    // trimEmpty reports whether more than one word is left once blanks and '?' are taken from both
    // ends. A tab inside separates words, so "? a\tb ?" counts, while "?a?" and " word " do not.
    const std::pair<std::string, bool> moreThanOneWord[] = {
        {"", false}, {"   ", false}, {" word ", false}, {"?a?", false}, {"a b", true}, {"? a\tb ?", true},
    };
    for (auto [text, expected] : moreThanOneWord)
        EXPECT_EQ(CStringUtil::trimEmpty(text), expected) << text;

    // trimAnyEmpty looks for a space only: a tab between words does not count.
    std::string tabbed = "a\tb";
    EXPECT_FALSE(CStringUtil::trimAnyEmpty(tabbed));
    std::string blank = "a b";
    EXPECT_TRUE(CStringUtil::trimAnyEmpty(blank));

    // Trim strips spaces, not tabs, so a tab at either end shields the spaces inside it.
    std::string tabEnds = "\t  a  \t";
    EXPECT_EQ(CStringUtil::Trim(tabEnds), "\t  a  \t");
    std::string blankEnds = "  a b  ";
    EXPECT_EQ(CStringUtil::Trim(blankEnds), "a b");

    // trimTab removes spaces and tabs from the given start index on. With start 2 in "a b", only
    // "b" is scanned, so the blank at index 1 stays.
    std::string text = "a b\tc";
    EXPECT_EQ(CStringUtil::trimTab(text, 0), "abc");
    std::string late = "a b";
    EXPECT_EQ(CStringUtil::trimTab(late, 2), "a b") << "no blank at or after the start";
    // trimEnter drops each carriage return and keeps the line feeds.
    std::string lines = "a\r\nb\r\n";
    EXPECT_EQ(CStringUtil::trimEnter(lines, 0), "a\nb\n");

    // A statement loses its full-width blanks as it loses its blanks; "、" (U+3001),
    // which shares two bytes with it, stays.
    const std::pair<std::string, std::string> statements[] = {
        {"a b\tc", "abc"},
        {"卧室人感是有人\xE3\x80\x80且\xE3\x80\x80", "卧室人感是有人且"},
        {"\xE3\x80\x80 \xE3\x80\x80", ""},
        {"关闭卧室灯、关闭窗帘", "关闭卧室灯、关闭窗帘"},
    };
    for (auto [text, trimmed] : statements)
        EXPECT_EQ(CStringUtil::trimBlanks(text), trimmed);
}

TEST(QxStringUtilTests, ReplacesAndUnescapes)
{
    // Scanning resumes behind the inserted text, so replacing "a" with "aa" doubles each of the
    // three a's once and ends.
    EXPECT_EQ(CStringUtil::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(CStringUtil::Replace("a.b.c", ".", "::"), "a::b::c");

    // Replace_ex drops a lone backslash and keeps a doubled one as a pair. Three backslashes
    // become two, and a trailing lone backslash disappears.
    const std::pair<std::string, std::string> escapes[] = {
        {"a\\|b", "a|b"}, {"a\\b\\c", "abc"}, {"a\\\\b", "a\\\\b"}, {"\\\\\\", "\\\\"}, {"x\\", "x"}, {"", ""},
    };
    for (auto [text, expected] : escapes) {
        CStringUtil::Replace_ex(text);
        EXPECT_EQ(text, expected);
    }

    // toBoolean ignores case and reports through ok whether the text was a boolean word at all. It
    // also accepts a null flag pointer.
    bool ok = false;
    EXPECT_TRUE(CStringUtil::toBoolean("TRUE", &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(CStringUtil::toBoolean("yes", &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(CStringUtil::toBoolean("False", nullptr));
}

struct SplitCase {
    std::string text;
    Pieces pieces;
};

// Runs one of the three splitters sharing this signature on each case. The output starts as
// {"kept"}, so the expected list is that sentinel followed by the case's pieces, which shows the
// splitter appends.
void ExpectSplits(void (*split)(const std::string&, Pieces&, const std::string&, const std::string&),
                  const std::string& sep, const std::string& extra, const std::vector<SplitCase>& cases)
{
    for (const SplitCase& c : cases) {
        Pieces out{"kept"};
        split(c.text, out, sep, extra);
        Pieces expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

TEST(QxStringUtilTests, SplitStringKeepsEmptyPiecesButNotAnEmptyRest)
{
    // An empty text yields no piece and an empty final rest is dropped, yet a leading or inner
    // empty piece stays: "|" gives one empty piece and "a||b" gives three pieces.
    const std::vector<SplitCase> cases = {
        {"", {}}, {"a", {"a"}}, {"a|b|", {"a", "b"}}, {"a|b", {"a", "b"}}, {"|", {""}}, {"a||b", {"a", "", "b"}},
    };
    for (const SplitCase& c : cases) {
        Pieces out;
        CStringUtil::SplitString(c.text, out, "|");
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

TEST(QxStringUtilTests, SplitStringExKeepsEscapedSeparators)
{
    // Unlike SplitString, the escape-aware split returns one empty piece for an empty text. A
    // backslashed bar stays in its piece along with the backslash. Of a trailing "||", one empty
    // piece survives while the final empty rest is dropped.
    ExpectSplits(CStringUtil::SplitString_ex, "|", kBackslash,
                 {
                     {"", {""}},
                     {"|a|b|", {"", "a", "b"}},
                     {"名称\\|甲|乙||", {"名称\\|甲", "乙", ""}},
                     {"\\|", {"\\|"}},
                     {"|x", {"", "x"}},
                     {"a||b", {"a", "", "b"}},
                 });
}

TEST(QxStringUtilTests, SplitStringLogicExKeepsLogicalOr)
{
    // A doubled bar is kept inside its piece as a logical or instead of being cut, and a trailing
    // "||" stays with its piece.
    ExpectSplits(CStringUtil::SplitStringLogic_ex, "|", kBackslash,
                 {
                     {"1|a||b|c|", {"1", "a||b", "c"}},
                     {"甲||乙|丙|", {"甲||乙", "丙"}},
                     {"a\\||b|c", {"a\\|", "b", "c"}}, // the bar behind an escaped one is a separator again
                     {"", {""}},
                     {"x||", {"x||"}},
                 });
}

TEST(QxStringUtilTests, SplitLogicPointCutsOnlyBehindTheMarker)
{
    // Here the separator is "!" and the marker "=". A cut happens only where "!" directly follows
    // "=", and the "=" stays with the left piece. A "!" that opens the text, or that follows other
    // text, is kept.
    ExpectSplits(CStringUtil::SplitLogicPoint, "!", "=",
                 {
                     {"a=!b=!", {"a=", "b="}},
                     {"a!=1", {"a!=1"}},
                     {"!a=!b", {"!a=", "b"}},
                     {"", {}},
                     {"=!", {"="}},
                 });
}

TEST(QxStringUtilTests, SplitTrimsPiecesUpToTheLimit)
{
    // With limit 0 or 1 the text comes back whole and untrimmed. Otherwise the results match these
    // steps: trim the text, cut it into at most limit pieces (all pieces when negative), trim
    // every piece but the last, and drop an empty last piece. For example, " a , b , c " with -1
    // gives "a", "b", " c", and with 2 gives "a", " b , c".
    const struct {
        std::string text;
        int limit;
        Pieces pieces;
    } cases[] = {
        {" a , b , c ", 2, {"a", " b , c"}},
        {" a , b , c ", 0, {" a , b , c "}},
        {" a , b , c ", 1, {" a , b , c "}},
        {" a , b , c ", -1, {"a", "b", " c"}},
        {"a,,b", -1, {"a", "", "b"}},
        {"   ", -1, {}},
        {" x ", -1, {"x"}},
        {"a, ", -1, {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStringUtil::Split(c.text, ",", c.limit), c.pieces) << c.text << " limit " << c.limit;
}

TEST(QxStringUtilTests, ConvertsBetweenUtf8AndWideText)
{
    // The expected strings are built from code points, so the emoji checks that a four-byte UTF-8
    // sequence converts both ways.
    EXPECT_EQ(CStringUtil::String2WString("a温度😀"), std::wstring(L"a\u6e29\u5ea6\U0001F600"));
    EXPECT_EQ(CStringUtil::WString2String(L"a\u6e29\U0001F600"), "a温😀");
    // Ill-formed input never throws: each bad sequence becomes U+FFFD.
    EXPECT_EQ(CStringUtil::String2WString("a\xff"
                                          "b\xe6\xb8"),
              std::wstring(L"a\ufffdb\ufffd"));
    // A lone surrogate and a value past U+10FFFF each come out as EF BF BD, the UTF-8 form of
    // U+FFFD.
    const std::wstring outside = {L'x', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(CStringUtil::WString2String(outside), "x\xEF\xBF\xBD\xEF\xBF\xBD");

    // The ANSI conversions hand UTF-8 text back unchanged.
    EXPECT_EQ(CStringUtil::AnsiToUtf8("温度"), "温度");
    EXPECT_EQ(CStringUtil::Utf8ToAnsi("温度"), "温度");
    EXPECT_TRUE(CStringUtil::Utf8ToUnicode("温度").empty());
    EXPECT_TRUE(CStringUtil::UnicodeToAnsi(L"x").empty());
}

} // namespace
