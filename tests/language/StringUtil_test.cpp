/*
 * Checks the static text helpers of CStringUtil, one GoogleTest per family: literal
 * classification, blank and empty tests, quote stripping, trimming, splitting, replacing and
 * unescaping, ranged and stream-based number reading, booleans, and UTF-8 conversion and
 * validation. Each test feeds fixed inputs and compares them against expected outputs, so the
 * tables serve as the specification for edge cases such as signs, limits, escapes and malformed
 * bytes. The tests share no state. The one helper, ExpectReadsAsStream, uses a classic-locale
 * std::istringstream as the reference for reading real numbers.
 */
#include "language/StringUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using LanugageV4::CStringUtil;

namespace {

using Pieces = std::vector<std::string>;

// One row of the classification table: an input text and the answer each classifier is expected to
// give for it.
struct LiteralCase {
    std::string text;
    bool integer;  // IsIntegerNumber
    bool number;   // IsFloatNumber
    bool hex;      // IsOXNumber
    bool quoted;   // IsString
    bool boolean;  // IsBoolean
    bool constant; // IsConst
};

TEST(StringUtilLiterals, ClassifiesLiteralTexts)
{
    // The rows show that IsFloatNumber also accepts plain integers, that a number needs digits on
    // both sides of any point and takes no exponent, and that hex texts are not constants. NULL
    // counts as a constant but not a boolean, and a trailing newline or non-ASCII text fails every
    // classifier.
    const LiteralCase cases[] = {
        {"12", true, true, false, false, false, true},      {"+7", true, true, false, false, false, true},
        {"-0", true, true, false, false, false, true},      {"1.5", false, true, false, false, false, true},
        {"-3.25", false, true, false, false, false, true},  {"1.", false, false, false, false, false, false},
        {".5", false, false, false, false, false, false},   {"1e5", false, false, false, false, false, false},
        {"0X1f", false, false, true, false, false, false},  {"0x", false, false, false, false, false, false},
        {"0x1g", false, false, false, false, false, false}, {"1.2.3", false, false, false, false, false, false},
        {"-", false, false, false, false, false, false},    {"+.5", false, false, false, false, false, false},
        {"\"\"", false, false, false, true, false, true},   {"\"", false, false, false, false, false, false},
        {"\"ab\"", false, false, false, true, false, true}, {"TRUE", false, false, false, false, true, true},
        {"False", false, false, false, false, true, true},  {"NULL", false, false, false, false, false, true},
        {"12\n", false, false, false, false, false, false}, {"", false, false, false, false, false, false},
        {"温度", false, false, false, false, false, false},
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CStringUtil::IsIntegerNumber(c.text), c.integer);
        EXPECT_EQ(CStringUtil::IsFloatNumber(c.text), c.number);
        // IsNumber has no column of its own; for every row it must agree with the union of the
        // integer and float answers.
        EXPECT_EQ(CStringUtil::IsNumber(c.text), c.integer || c.number);
        EXPECT_EQ(CStringUtil::IsOXNumber(c.text), c.hex);
        EXPECT_EQ(CStringUtil::IsString(c.text), c.quoted);
        EXPECT_EQ(CStringUtil::IsBoolean(c.text), c.boolean);
        EXPECT_EQ(CStringUtil::IsConst(c.text), c.constant);
    }
}

