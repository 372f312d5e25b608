/*
 * These tests pin how CBasicData holds one value: a type code, a text kept beside the typed
 * number, and a byte array, each read and set on its own. A default value is not valid, has type 0
 * and reads as zero or empty through every getter. Typed constructors and SetValue set the type
 * code and what ToString prints. Setters change the type and one member and leave the others,
 * while copies and moves carry every member. Equality weighs the valid flag, type, text and
 * printed value, but not the bytes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "language/BasicData.h"

using namespace LanugageV4;

TEST(BasicData, DefaultValueIsInvalidAndEmpty)
{
    CBasicData value;
    EXPECT_FALSE(value.IsVaild());
    EXPECT_EQ(value.GetDataType(), 0);
    EXPECT_FALSE(value.GetBool());
    EXPECT_EQ(value.GetInt8(), 0);
    EXPECT_EQ(value.GetInt16(), 0);
    EXPECT_EQ(value.GetInt32(), 0);
    EXPECT_EQ(value.GetInt64(), 0);
    EXPECT_EQ(value.GetFloat32(), 0.0f);
    EXPECT_EQ(value.GetDouble64(), 0.0);
    EXPECT_EQ(value.GetString(), "");
    EXPECT_EQ(value.ToString(), "");
    EXPECT_TRUE(value.GetArray().empty());
}

TEST(BasicData, TypedConstructorsSetTypeAndText)
{
    // Each case gives the type code the constructor must set and the exact text ToString prints.
    // For example, 100.0 prints "100" with no point, and 0.1f prints "0.100000001" because the
    // float is printed as the value it really holds. The smallest int64 is written as
    // -9223372036854775807LL - 1 because the literal 9223372036854775808 does not fit in a long
    // long.
    struct Case {
        CBasicData value;
        int type;
        const char* text;
    };
    const Case cases[] = {
        {CBasicData(static_cast<signed char>(-1)), 3, "-1"},
        {CBasicData(static_cast<signed char>(-128)), 3, "-128"},
        {CBasicData(static_cast<short>(-32768)), 4, "-32768"},
        {CBasicData(2147483647), 5, "2147483647"},
        {CBasicData(-9223372036854775807LL - 1), 6, "-9223372036854775808"},
        {CBasicData(0.1f), 7, "0.100000001"},
        {CBasicData(1.0 / 3.0), 8, "0.333333333"},
        {CBasicData(2.5), 8, "2.5"},
        {CBasicData(100.0), 8, "100"},
        {CBasicData(true), 2, "true"},
        {CBasicData(false), 2, "false"},
        {CBasicData(std::string("中文")), 9, "中文"},
        {CBasicData("abc"), 9, "abc"},
    };
    for (const Case& c : cases) {
        // The printed text names the failing case, since the loop runs every case under one test.
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.value.IsVaild());
        EXPECT_EQ(c.value.GetDataType(), c.type);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(BasicData, SetValueReadsLiteralAndKeepsItAsText)
{
    // SetValue keeps the literal verbatim as the string, which GetString returns, while ToString
    // prints the parsed value. So "+127" prints "127", and "null" prints "0" for INT32 but "null"
    // for VOID. TYPE_ARRAY, TYPE_UNKNOW and TYPE_EOVERRANGE are all stored as type 9 and print the
    // literal itself.
    struct Case {
        DataType type;
        std::string literal;
        int storedType;
        const char* text;
    };
    const Case cases[] = {
        {TYPE_INT32, "null", 5, "0"},
        {TYPE_VOID, "null", 1, "null"},
        {TYPE_BOOL, "FALSE", 2, "false"},
        {TYPE_BOOL, "True", 2, "true"},
        {TYPE_INT8, "-128", 3, "-128"},
        {TYPE_INT8, "+127", 3, "127"},
        {TYPE_INT16, "-32768", 4, "-32768"},
        {TYPE_INT32, "2147483647", 5, "2147483647"},
        {TYPE_INT32, "-2147483648", 5, "-2147483648"},
        {TYPE_INT64, "9223372036854775807", 6, "9223372036854775807"},
        {TYPE_INT64, "-9223372036854775808", 6, "-9223372036854775808"},
        {TYPE_FLOAT, "1.5", 7, "1.5"},
        {TYPE_DOUBLE, "-0.25", 8, "-0.25"},
        {TYPE_DOUBLE, "3", 8, "3"},
        {TYPE_STRING, "\"abc\"", 9, "\"abc\""},
        {TYPE_ARRAY, "abc", 9, "abc"},
        {TYPE_UNKNOW, "abc", 9, "abc"},
        {TYPE_EOVERRANGE, "99999999999999999999", 9, "99999999999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        CBasicData value;
        std::string literal = c.literal;
        value.SetValue(c.type, literal);
        EXPECT_TRUE(value.IsVaild());
        EXPECT_EQ(value.GetDataType(), c.storedType);
        EXPECT_EQ(value.GetString(), c.literal);
        EXPECT_EQ(value.ToString(), c.text);
    }
}

// Beyond the text, SetValue fills the member of that width, so the matching getter returns the
// parsed number, and "null" read as INT32 gives 0.
TEST(BasicData, SetValueStoresTheTypedMember)
{
    std::string literal = "-128";
    CBasicData int8;
    int8.SetValue(TYPE_INT8, literal);
    EXPECT_EQ(int8.GetInt8(), -128);

    literal = "null";
    CBasicData nullInt;
    nullInt.SetValue(TYPE_INT32, literal);
    EXPECT_EQ(nullInt.GetInt32(), 0);

    literal = "-5";
    CBasicData int64;
    int64.SetValue(TYPE_INT64, literal);
    EXPECT_EQ(int64.GetInt64(), -5);

    literal = "0.5";
    CBasicData single;
    single.SetValue(TYPE_FLOAT, literal);
    EXPECT_EQ(single.GetFloat32(), 0.5f);
}

TEST(BasicData, SettersLeaveOtherMembersAlone)
{
    // Each setter switches the type code and fills only its own member. After SetString, GetInt32
    // still returns 42. After SetArray, ToString prints the kept text "text". After SetInt16(7),
    // it prints "7" while the text and bytes stay.
    CBasicData value(42);
    value.SetString("text");
    EXPECT_EQ(value.GetDataType(), TYPE_STRING);
    EXPECT_EQ(value.GetInt32(), 42);

    std::vector<unsigned char> bytes = {1, 2, 3};
    value.SetArray(bytes);
    EXPECT_EQ(value.GetDataType(), TYPE_ARRAY);
    EXPECT_EQ(value.GetString(), "text");
    EXPECT_EQ(value.ToString(), "text");
    EXPECT_EQ(value.GetArray(), bytes);

    value.SetInt16(7);
    EXPECT_EQ(value.ToString(), "7");
    EXPECT_EQ(value.GetString(), "text");
    EXPECT_EQ(value.GetArray(), bytes);
}

TEST(BasicData, CopiesAreIndependent)
{
    std::vector<unsigned char> bytes = {9, 8};
    auto original = std::make_unique<CBasicData>(std::string("t"));
    original->SetArray(bytes);
    original->SetInt32(5);

    // The three copies are taken while the original holds 5. Setting it to 6 and then destroying
    // it shows that none of them shares storage with it.
    CBasicData constructed(*original);
    CBasicData assigned;
    assigned = *original;
    std::unique_ptr<CBasicData> copied(original->Copy());
    original->SetInt32(6);
    original.reset();

    const CBasicData* copies[] = {&constructed, &assigned, copied.get()};
    for (const CBasicData* copy : copies) {
        EXPECT_TRUE(copy->IsVaild());
        EXPECT_EQ(copy->GetDataType(), TYPE_INT32);
        EXPECT_EQ(copy->GetInt32(), 5);
        EXPECT_EQ(copy->GetString(), "t");
        EXPECT_EQ(copy->GetArray(), bytes);
    }

    // Assigning a value to itself must leave its contents whole.
    assigned = assigned;
    EXPECT_EQ(assigned.GetInt32(), 5);
}

TEST(BasicData, MoveAssignmentTakesTheWholeValue)
{
    CBasicData target;
    target.SetValue(TYPE_INT64, "123456789012");
    target.SetArray({1, 2});
    // Unlike the setters, move assignment replaces the text and bytes too, so the earlier literal
    // and array are gone.
    target = CBasicData(static_cast<signed char>(-3));
    EXPECT_TRUE(target.IsVaild());
    EXPECT_EQ(target.GetDataType(), TYPE_INT8);
    EXPECT_EQ(target.GetInt8(), -3);
    EXPECT_EQ(target.GetString(), "");
    EXPECT_TRUE(target.GetArray().empty());
    EXPECT_EQ(target.ToString(), "-3");
}

TEST(BasicData, EqualityComparesFlagTypeTextAndPrintedValue)
{
    CBasicData ten(10);
    EXPECT_TRUE(ten.equal(ten));
    EXPECT_TRUE(ten == CBasicData(10));
    EXPECT_FALSE(ten == CBasicData(11));
    // Same number, but an int64 has a different type code, so the values differ.
    EXPECT_FALSE(ten == CBasicData(10LL));

    std::string literal = "10";
    CBasicData fromLiteral;
    fromLiteral.SetValue(TYPE_INT32, literal);
    EXPECT_EQ(fromLiteral.GetInt32(), 10);
    // fromLiteral keeps the text "10" while ten has empty text, so they differ although both hold
    // 10.
    EXPECT_FALSE(ten.equal(fromLiteral));

    // Bytes of an array take no part in the comparison.
    std::vector<unsigned char> one = {1}, two = {2};
    CBasicData left, right;
    left.SetArray(one);
    right.SetArray(two);
    EXPECT_TRUE(left == right);

    // The default value is not valid while an empty string is, so they differ although both print
    // "".
    EXPECT_FALSE(CBasicData() == CBasicData(std::string("")));
}

// A compile keeps a value for every constant of every statement; text and bytes,
// which few of them have, must not make every number larger.
TEST(BasicData, ANumberKeepsNoRoomForTextOrBytes)
{
    EXPECT_LE(sizeof(CBasicData), 24u);
}
