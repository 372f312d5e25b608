/*
 * Pins down the type rules of CCommonMethod as table-driven cases: which source type each target
 * type accepts, the looser parameter, relation and assignment checks, how literals become
 * CBasicData values of their smallest natural type, how numeric readings fall back to zero, which
 * names are refused, and the names and file codes of types and operators. Each test keeps its
 * expectations in a local array and loops over it, so a new case is one more row. Returned values
 * are held in unique_ptr, so the test owns and frees them.
 */
#include "language/BasicData.h"
#include "language/CommonMethod.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace LanugageV4;

namespace {

// Short aliases keep the tables narrow; the tests rely on the enum running 0..11 in this order,
// with kU as 0 and kE as 11, because rows, strings and name lists are indexed by that value.
constexpr DataType kU = TYPE_UNKNOW, kV = TYPE_VOID, kB = TYPE_BOOL, kI8 = TYPE_INT8, kI16 = TYPE_INT16,
                   kI32 = TYPE_INT32, kI64 = TYPE_INT64, kF = TYPE_FLOAT, kD = TYPE_DOUBLE, kS = TYPE_STRING,
                   kA = TYPE_ARRAY, kE = TYPE_EOVERRANGE;

// Checks all 144 target/source pairs. Reading a row: int16 "100110000000" accepts source 0
// (unknow), 3 (int8) and 4 (int16). So each integer target takes unknow and equal or narrower
// integers, float takes integers up to int32 but not int64, double takes every number, and bool
// and string take only unknow and themselves.
TEST(TypeRules, CompatibilityMatrix)
{
    // Row: target; columns: sources unknow..EOVERRANGE.
    const struct {
        DataType target;
        // Character s is '1' exactly when source type s must be accepted; any other character
        // means refused.
        const char* accepts; // one character per source type 0..11
    } rows[] = {
        {kU, "000000000000"},   {kV, "000000000000"},   {kB, "101000000000"},   {kI8, "100100000000"},
        {kI16, "100110000000"}, {kI32, "100111000000"}, {kI64, "100111100000"}, {kF, "100111010000"},
        {kD, "100111111000"},   {kS, "100000000100"},   {kA, "000000000000"},   {kE, "000000000000"},
    };
    for (const auto& row : rows) {
        for (int s = 0; s <= 11; ++s) {
            const DataType source = static_cast<DataType>(s);
            // The streamed message names both types so a failing cell can be found in the table.
            EXPECT_EQ(CCommonMethod::CheckDataTypeCompatibility(row.target, source), row.accepts[s] == '1')
                << "target " << row.target << " source " << s;
        }
    }
    // The per-type helpers agree with the matrix rows: int16 refuses int32, float refuses int64,
    // double accepts float and int8 accepts unknow.
    EXPECT_TRUE(CCommonMethod::CheckBool8Compatibility(kB));
    EXPECT_TRUE(CCommonMethod::CheckInt8Compatibility(kU));
    EXPECT_FALSE(CCommonMethod::CheckInt16Compatibility(kI32));
    EXPECT_TRUE(CCommonMethod::CheckInt32Compatibility(kI16));
    EXPECT_TRUE(CCommonMethod::CheckInt64Compatibility(kI64));
    EXPECT_FALSE(CCommonMethod::CheckFloat32Compatibility(kI64));
    EXPECT_TRUE(CCommonMethod::CheckDouble64Compatibility(kF));
    EXPECT_FALSE(CCommonMethod::CheckStringCompatibility(kB));
    // A target outside the enum range accepts nothing, not even unknow.
    EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(static_cast<DataType>(42), kU));
}

// CheckDataTypeFunc is looser than the matrix for a float target: it also takes int64 and double.
// An int32 target still refuses int64, and float still refuses bool.
TEST(TypeRules, ParameterRuleWidensFloat)
{
    EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(kF, kI64));
    EXPECT_TRUE(CCommonMethod::CheckDataTypeFunc(kF, kI64));
    EXPECT_TRUE(CCommonMethod::CheckDataTypeFunc(kF, kD));
    EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(kI32, kI64));
    EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(kF, kB));
}