TEST(StringUtilLiterals, UnsignedHexBlankAndEmptyTests)
{
    // The unsigned variants reject any sign, even "+". IsOXNumberWithOutOX wants bare hex digits,
    // so it rejects a text that still carries its prefix.
    EXPECT_TRUE(CStringUtil::IsUnsignedIntegerNumber("42"));
    EXPECT_FALSE(CStringUtil::IsUnsignedIntegerNumber("+42"));
    EXPECT_TRUE(CStringUtil::IsUnsignedFloatNumber("4.2"));
    EXPECT_FALSE(CStringUtil::IsUnsignedNumber("-4.2"));
    EXPECT_TRUE(CStringUtil::IsOXNumberWithOutOX("fF09"));
    EXPECT_FALSE(CStringUtil::IsOXNumberWithOutOX("0x1"));
    // Going by these cases, IsBlank accepts exactly one space or tab; two spaces, an empty text or
    // a newline give false.
    EXPECT_TRUE(CStringUtil::IsBlank(" "));
    EXPECT_TRUE(CStringUtil::IsBlank("\t"));
    EXPECT_FALSE(CStringUtil::IsBlank("  "));
    EXPECT_FALSE(CStringUtil::IsBlank(""));
    EXPECT_FALSE(CStringUtil::IsBlank("\n"));
    EXPECT_TRUE(CStringUtil::IsBlankCharacter('\t'));
    EXPECT_FALSE(CStringUtil::IsBlankCharacter('\r'));
    // IsEmpty accepts the empty text and any text made wholly of the six ASCII white-space
    // characters, but a NUL byte or a UTF-8 non-breaking space makes the text non-empty.
    EXPECT_TRUE(CStringUtil::IsEmpty(""));
    EXPECT_TRUE(CStringUtil::IsEmpty(" \t\r\n\v\f"));
    EXPECT_FALSE(CStringUtil::IsEmpty(" a "));
    EXPECT_FALSE(CStringUtil::IsEmpty(std::string(" \0", 2)));
    EXPECT_FALSE(CStringUtil::IsEmpty("\xC2\xA0"));
    // IsNull matches null in any letter case and does no trimming, so a trailing space fails.
    EXPECT_TRUE(CStringUtil::IsNull("null"));
    EXPECT_TRUE(CStringUtil::IsNull("NuLl"));
    EXPECT_FALSE(CStringUtil::IsNull("nul"));
    EXPECT_FALSE(CStringUtil::IsNull("null "));
}

TEST(StringUtilLiterals, VeryLongCellIsTestedWithoutCrash)
{
    // Inputs of a hundred thousand characters or more check that the classifiers, IsEmpty and
    // trimEmpty still return normally on very long cells.
    const std::string digits(200000, '7');
    EXPECT_TRUE(CStringUtil::IsIntegerNumber(digits));
    EXPECT_TRUE(CStringUtil::IsEmpty(std::string(200000, ' ')));
    EXPECT_FALSE(CStringUtil::trimEmpty(std::string(100000, 'a')));
}

TEST(StringUtilQuotes, OuterQuotesAndEscapedQuotes)
{
    std::string lone = "\"";
    // A single quote serves as both the opening and the closing quote, so Check accepts it and
    // removal leaves an empty string.
    EXPECT_TRUE(CStringUtil::CheckStringRemoveOuterDoubleQuates(lone));
    CStringUtil::StringRemoveOuterDoubleQuates(lone);
    EXPECT_EQ(lone, "");

    // The text holds say "hi" wrapped in quotes, with the inner quotes backslash-escaped; removal
    // drops both the outer pair and the backslashes.
    std::string quoted = "\"say \\\"hi\\\"\"";
    CStringUtil::StringRemoveOuterDoubleQuates(quoted);
    EXPECT_EQ(quoted, "say \"hi\"");

    // The last quote is not the last character: quotes stay, escapes still go.
    std::string open = "\"a\\\"b";
    EXPECT_FALSE(CStringUtil::CheckStringRemoveOuterDoubleQuates(open));
    CStringUtil::StringRemoveOuterDoubleQuates(open);
    EXPECT_EQ(open, "\"a\"b");

    EXPECT_FALSE(CStringUtil::CheckStringRemoveOuterDoubleQuates(""));
}

