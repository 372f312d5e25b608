/*
 * Pins the text helpers of CCommonMethod: the two error-message tables and their lookups, the
 * value-type names, number formatting, base64 in both directions, the name, number and operator
 * checks, the delay phrase and byte copying into vectors. Each test runs a table of inputs against
 * the exact result the helpers must give, so a change to any table row or format shows up as a
 * named failing case. The message tests also tie the QXError enum to the row it names.
 */
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using QuixaLanugage::CCommonMethod;
using QuixaLanugage::DataType;

namespace {

TEST(QxCommonMethodTests, MessageTablesHoldTheirRowsInOrder)
{
    // The counts and the end codes fix both tables: 39 rows running from code 100 to code 300 in
    // the upper one, and 100 rows from 3000 to 6004 in the basic one.
    ASSERT_EQ(QuixaLanugage::TableErrorCodeCount, 39);
    ASSERT_EQ(QuixaLanugage::TableErrorCodeBasicCount, 100);
    EXPECT_EQ(QuixaLanugage::TableErrorCode[0].code, 100);
    EXPECT_EQ(QuixaLanugage::TableErrorCode[38].code, 300);
    EXPECT_EQ(QuixaLanugage::TableErrorCodeBasic[0].code, 3000);
    EXPECT_EQ(QuixaLanugage::TableErrorCodeBasic[99].code, 6004);

    // Lookup stays within its own table: a code between rows (102), a basic code (3000) and zero
    // all give an empty string rather than a message.
    const std::pair<int, std::string> upper[] = {
        {100, "文件内容为空"},
        {103, "json解析错误"},
        {109, "不符合命名规则"},
        {116, "名称重定义"},
        {124, "数据内容错误"},
        {126, "数据内容不连续"},
        {135, "输出组编号不能用作文件名"},
        {136, "内存不足"},
        {137, "线程栈剩余空间不足以编译语句"},
        {138, "请求中的成员名称未知,已忽略"},
        {300, "语法错误"},
        {102, ""},
        {3000, ""},
        {0, ""},
    };
    for (const auto& [code, message] : upper)
        EXPECT_EQ(CCommonMethod::errorString(code), message) << code;

    // The same holds the other way: a gap such as 3127 or 6003 and the upper code 100 give an
    // empty string from the basic lookup.
    const std::pair<int, std::string> basic[] = {
        {3000, "变量名为空"},
        {3202, "变量名或常量名重定义"},
        {3136, "函数表的值描述未定义"},
        {5014, "函数值描述表打包失败"},
        {6002, "字符串中间不能有空格"},
        {6004, "线程栈剩余空间不足以编译语句"},
        {3127, ""},
        {6003, ""},
        {100, ""},
    };
    for (const auto& [code, message] : basic)
        EXPECT_EQ(CCommonMethod::errorStringBasic(code), message) << code;
    EXPECT_EQ(QuixaLanugage::QXError::JsonParseError, 103);
}

TEST(QxCommonMethodTests, NamesValueTypes)
{
    // Only the defined enumerators have names; 12 and -1 are taken as out of range and give an
    // empty string.
    EXPECT_EQ(CCommonMethod::dataTypeToString(QuixaLanugage::TYPE_UNKNOW), "unknow");
    EXPECT_EQ(CCommonMethod::dataTypeToString(QuixaLanugage::TYPE_EOVERRANGE), "EOVERRANGE");
    EXPECT_EQ(CCommonMethod::dataTypeToString(static_cast<DataType>(12)), "");
    EXPECT_EQ(CCommonMethod::dataTypeToString(static_cast<DataType>(-1)), "");

    // StringTodataType ignores case while isDataType matches case exactly; both give the same type
    // number on a match and 0 otherwise, and the names unknow and EOVERRANGE that dataTypeToString
    // prints are not accepted back.
    const struct {
        std::string text;
        int anyCase;
        int exact;
    } cases[] = {
        {"INT32", 5, 0}, {"int32", 5, 5},  {"Bool", 2, 0},       {"void", 1, 1}, {"string", 9, 9}, {"double", 8, 8},
        {"array", 0, 0}, {"unknow", 0, 0}, {"EOVERRANGE", 0, 0}, {"", 0, 0},     {"int", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonMethod::StringTodataType(c.text), c.anyCase) << c.text;
        EXPECT_EQ(CCommonMethod::isDataType(c.text), c.exact) << c.text;
    }
}

TEST(QxCommonMethodTests, WritesNumberTexts)
{
    // The single-precision 0.1 widens to 0.100000001490116…, so its nine digits end in 1 where the
    // double 0.1 ends in 0; 1.5, 5 and -2.25 come out without padding, while 1e-5 and 1e20 keep
    // exponent notation.
    const std::pair<long double, std::string> cases[] = {
        {0.1, "0.100000000"},
        {0.1f, "0.100000001"},
        {1.5, "1.5"},
        {5.0, "5"},
        {1.0 / 3.0, "0.333333333"},
        {123456.789, "123456.789000000"},
        {-2.25, "-2.25"},
        {1e-5, "1.000000000e-05"}, // the exponent stays
        {1e20, "1e+20"},
        {0.0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CCommonMethod::do_fraction(value), text);

    // A promoted signed char prints as an int, a 3000-character argument comes back whole, and a
    // zero passed to %c ends the result at that byte, so the b behind it is lost.
    EXPECT_EQ(CCommonMethod::StdFormat("%d", static_cast<signed char>(-5)), "-5");
    const std::string longText(3000, 'x');
    EXPECT_EQ(CCommonMethod::StdFormat("[%s]", longText.c_str()), "[" + longText + "]");
    EXPECT_EQ(CCommonMethod::StdFormat("a%cb", 0), "a");
}

TEST(QxCommonMethodTests, Base64BothWays)
{
    const auto encode = [](const std::string& bytes) {
        return CCommonMethod::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()));
    };
    // Padding follows standard base64: one leftover byte gives two = signs, two leftover bytes
    // give one.
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("abc"), "YWJj");
    EXPECT_EQ(encode("a"), "YQ==");
    EXPECT_EQ(encode("ab"), "YWI=");

    // Texts of one or three characters and the empty text are refused; four padding signs give a
    // single zero byte, and the star in YW*j is not refused but yields the bytes pinned here.
    const struct {
        std::string text;
        bool decoded;
        std::string bytes;
    } cases[] = {
        {"YQ==", true, "a"},        {"YWI=", true, "ab"}, {"YWJj", true, "abc"}, {"====", true, std::string(1, '\0')},
        {"YQ=", false, ""},         {"Y", false, ""},     {"", false, ""},       {"YW*j", true, "a`#"},
        {"YWJjZA==", true, "abcd"},
    };
    for (const auto& c : cases) {
        // The count starts at 77 so that a refused text, which must leave it untouched, can be
        // told from a decoded one; a decoded buffer belongs to the caller and is freed with
        // delete[].
        unsigned int length = 77;
        unsigned char* bytes =
            CCommonMethod::Base64Decode(c.text.c_str(), static_cast<unsigned int>(c.text.size()), &length);
        ASSERT_EQ(bytes != nullptr, c.decoded) << c.text;
        if (bytes) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), c.bytes) << c.text;
        } else {
            EXPECT_EQ(length, 77u) << "a refused text leaves the count alone";
        }
        delete[] bytes;
    }
    // A null text is refused even when the count pointer is null as well.
    EXPECT_EQ(CCommonMethod::Base64Decode(nullptr, 4, nullptr), nullptr);

    // The string overload decodes in place and ends at the first zero character, so the group
    // after the zero is never decoded; a refused text stays exactly as it was.
    std::string inPlace = "YWJj";
    EXPECT_TRUE(CCommonMethod::Base64Decode(inPlace));
    EXPECT_EQ(inPlace, "abc");
    std::string cutAtZero = std::string("YQ==\0YWJj", 9);
    EXPECT_TRUE(CCommonMethod::Base64Decode(cutAtZero));
    EXPECT_EQ(cutAtZero, "a");
    std::string refused = "YQ=";
    EXPECT_FALSE(CCommonMethod::Base64Decode(refused));
    EXPECT_EQ(refused, "YQ=");
}