TEST(TypeRules, RelationAndAssignRules)
{
    // Relations allow equal strings, unknow against unknow and any two numbers (int8 with double),
    // but not bool with a number.
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(kS, kS));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(kU, kU));
    EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType(kB, kI8));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(kI8, kD));
    // The second relation rule refuses strings even against strings, while still comparing int64
    // with float.
    EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType2(kS, kS));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType2(kI64, kF));
    // Assignment accepts equal bool types and refuses a number into a string.
    EXPECT_TRUE(CCommonMethod::CheckassignOperatorDataType(kB, kB));
    EXPECT_FALSE(CCommonMethod::CheckassignOperatorDataType(kS, kI8));
}

// ConvertToConstValue builds a value of the smallest type whose range holds the literal and
// reports that type through the out parameter.
TEST(TypeRules, ConvertToConstValueGivesNaturalType)
{
    struct Case {
        std::string literal;
        DataType type;
        std::string text; // ToString of the value
    };
    // 128 no longer fits int8, so it becomes int16; 2147483648 is one past int32, so int64.
    // -2147483649 gives unknow with empty text, while 18446744073709551615 is int64 whose text
    // reads -1. Hex is sized by value, not digits: 0xFFFFFFFFFFFFFFFF gives int8 -1,
    // 0x8000000000000000 unknow, and a value past 64 bits EOVERRANGE. "0.1" stays float, so its
    // text shows float precision; decimals beyond float range become double; exponent forms, null
    // and bare names give unknow.
    const Case cases[] = {
        {"127", kI8, "127"},
        {"128", kI16, "128"},
        {"-129", kI16, "-129"},
        {"2147483648", kI64, "2147483648"},
        {"-2147483649", kU, ""},
        {"18446744073709551615", kI64, "-1"},
        {"18446744073709551616", kU, ""},
        {"0x1F", kI8, "31"},
        {"0XFFFF", kI32, "65535"},
        {"0xFFFFFFFFFFFFFFFF", kI8, "-1"},
        {"0x8000000000000000", kU, ""},
        {"0x1FFFFFFFFFFFFFFFF", kE, ""},
        {"0x00000000000000000001", kI8, "1"}, // width counts the value, not the digits
        {"True", kB, "true"},
        {"false", kB, "false"},
        {"1.5", kF, "1.5"},
        {"0.1", kF, "0.100000001"},
        {"1" + std::string(40, '0') + ".5", kD, "1e+40"},
        {"0." + std::string(40, '0') + "1", kD, "1e-41"},
        {"1e5", kU, ""},
        {"\"温度\"", kS, "\"温度\""},
        {"null", kU, ""},
        {"name", kU, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        // The out parameter starts at array, a type no case expects, so each case proves it was
        // written.
        DataType type = TYPE_ARRAY;
        std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(c.literal, &type));
        // Every case, unknow ones included, must still return a value object; the assert stops the
        // case before a null is dereferenced.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(value->ToString(), c.text);
        // EOVERRANGE is only reported through the out parameter; the value object itself is typed
        // unknow then.
        EXPECT_EQ(value->GetDataType(), c.type == kE ? kU : c.type);
    }
    // A null out parameter is allowed; the value is still built with its natural type.
    std::unique_ptr<CBasicData> untyped(CCommonMethod::ConvertToConstValue("5", nullptr));
    EXPECT_EQ(untyped->GetDataType(), kI8);
}

// ConvertToCBasicData returns the literal's natural type once it is accepted, not the wanted one:
// "5" asked as int32 comes back as int8. A decimal for int64, unquoted text for string and 300 for
// int8 give null, while "true" is accepted for every numeric type.
TEST(TypeRules, ConvertToCBasicDataAcceptsNarrowerNaturalTypes)
{
    std::unique_ptr<CBasicData> five(CCommonMethod::ConvertToCBasicData(kI32, "5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetDataType(), kI8);
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(kI64, "1.5"), nullptr);
    for (DataType wanted : {kI8, kI16, kI32, kI64, kF, kD}) {
        std::unique_ptr<CBasicData> truth(CCommonMethod::ConvertToCBasicData(wanted, "true"));
        EXPECT_NE(truth, nullptr) << wanted;
    }
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(kS, "abc"), nullptr);
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(kI8, "300"), nullptr);
}