TEST(StringUtilTrim, TrimmingFunctions)
{
    // Trim strips spaces at both ends but stops at a tab: of the trailing " \t " only the last
    // space goes.
    std::string a = "  a\tb \t ";
    EXPECT_EQ(CStringUtil::Trim(a), "a\tb \t");
    std::string blanks = "   ";
    EXPECT_EQ(CStringUtil::Trim(blanks), "");

    std::string t = " a b\tc ";
    // With start 0, trimTab deletes every space and tab, inner ones included.
    EXPECT_EQ(CStringUtil::trimTab(t, 0), "abc");
    std::string late = "a b";
    EXPECT_EQ(CStringUtil::trimTab(late, 2), "a b") << "no blank at or after the start";

    std::string r = "a\r\nb\r";
    // trimEnter removes carriage returns but keeps line feeds, so "\r\n" becomes "\n".
    EXPECT_EQ(CStringUtil::trimEnter(r, 0), "a\nb");
    std::string rLate = "\rab\r";
    EXPECT_EQ(CStringUtil::trimEnter(rLate, 3), "ab") << "every carriage return goes once one is found";

    // Across these cases, trimEmpty is true only where two or more blank-separated words hold a
    // character other than '?'. "? a ?b" qualifies through "a" and "?b", while "a ?" has only one
    // such word.
    EXPECT_TRUE(CStringUtil::trimEmpty("a b"));
    EXPECT_FALSE(CStringUtil::trimEmpty(" ab "));
    EXPECT_FALSE(CStringUtil::trimEmpty("a ?"));
    EXPECT_FALSE(CStringUtil::trimEmpty(""));
    EXPECT_FALSE(CStringUtil::trimEmpty("? \t?"));
    EXPECT_FALSE(CStringUtil::trimEmpty("\r\n a?b \v"));
    EXPECT_TRUE(CStringUtil::trimEmpty("? a ?b"));
    EXPECT_TRUE(CStringUtil::trimEmpty("a\fb"));
    // only ASCII white space separates: a non-breaking space is part of a word
    EXPECT_FALSE(CStringUtil::trimEmpty("温\xC2\xA0度"));
}

TEST(StringUtilSplit, SplitKeepsRestAndLimits)
{
    // Split trims the trailing spaces of each piece but keeps leading ones, as " b" shows. A limit
    // of n stops after n pieces and leaves the rest whole in the last one; limits 0 and 1 return
    // the text unsplit.
    EXPECT_EQ(CStringUtil::Split("a , b", ",", -1), (Pieces{"a", " b"}));
    EXPECT_EQ(CStringUtil::Split("a b c", " ", 2), (Pieces{"a", "b c"}));
    EXPECT_EQ(CStringUtil::Split(" x,y ", ",", 1), (Pieces{" x,y "}));
    EXPECT_EQ(CStringUtil::Split(" x,y ", ",", 0), (Pieces{" x,y "}));
    // A blank middle piece is kept as an empty string, but a trailing empty or blank piece is
    // dropped, and an empty text gives no pieces at all.
    EXPECT_EQ(CStringUtil::Split("a, ,b,", ",", -1), (Pieces{"a", "", "b"}));
    EXPECT_EQ(CStringUtil::Split("a,b,c,d", ",", 3), (Pieces{"a", "b", "c,d"}));
    EXPECT_EQ(CStringUtil::Split("a,  ", ",", -1), (Pieces{"a"}));
    EXPECT_TRUE(CStringUtil::Split("", ",", -1).empty());
    // An empty separator leaves the whole text as a single piece.
    EXPECT_EQ(CStringUtil::Split("ab", "", -1), (Pieces{"ab"}));
}

TEST(StringUtilSplit, SplitStringAppendsPieces)
{
    // SplitString appends to the vector rather than replacing it. Inner empty pieces are kept, a
    // trailing separator adds nothing, and a multi-character separator is matched whole.
    Pieces out{"kept"};
    CStringUtil::SplitString("a||b|", out, "|");
    EXPECT_EQ(out, (Pieces{"kept", "a", "", "b"}));
    Pieces none;
    CStringUtil::SplitString("", none, "|");
    EXPECT_TRUE(none.empty());
    Pieces wide;
    CStringUtil::SplitString("1<>2<>", wide, "<>");
    EXPECT_EQ(wide, (Pieces{"1", "2"}));
}

