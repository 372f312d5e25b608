#include "language/BasicData.h"
#include "language/CommonMethod.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace LanugageV4;

namespace {

constexpr DataType U = TYPE_UNKNOW, V = TYPE_VOID, B = TYPE_BOOL, I8 = TYPE_INT8, I16 = TYPE_INT16, I32 = TYPE_INT32,
                   I64 = TYPE_INT64, F = TYPE_FLOAT, D = TYPE_DOUBLE, S = TYPE_STRING, A = TYPE_ARRAY,
                   E = TYPE_EOVERRANGE;

TEST(TypeRules, CompatibilityMatrix)
{
    // Row: target; columns: sources unknow..EOVERRANGE.
    const struct {
        DataType target;
        const char* accepts; // one character per source type 0..11
    } rows[] = {
        {U, "000000000000"},   {V, "000000000000"},   {B, "101000000000"},   {I8, "100100000000"},
        {I16, "100110000000"}, {I32, "100111000000"}, {I64, "100111100000"}, {F, "100111010000"},
        {D, "100111111000"},   {S, "100000000100"},   {A, "000000000000"},   {E, "000000000000"},
    };
    for (const auto& row : rows) {
        for (int s = 0; s <= 11; ++s) {
            const DataType source = static_cast<DataType>(s);
            EXPECT_EQ(CCommonMethod::CheckDataTypeCompatibility(row.target, source), row.accepts[s] == '1')
                << "target " << row.target << " source " << s;
        }
    }
    EXPECT_TRUE(CCommonMethod::CheckBool8Compatibility(B));
    EXPECT_TRUE(CCommonMethod::CheckInt8Compatibility(U));
    EXPECT_FALSE(CCommonMethod::CheckInt16Compatibility(I32));
    EXPECT_TRUE(CCommonMethod::CheckInt32Compatibility(I16));
    EXPECT_TRUE(CCommonMethod::CheckInt64Compatibility(I64));
    EXPECT_FALSE(CCommonMethod::CheckFloat32Compatibility(I64));
    EXPECT_TRUE(CCommonMethod::CheckDouble64Compatibility(F));
    EXPECT_FALSE(CCommonMethod::CheckStringCompatibility(B));
    EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(static_cast<DataType>(42), U));
}

TEST(TypeRules, ParameterRuleWidensFloat)
{
    EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(F, I64));
    EXPECT_TRUE(CCommonMethod::CheckDataTypeFunc(F, I64));
    EXPECT_TRUE(CCommonMethod::CheckDataTypeFunc(F, D));
    EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(I32, I64));
    EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(F, B));
}

TEST(TypeRules, RelationAndAssignRules)
{
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(S, S));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(U, U));
    EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType(B, I8));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(I8, D));
    EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType2(S, S));
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType2(I64, F));
    EXPECT_TRUE(CCommonMethod::CheckassignOperatorDataType(B, B));
    EXPECT_FALSE(CCommonMethod::CheckassignOperatorDataType(S, I8));
}

TEST(TypeRules, ConvertToConstValueGivesNaturalType)
{
    struct Case {
        std::string literal;
        DataType type;
        std::string text; // ToString of the value
    };
    const Case cases[] = {
        {"127", I8, "127"},
        {"128", I16, "128"},
        {"-129", I16, "-129"},
        {"2147483648", I64, "2147483648"},
        {"-2147483649", U, ""},
        {"18446744073709551615", I64, "-1"},
        {"18446744073709551616", U, ""},
        {"0x1F", I8, "31"},
        {"0XFFFF", I32, "65535"},
        {"0xFFFFFFFFFFFFFFFF", I8, "-1"},
        {"0x8000000000000000", U, ""},
        {"0x1FFFFFFFFFFFFFFFF", E, ""},
        {"0x00000000000000000001", I8, "1"}, // width counts the value, not the digits
        {"True", B, "true"},
        {"false", B, "false"},
        {"1.5", F, "1.5"},
        {"0.1", F, "0.100000001"},
        {"1" + std::string(40, '0') + ".5", D, "1e+40"},
        {"0." + std::string(40, '0') + "1", D, "1e-41"},
        {"1e5", U, ""},
        {"\"温度\"", S, "\"温度\""},
        {"null", U, ""},
        {"name", U, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        DataType type = TYPE_ARRAY;
        std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(c.literal, &type));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(value->ToString(), c.text);
        EXPECT_EQ(value->GetDataType(), c.type == E ? U : c.type);
    }
    std::unique_ptr<CBasicData> untyped(CCommonMethod::ConvertToConstValue("5", nullptr));
    EXPECT_EQ(untyped->GetDataType(), I8);
}