TEST(QxCommonMethodTests, TellsNamesFromNumbersAndOperators)
{
    // isRegex is true for texts that cannot be names: a leading digit, a hyphen, an @, a double
    // &&, the words listed here, TRUE and lowercase null; NULL, a single & or |, an underscore and
    // the empty text all give false.
    const std::pair<std::string, bool> notAName[] = {
        {"1号灯", true}, {"a-b", true},   {"且门", true}, {"或者", true},  {"同时开", true},  {"TRUE", true},
        {"null", true},  {"12", true},    {"x&&y", true}, {"a@b", true},   {"客厅灯", false}, {"a&b", false},
        {"a|b", false},  {"NULL", false}, {"", false},    {"灯_1", false},
    };
    for (const auto& [text, expected] : notAName)
        EXPECT_EQ(CCommonMethod::isRegex(text), expected) << text;

    // isRegexNum accepts the empty text, a lone minus, a leading | or + and digits after one sign,
    // but no point, trailing sign, letter, doubled sign or line break; isRegexNumPlus accepts only
    // plain digits and the empty text.
    const struct {
        std::string text;
        bool num;
        bool plus;
    } numbers[] = {
        {"", true, true},     {"-", true, false},    {"|12", true, false},   {"+7", true, false},
        {"12", true, true},   {"1.5", false, false}, {"-1", true, false},    {"1-", false, false},
        {"a1", false, false}, {"--1", false, false}, {"1\n2", false, false},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(CCommonMethod::isRegexNum(c.text), c.num) << c.text;
        EXPECT_EQ(CCommonMethod::isRegexNumPlus(c.text), c.plus) << c.text;
    }

    // isRegexKey flags &, || and a double quote but not a lone |; isRegexDot finds the full-width
    // comma but not the ASCII one.
    EXPECT_TRUE(CCommonMethod::isRegexKey("a&b"));
    EXPECT_TRUE(CCommonMethod::isRegexKey("a||b"));
    EXPECT_TRUE(CCommonMethod::isRegexKey("\""));
    EXPECT_FALSE(CCommonMethod::isRegexKey("a|b"));
    EXPECT_FALSE(CCommonMethod::isRegexKey("客厅灯"));
    EXPECT_TRUE(CCommonMethod::isRegexDot("甲，乙"));
    EXPECT_FALSE(CCommonMethod::isRegexDot("甲,乙"));
}