// ConvertToIntValue picks the smallest integer type, e.g. -32769 is one below int16's range and
// becomes int32, and coverBasicDataIntData reads each back unchanged. ConvertToFloatValue moves to
// double only past float range, as with 1e39; infinity stays float.
TEST(TypeRules, NumbersToSmallestValue)
{
    const std::pair<long long, DataType> ints[] = {
        {127, kI8}, {-128, kI8}, {128, kI16}, {-32769, kI32}, {2147483647, kI32}, {2147483648LL, kI64},
    };
    for (const auto& c : ints) {
        std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToIntValue(c.first));
        EXPECT_EQ(value->GetDataType(), c.second) << c.first;
        EXPECT_EQ(CCommonMethod::coverBasicDataIntData(value.get()), c.first);
    }
    std::unique_ptr<CBasicData> big(CCommonMethod::ConvertToFloatValue(1e39));
    EXPECT_EQ(big->GetDataType(), kD);
    std::unique_ptr<CBasicData> small(CCommonMethod::ConvertToFloatValue(0.1));
    EXPECT_EQ(small->GetDataType(), kF);
    std::unique_ptr<CBasicData> inf(CCommonMethod::ConvertToFloatValue(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(inf->GetDataType(), kF);
}

// dataRangeToType names a literal's type without building a value: 300 is int16, "0x10000" is
// typed int8, 2.5 is double, an integer past int64 is EOVERRANGE, and bare or empty text is
// unknow.
TEST(TypeRules, DataRangeToType)
{
    const std::pair<std::string, DataType> cases[] = {
        {"300", kI16}, {"-5", kI8}, {"99999999999999999999", kE},  {"0x10000", kI8}, {"2.5", kD}, {"TRUE", kB},
        {"\"x\"", kS}, {"abc", kU}, {"9223372036854775807", kI64}, {"", kU},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommonMethod::dataRangeToType(c.first), c.second) << c.first;
}

// isDataRange checks a literal against a given type. Integer types take only decimal integers
// within range, so "0x1" and "1.5" fail for int8; float takes integers and decimals up to its
// range; a string must be quoted, though a lone quote passes; bool wants a word, not 1. Lowercase
// null passes for void, array, unknow and int8, but NULL does not; exponent forms fail even for
// double.
TEST(TypeRules, IsDataRange)
{
    struct Case {
        DataType type;
        std::string literal;
        bool accepted;
    };
    const Case cases[] = {
        {kI8, "128", false},
        {kI8, "127", true},
        {kI8, "0x1", false},
        {kI8, "1.5", false},
        {kI16, "99999999999999999999", false},
        {kI32, "-2147483648", true},
        {kI64, "9223372036854775807", true},
        {kI64, "-9223372036854775808", true},
        {kF, "3", true},
        {kF, "2.5", true},
        {kF, "1" + std::string(40, '0'), false},
        {kD, "1" + std::string(40, '0'), true},
        {kS, "abc", false},
        {kS, "\"abc\"", true},
        {kS, "\"", true},
        {kB, "TRUE", true},
        {kB, "1", false},
        {kV, "null", true},
        {kV, "1", false},
        {kA, "null", true},
        {kU, "null", true},
        {kI8, "null", true},
        {kI8, "NULL", false},
        {kD, "1e5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommonMethod::isDataRange(c.type, c.literal), c.accepted)
            << CCommonMethod::dataTypeToString(c.type) << " " << c.literal;
}

TEST(TypeRules, NumericReadings)
{
    // coverBasicDataIntData reads only integer-typed values: text, a double and null give 0, a
    // short gives -7. coverBasicDataDoubleData also widens float and integer values, but still
    // gives 0 for text.
    CBasicData text(std::string("12"));
    CBasicData real(2.75);
    CBasicData single(1.5f);
    CBasicData small(static_cast<short>(-7));
    EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&text), 0);
    EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&real), 0);
    EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&small), -7);
    EXPECT_EQ(CCommonMethod::coverBasicDataIntData(nullptr), 0);
    EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&real), 2.75);
    EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&single), 1.5);
    EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&small), -7.0);
    EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&text), 0.0);

    // coverIntData parses by the declared type: int32 and string both parse "42", array gives 0
    // and unparsable text gives 0. coverDoubleData with an integer type keeps only the integer
    // part of "2.5", and string gives 0.
    EXPECT_EQ(CCommonMethod::coverIntData(kI32, "42"), 42);
    EXPECT_EQ(CCommonMethod::coverIntData(kS, "42"), 42);
    EXPECT_EQ(CCommonMethod::coverIntData(kA, "42"), 0);
    EXPECT_EQ(CCommonMethod::coverIntData(kI32, "x"), 0);
    EXPECT_EQ(CCommonMethod::coverDoubleData(kD, "2.5"), 2.5);
    EXPECT_EQ(CCommonMethod::coverDoubleData(kI16, "2.5"), 2.0);
    EXPECT_EQ(CCommonMethod::coverDoubleData(kS, "2.5"), 0.0);
}