TEST(TypeRules, ConvertToCBasicDataAcceptsNarrowerNaturalTypes)
{
    std::unique_ptr<CBasicData> five(CCommonMethod::ConvertToCBasicData(I32, "5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetDataType(), I8);
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(I64, "1.5"), nullptr);
    for (DataType wanted : {I8, I16, I32, I64, F, D}) {
        std::unique_ptr<CBasicData> truth(CCommonMethod::ConvertToCBasicData(wanted, "true"));
        EXPECT_NE(truth, nullptr) << wanted;
    }
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(S, "abc"), nullptr);
    EXPECT_EQ(CCommonMethod::ConvertToCBasicData(I8, "300"), nullptr);
}

TEST(TypeRules, NumbersToSmallestValue)
{
    const std::pair<long long, DataType> ints[] = {
        {127, I8}, {-128, I8}, {128, I16}, {-32769, I32}, {2147483647, I32}, {2147483648LL, I64},
    };
    for (const auto& c : ints) {
        std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToIntValue(c.first));
        EXPECT_EQ(value->GetDataType(), c.second) << c.first;
        EXPECT_EQ(CCommonMethod::coverBasicDataIntData(value.get()), c.first);
    }
    std::unique_ptr<CBasicData> big(CCommonMethod::ConvertToFloatValue(1e39));
    EXPECT_EQ(big->GetDataType(), D);
    std::unique_ptr<CBasicData> small(CCommonMethod::ConvertToFloatValue(0.1));
    EXPECT_EQ(small->GetDataType(), F);
    std::unique_ptr<CBasicData> inf(CCommonMethod::ConvertToFloatValue(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(inf->GetDataType(), F);
}

TEST(TypeRules, DataRangeToType)
{
    const std::pair<std::string, DataType> cases[] = {
        {"300", I16}, {"-5", I8}, {"99999999999999999999", E},  {"0x10000", I8}, {"2.5", D}, {"TRUE", B},
        {"\"x\"", S}, {"abc", U}, {"9223372036854775807", I64}, {"", U},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommonMethod::dataRangeToType(c.first), c.second) << c.first;
}

TEST(TypeRules, IsDataRange)
{
    struct Case {
        DataType type;
        std::string literal;
        bool accepted;
    };
    const Case cases[] = {
        {I8, "128", false},
        {I8, "127", true},
        {I8, "0x1", false},
        {I8, "1.5", false},
        {I16, "99999999999999999999", false},
        {I32, "-2147483648", true},
        {I64, "9223372036854775807", true},
        {I64, "-9223372036854775808", true},
        {F, "3", true},
        {F, "2.5", true},
        {F, "1" + std::string(40, '0'), false},
        {D, "1" + std::string(40, '0'), true},
        {S, "abc", false},
        {S, "\"abc\"", true},
        {S, "\"", true},
        {B, "TRUE", true},
        {B, "1", false},
        {V, "null", true},
        {V, "1", false},
        {A, "null", true},
        {U, "null", true},
        {I8, "null", true},
        {I8, "NULL", false},
        {D, "1e5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommonMethod::isDataRange(c.type, c.literal), c.accepted)
            << CCommonMethod::dataTypeToString(c.type) << " " << c.literal;
}

TEST(TypeRules, NumericReadings)
{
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

    EXPECT_EQ(CCommonMethod::coverIntData(I32, "42"), 42);
    EXPECT_EQ(CCommonMethod::coverIntData(S, "42"), 42);
    EXPECT_EQ(CCommonMethod::coverIntData(A, "42"), 0);
    EXPECT_EQ(CCommonMethod::coverIntData(I32, "x"), 0);
    EXPECT_EQ(CCommonMethod::coverDoubleData(D, "2.5"), 2.5);
    EXPECT_EQ(CCommonMethod::coverDoubleData(I16, "2.5"), 2.0);
    EXPECT_EQ(CCommonMethod::coverDoubleData(S, "2.5"), 0.0);
}

TEST(TypeRules, NamingRule)
{
    for (const char* bad : {"a+b", "1abc", "TRUE", "false", "null",   "12",  "-3",  "a,b", "a||b", "a&&b",
                            "x(",  "q\"",  "a!",   "a?b",   "温度=1", "a@b", "x;y", "p<q", "m/n",  "k:v"})
        EXPECT_TRUE(CCommonMethod::isRegex(bad)) << bad;
    for (const char* good : {"a|b", "a&b", "温度", "Null", "_x1", "", "a b"})
        EXPECT_FALSE(CCommonMethod::isRegex(good)) << good;
}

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

    const std::pair<std::string, int> ops[] = {
        {"@", 65},  {":", 66}, {"&&", 67}, {";", 68}, {"=", 69}, {"==", 70}, {"||", 71}, {"!=", 72},  {">=", 73},
        {"<=", 74}, {"<", 75}, {">", 76},  {"(", 77}, {")", 78}, {"\"", 79}, {"!", 82},  {"?", 83},   {"+", 84},
        {"-", 85},  {"*", 86}, {"/", 87},  {",", 88}, {"", 88},  {"=>", 88}, {"&", 88},  {"===", 88}, {"温度", 88},
    };
    for (const auto& op : ops)
        EXPECT_EQ(CCommonMethod::StrToYLCOperatorCode(op.first), op.second) << op.first;
}

} // namespace