TEST(QxCommonMethodTests, DelayPhraseGivesItsWord)
{
    // Only a text that starts with 延时 and has more directly after it matches, and then the prefix
    // is cut off in place; a bare prefix, a space after it, the prefix later in the text or an
    // empty text leave the string unchanged.
    std::string delay = "延时5秒";
    EXPECT_TRUE(CCommonMethod::isHaveDelay(delay));
    EXPECT_EQ(delay, "5秒");
    for (std::string text : {"延时", "延时 5秒", "开灯延时5秒", ""}) {
        const std::string before = text;
        EXPECT_FALSE(CCommonMethod::isHaveDelay(text)) << before;
        EXPECT_EQ(text, before);
    }
}

TEST(QxCommonMethodTests, CopiesBytesIntoVectors)
{
    // PushBackBuffer2Vector appends to what the vector already holds, while Array2Vector replaces
    // it; a null source with a nonzero count still returns true and leaves the vector empty.
    unsigned char bytes[] = {1, 2, 3};
    std::vector<unsigned char> out{9};
    EXPECT_TRUE(CCommonMethod::PushBackBuffer2Vector(bytes, 3, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{9, 1, 2, 3}));
    EXPECT_TRUE(CCommonMethod::Array2Vector(bytes, 2, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2}));
    EXPECT_TRUE(CCommonMethod::Array2Vector(nullptr, 5, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
