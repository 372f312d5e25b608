/*
 * Tests CBasicData as a tagged value. Each constructor sets a type tag and the text that ToString
 * prints. A setter rewrites its own member and the tag. Equality looks at tag, validity and
 * printed text. Copies made by constructor, assignment or Copy keep their own data.
 */
#include "qxcompiler/model/BasicData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using QuixaLanugage::CBasicData;

namespace {

TEST(QxBasicDataTests, TypedValuesCarryTheirTagAndText)
{
    const struct {
        CBasicData value;
        int type;
        std::string text;
    } cases[] = {
        {CBasicData(), 0, ""},
        {CBasicData(true), 2, "1"},
        {CBasicData(false), 2, "0"},
        {CBasicData(static_cast<signed char>(-5)), 3, "-5"},
        {CBasicData(static_cast<short>(-32768)), 4, "-32768"},
        {CBasicData(1234567), 5, "1234567"},
        {CBasicData(-9000000000L), 6, "-9000000000"},
        {CBasicData(0.1f), 7, "0.100000001"},
        {CBasicData(0.1), 8, "0.100000000"},
        {CBasicData(std::string("开")), 9, "开"},
        {CBasicData("literal"), 9, "literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.GetDataType(), c.type);
        EXPECT_EQ(c.value.IsVaild(), c.type != 0);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    EXPECT_EQ(CBasicData(-9000000000L).GetInt64(), -9000000000L);
    EXPECT_DOUBLE_EQ(CBasicData(2.5).GetDouble64(), 2.5);
    EXPECT_TRUE(CBasicData().GetArray().empty());
}

TEST(QxBasicDataTests, SettersTouchOnlyTheirOwnMember)
{
    CBasicData value(7);
    value.SetString("x");
    EXPECT_EQ(value.GetDataType(), QuixaLanugage::TYPE_STRING);
    EXPECT_EQ(value.ToString(), "x");
    // SetString changed the tag but left the stored int32 of 7 in place, so setters never clear
    // the other members.
    EXPECT_EQ(value.GetInt32(), 7);

    // A narrower scalar leaves the upper bytes of the slot as they were.
    CBasicData slot(0x0102030405060708L);
    slot.SetInt8(0);
    // SetInt8(0) overwrites only the low byte, so 0x...0708 becomes 0x...0700, while ToString
    // prints "0" because the tag now reads just that byte.
    EXPECT_EQ(slot.GetInt64(), 0x0102030405060700L);
    EXPECT_EQ(slot.ToString(), "0");

    std::vector<unsigned char> bytes{1, 2};
    CBasicData array;
    array.SetArray(bytes);
    EXPECT_EQ(array.GetDataType(), QuixaLanugage::TYPE_ARRAY);
    EXPECT_EQ(array.GetArray(), bytes);
    EXPECT_EQ(array.ToString(), "");
}

TEST(QxBasicDataTests, EqualityNeedsFlagTagTextAndPrintedValue)
{
    EXPECT_TRUE(CBasicData() == CBasicData());
    // Both print "5", but their tags differ, so they are unequal.
    EXPECT_FALSE(CBasicData(static_cast<signed char>(5)) == CBasicData(5));
    EXPECT_FALSE(CBasicData(std::string("5")) == CBasicData(5));
    EXPECT_TRUE(CBasicData(5) == CBasicData(5));
    EXPECT_FALSE(CBasicData(5).equal(CBasicData(6)));
    EXPECT_TRUE(CBasicData(true).equal(CBasicData(true)));

    std::vector<unsigned char> one{1};
    std::vector<unsigned char> two{2};
    CBasicData left;
    CBasicData right;
    left.SetArray(one);
    right.SetArray(two);
    // Both arrays print "", so different bytes still compare equal.
    EXPECT_TRUE(left == right) << "bytes take no part in the comparison";
}

TEST(QxBasicDataTests, CopiesAreIndependent)
{
    auto source = std::make_unique<CBasicData>(std::string("a"));
    CBasicData constructed(*source);
    CBasicData assigned;
    assigned = *source;
    std::unique_ptr<CBasicData> copied(source->Copy());
    source->SetInt32(3);
    for (const CBasicData* copy : {&constructed, &assigned, copied.get()}) {
        EXPECT_EQ(copy->GetDataType(), QuixaLanugage::TYPE_STRING);
        EXPECT_EQ(copy->ToString(), "a");
    }
    // Dropping the Copy result and then the source leaves the others readable, so none of them
    // shares storage.
    copied.reset();
    EXPECT_EQ(source->ToString(), "3");
    source.reset();
    EXPECT_EQ(constructed.GetString(), "a");

    // Self-assignment must keep the string and its tag intact.
    assigned = assigned;
    EXPECT_EQ(assigned.ToString(), "a");
}

} // namespace