TEST(StringUtilSplit, SplitStringExHonoursEscapes)
{
    struct Case {
        std::string row;
        Pieces pieces;
    };
    // Unlike SplitString, a trailing separator here yields a final empty piece, and an empty row
    // yields one empty piece. A separator right after the escape string does not split, and the
    // escape stays in the piece; "a\\\\|b" shows that a doubled escape still counts as escaping
    // the separator.
    const Case cases[] = {
        {"a\\|b", {"a\\|b"}},     {"a|b|", {"a", "b", ""}},           {"row", {"row"}}, {"|a", {"", "a"}}, {"", {""}},
        {"a\\\\|b", {"a\\\\|b"}}, {"x|y\\|z|w", {"x", "y\\|z", "w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Pieces out;
        CStringUtil::SplitString_ex(c.row, out, "|", "\\");
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(StringUtilReplace, ReplaceAndUnescape)
{
    // Replacement text is not rescanned: turning each "a" of "aaa" into "aa" gives six letters,
    // not an endless loop. An empty search string changes nothing.
    EXPECT_EQ(CStringUtil::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(CStringUtil::Replace_all_distinct("x-y-z", "-", "+-"), "x+-y+-z");
    EXPECT_EQ(CStringUtil::Replace("abc", "", "z"), "abc");

    // Replace_ex drops each backslash and keeps the character after it. Three backslashes
    // therefore become one: the first escapes the second, and the third has nothing after it and
    // is dropped. Five become two.
    const std::pair<std::string, std::string> cases[] = {
        {"a\\|b", "a|b"},       {"\\\\", "\\"},     {"\\\\\\", "\\"},
        {"\\\\\\\\\\", "\\\\"}, {"plain", "plain"}, {"end\\", "end"},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        CStringUtil::Replace_ex(text);
        EXPECT_EQ(text, c.second) << c.first;
    }

    // An empty prefix or suffix matches any text, and a suffix longer than the text fails.
    EXPECT_TRUE(CStringUtil::StringStartWith("abc", ""));
    EXPECT_TRUE(CStringUtil::StringStartWith("abc", "ab"));
    EXPECT_FALSE(CStringUtil::StringStartWith("xabc", "ab"));
    EXPECT_TRUE(CStringUtil::StringEndWith("abc", ""));
    EXPECT_TRUE(CStringUtil::StringEndWith("abcbc", "bc"));
    EXPECT_FALSE(CStringUtil::StringEndWith("c", "abc"));

    // One leading UTF-8 byte-order mark, whole, is passed over.
    const std::pair<std::string, size_t> marks[] = {
        {"", 0},         {"\xEF\xBB\xBF", 3},  {"\xEF\xBB\xBF<<", 3}, {"\xEF\xBB\xBF\xEF\xBB\xBF", 3},
        {"\xEF\xBB", 0}, {"a\xEF\xBB\xBF", 0},
    };
    // The result is the offset where content starts: 3 after one whole mark, and 0 for a partial
    // mark or a mark that is not at the start. A second mark is not skipped.
    for (const auto& mark : marks)
        EXPECT_EQ(CStringUtil::SkipByteOrderMark(mark.first), mark.second) << mark.first;
}

TEST(StringUtilNumbers, RangedIntegerReading)
{
    struct Case {
        int width;
        std::string text;
        int base;
        long long value;
        bool ok;
    };
    // Out-of-range values wrap in some rows: 8-bit "200" gives 200 − 256 = −56 and 16-bit "32768"
    // gives −32768, both flagged false, yet 32-bit "2147483648" returns 0. In 8 bits, hex "ff"
    // reads 255 and wraps to −1 with false, while 64 bits accepts the full unsigned range as −1
    // with true. Trailing text is ignored ("12ab" reads 12), and decimal "-5" fails in 64 bits
    // though hex "-1" passes.
    const Case cases[] = {
        {8, "200", 10, -56, false},
        {8, "ff", 16, -1, false},
        {8, "7f", 16, 127, true},
        {8, "ff", 10, 0, false},
        {8, "-128", 10, -128, true},
        {8, "1.5", 10, 0, false},
        {16, "32768", 10, -32768, false},
        {16, "-32768", 10, -32768, true},
        {32, "2147483647", 10, 2147483647, true},
        {32, "2147483648", 10, 0, false},
        {32, "-2147483648", 10, -2147483648LL, true},
        {32, "12ab", 10, 12, true},
        {64, "-5", 10, 0, false},
        {64, "18446744073709551615", 10, -1, true},
        {64, "18446744073709551616", 10, 0, false},
        {64, "ffffffffffffffff", 16, -1, true},
        {64, "10000000000000000", 16, 0, false},
        {64, "-1", 16, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " width " + std::to_string(c.width));
        // The flag starts opposite to the expected answer, so a reader that never writes the flag
        // fails the check.
        bool ok = !c.ok;
        long long value = 0;
        switch (c.width) {
        case 8:
            value = CStringUtil::ToInt8(c.text, &ok, c.base);
            break;
        case 16:
            value = CStringUtil::ToInt16(c.text, &ok, c.base);
            break;
        case 32:
            value = CStringUtil::ToInt32(c.text, &ok, c.base);
            break;
        default:
            value = CStringUtil::ToInt64(c.text, &ok, c.base);
            break;
        }
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(ok, c.ok);
    }
    EXPECT_EQ(CStringUtil::ToInt32("42"), 42) << "the flag may be left out";
}

TEST(StringUtilNumbers, FloatingReading)
{
    bool ok = false;
    EXPECT_FLOAT_EQ(CStringUtil::ToFloat32("1.5", &ok), 1.5f);
    EXPECT_TRUE(ok);
    // ToFloat32 rejects exponent notation, returning 0 with the flag false.
    EXPECT_EQ(CStringUtil::ToFloat32("1e5", &ok), 0.0f);
    EXPECT_FALSE(ok);
    const std::string huge = "1" + std::string(40, '0');
    // 1e40 is above the float maximum of about 3.4e38, so the float read fails with 0 while the
    // double read succeeds; 1e400 is above the double maximum of about 1.8e308.
    EXPECT_EQ(CStringUtil::ToFloat32(huge, &ok), 0.0f);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(CStringUtil::ToDouble64(huge, &ok), 1e40);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CStringUtil::ToDouble64("1" + std::string(400, '0'), &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(CStringUtil::ToDouble64("+0.25", &ok), 0.25);
    EXPECT_TRUE(ok);

    // A result below the smallest normal number of the type is an underflow: out of range.
    const std::string floatTiny = "0." + std::string(40, '0') + "1";
    // 1e-41 lies under float's smallest normal of about 1.18e-38 but well inside double's range;
    // 1e-311 lies under double's smallest normal of about 2.2e-308.
    EXPECT_EQ(CStringUtil::ToFloat32(floatTiny, &ok), 0.0f);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(CStringUtil::ToDouble64(floatTiny, &ok), 1e-41);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CStringUtil::ToDouble64("0." + std::string(310, '0') + "1", &ok), 0.0);
    EXPECT_FALSE(ok);
    // Negative zero is in range and is accepted.
    EXPECT_EQ(CStringUtil::ToFloat32("-0.000", &ok), 0.0f);
    EXPECT_TRUE(ok);
}

TEST(StringUtilNumbers, StreamReadingKeepsOutputOnFailure)
{
    // The output starts at a sentinel, so a failed read can be seen to leave it untouched.
    long long i = 99;
    // strToInt reads a leading integer the way a stream does: trailing letters are ignored, "0x10"
    // stops at the x and gives 0, and leading spaces are skipped.
    EXPECT_TRUE(CStringUtil::strToInt("12abc", &i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(CStringUtil::strToInt("0x10", &i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(CStringUtil::strToInt(" 7", &i));
    EXPECT_EQ(i, 7);
    i = 99;
    // Twenty nines overflow a long long, so the read fails and i keeps 99.
    EXPECT_FALSE(CStringUtil::strToInt("99999999999999999999", &i));
    EXPECT_EQ(i, 99);
    EXPECT_FALSE(CStringUtil::strToInt("abc", &i));
    EXPECT_EQ(i, 99);

    double d = 5;
    // strToDouble accepts an exponent and stops at trailing text, so 2.5e2 reads as 250.
    EXPECT_TRUE(CStringUtil::strToDouble("2.5e2x", &d));
    EXPECT_DOUBLE_EQ(d, 250.0);
    d = 5;
    EXPECT_FALSE(CStringUtil::strToDouble("1e999", &d));
    EXPECT_EQ(d, 5.0);
    float f = 5;
    // 1e39 is beyond float's range, so strToFloat fails and f stays 5.
    EXPECT_FALSE(CStringUtil::strToFloat("1e39", &f));
    EXPECT_EQ(f, 5.0f);
    EXPECT_TRUE(CStringUtil::strToFloat("0.5", &f));
    EXPECT_EQ(f, 0.5f);
}

// Plain decimal texts skip the stream; every text must still read exactly as a
// classic-locale stream reads it, value bits and failure alike.
template <typename T>
void ExpectReadsAsStream(const std::string& text, bool (*read)(const std::string&, T*))
{
    std::istringstream stream(text);
    // The classic locale fixes '.' as the decimal point whatever the global locale is.
    stream.imbue(std::locale::classic());
    T expected{};
    stream >> expected;
    T got = T(7);
    const bool ok = read(text, &got);
    EXPECT_EQ(ok, !stream.fail());
    if (ok && !stream.fail()) {
        // memcmp compares the bits, so a negative zero must stay negative and a subnormal must
        // match to its last bit, which a value comparison of zeros would not catch.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    }
}

TEST(StringUtilNumbers, RealReadingMatchesTheStream)
{
    // The texts probe where a direct parser and a stream can disagree: missing digits around the
    // point or exponent, doubled signs, a leading space, trailing junk, more digits than a double
    // holds, and magnitudes at and beyond the subnormal, float and double limits.
    const char* const texts[] = {"25.5",     "-0",
                                 "-.5",      "5.",
                                 ".",        "-",
                                 "e5",       "1e",
                                 "1e-5",     "1E+5",
                                 "--1",      "1-2",
                                 "0.1",      "123456789012345678901234567890.5",
                                 "4.9e-324", "1e-310",
                                 "1e-400",   "1.5e-45",
                                 "1e-50",    "3.4e38",
                                 "1e39",     "1.7976931348623157e308",
                                 "1e309",    " 2",
                                 "+2.5",     "7x"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each text is read as both double and float, so each reader is checked against a stream
        // of its own type.
        ExpectReadsAsStream<double>(text, &CStringUtil::strToDouble);
        ExpectReadsAsStream<float>(text, &CStringUtil::strToFloat);
    }
}

TEST(StringUtilNumbers, BooleanReading)
{
    bool ok = true;
    // toBoolean accepts only true and false, in any letter case. Any other text returns false with
    // the flag cleared, and the flag may be left out.
    EXPECT_FALSE(CStringUtil::toBoolean("yes", &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(CStringUtil::toBoolean("False", &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(CStringUtil::toBoolean("tRUE", &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(CStringUtil::toBoolean("true"));
}

TEST(StringUtilText, Utf8CodecRoundTripsAndReplacesInvalidBytes)
{
    // The text mixes two 3-byte characters, an ASCII letter, a 3-byte euro sign and a 4-byte
    // emoji, so every UTF-8 length is round-tripped; the emoji is expected as a single wchar_t of
    // 0x1F600.
    const std::string text = "温度a€😀";
    const std::wstring wide = CStringUtil::Utf8ToUnicode(text);
    EXPECT_EQ(wide, (std::wstring{L'\u6E29', L'\u5EA6', L'a', L'\u20AC', static_cast<wchar_t>(0x1F600)}));
    EXPECT_EQ(CStringUtil::UnicodeToUtf8(wide), text);
    EXPECT_EQ(CStringUtil::String2WString(text), wide);
    EXPECT_EQ(CStringUtil::WString2String(wide), text);
    // The Ansi variants are expected to give exactly the results of the UTF-8 ones.
    EXPECT_EQ(CStringUtil::AnsiToUnicode(text), wide);
    EXPECT_EQ(CStringUtil::UnicodeToAnsi(wide), text);
    EXPECT_EQ(CStringUtil::AnsiToUtf8(text), text);
    EXPECT_EQ(CStringUtil::Utf8ToAnsi(text), text);

    // The truncated 3-byte sequence E6 B8 becomes one U+FFFD, while the overlong C0 AF and the
    // surrogate ED A0 80 give one U+FFFD per byte, five in a row after c.
    const std::wstring bad = CStringUtil::Utf8ToUnicode(std::string("a\xFF"
                                                                    "b\xE6\xB8"
                                                                    "c\xC0\xAF\xED\xA0\x80",
                                                                    11));
    EXPECT_EQ(
        bad,
        (std::wstring{L'a', L'\uFFFD', L'b', L'\uFFFD', L'c', L'\uFFFD', L'\uFFFD', L'\uFFFD', L'\uFFFD', L'\uFFFD'}));
    // Wide values that are no characters are written as U+FFFD.
    EXPECT_EQ(CStringUtil::UnicodeToUtf8(std::wstring{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The explicit length keeps the embedded NUL, which must pass through decoding as a character.
    EXPECT_EQ(CStringUtil::Utf8ToUnicode(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(StringUtilText, WellFormedUtf8)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"温度a€😀", true},
        {"\xEF\xBF\xBD", true}, // U+FFFD written out
        {std::string("a\0b", 3), true},
        {"a\xFF", false},
        {"\xE6\xB8", false},         // cut inside a character
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStringUtil::IsUtf8(c.first), c.second) << c.first;
}

// Walking a text one character at a time must give what converting it whole gives.
TEST(StringUtilText, CharacterWalkMatchesTheWholeTextRoundTrip)
{
    // Alongside valid text, the inputs cover the malformed row from the codec test, a lead past
    // U+10FFFF, an overlong three-byte form, a truncated emoji, and a NUL followed by an encoded
    // U+FFFD.
    const std::vector<std::string> texts = {
        "温度a€😀",
        std::string("a\xFF"
                    "b\xE6\xB8"
                    "c\xC0\xAF\xED\xA0\x80",
                    11),
        std::string("\xF4\x90\x80\x80\xE0\x80\xAF\xF0\x9F\x98", 10),
        std::string("x\0\xEF\xBF\xBD", 5),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string walked;
        size_t characters = 0;
        // AppendUtf8Character appends one character, or its replacement, and returns the index
        // just past the bytes it consumed; the loop relies on each call moving that index forward.
        for (size_t i = 0; i < text.size(); ++characters)
            i = CStringUtil::AppendUtf8Character(text, i, walked);
        // The walk must produce what the decode–encode round trip produces, and its character
        // count must match both the wide length and CountCharacters.
        EXPECT_EQ(walked, CStringUtil::WString2String(CStringUtil::String2WString(text)));
        EXPECT_EQ(characters, CStringUtil::String2WString(text).size());
        EXPECT_EQ(characters, CStringUtil::CountCharacters(text));
    }
    std::string out = "z";
    // Called at the end of the text, it returns the same index and appends nothing.
    EXPECT_EQ(CStringUtil::AppendUtf8Character("ab", 2, out), 2u);
    EXPECT_EQ(out, "z");
}

} // namespace