// isRegex is true for text that cannot be a name: operator and punctuation characters, a leading
// digit or sign, and the literals TRUE, false and null. Single | and &, a space, non-ASCII
// letters, Null and empty text are not refused.
TEST(TypeRules, NamingRule)
{
    for (const char* bad : {"a+b", "1abc", "TRUE", "false", "null",   "12",  "-3",  "a,b", "a||b", "a&&b",
                            "x(",  "q\"",  "a!",   "a?b",   "温度=1", "a@b", "x;y", "p<q", "m/n",  "k:v"})
        EXPECT_TRUE(CCommonMethod::isRegex(bad)) << bad;
    for (const char* good : {"a|b", "a&b", "温度", "Null", "_x1", "", "a b"})
        EXPECT_FALSE(CCommonMethod::isRegex(good)) << good;
}

// Type names follow the enum order, and anything outside 0..11 gives empty text. The file codes
// map unknow, array and EOVERRANGE alike to 41, and the other nine types to 32..40.
TEST(TypeRules, TypeNamesAndFileCodes)
{
    const char* names[] = {"unknow", "void",  "bool",   "int8",   "int16", "int32",
                           "int64",  "float", "double", "string", "array", "EOVERRANGE"};
    const int codes[] = {41, 32, 39, 33, 34, 35, 36, 37, 38, 40, 41, 41};
    for (int t = 0; t <= 11; ++t) {
        EXPECT_EQ(CCommonMethod::dataTypeToString(static_cast<DataType>(t)), names[t]);
        EXPECT_EQ(CCommonMethod::DataTypeToYLCDataType(static_cast<DataType>(t)), codes[t]) << t;
    }
    EXPECT_EQ(CCommonMethod::dataTypeToString(static_cast<DataType>(12)), "");
    EXPECT_EQ(CCommonMethod::dataTypeToString(static_cast<DataType>(-1)), "");

    // Operator text must match whole: unknown text, empty text, "=>", "===" and a single "&" all
    // fall back to 88, the same code as ",".
    const std::pair<std::string, int> ops[] = {
        {"@", 65},  {":", 66}, {"&&", 67}, {";", 68}, {"=", 69}, {"==", 70}, {"||", 71}, {"!=", 72},  {">=", 73},
        {"<=", 74}, {"<", 75}, {">", 76},  {"(", 77}, {")", 78}, {"\"", 79}, {"!", 82},  {"?", 83},   {"+", 84},
        {"-", 85},  {"*", 86}, {"/", 87},  {",", 88}, {"", 88},  {"=>", 88}, {"&", 88},  {"===", 88}, {"温度", 88},
    };
    for (const auto& op : ops)
        EXPECT_EQ(CCommonMethod::StrToYLCOperatorCode(op.first), op.second) << op.first;
}

} // namespace
