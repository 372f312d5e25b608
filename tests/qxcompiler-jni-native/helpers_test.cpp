/*
 * Checks the bridge's byte and JSON helpers against fixed answers: Base64 through two encoders and
 * back, where decoding stops, big-endian writing of a 32-bit integer, typed reads of cJSON members
 * with a found flag, and the JSON texts of the version answer and of a log record. Each test
 * deletes the cJSON items it parses, and the text from Convert2JsonStr is released with
 * YSysDep::Free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteConvert.h"
#include "CJsonUtil.h"
#include "JniCompilerLog.h"
#include "YSysDep.h"

namespace {

// A C string handed in ends at its first zero byte, so every case built through this holds no zero
// byte.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(ByteConvertTest, Base64OfTheStandardVectorsAndBack)
{
    // One to six bytes cover each padding length: one leftover byte gives "==", two give "=",
    // three give none.
    const struct {
        const char* bytes;
        const char* base64;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ByteConvert::ToBase64String(Bytes(c.bytes)), c.base64);
        // The second encoder takes a pointer and an unsigned length, and must give the same text
        // as ByteConvert.
        EXPECT_EQ(CJsonUtil::Base64Encode(Bytes(c.bytes).data(), static_cast<unsigned int>(Bytes(c.bytes).size())),
                  c.base64);
        EXPECT_EQ(ByteConvert::FromBase64String(c.base64), Bytes(c.bytes));
    }
    // Every byte value, and the two characters beyond letters and digits.
    std::vector<unsigned char> all;
    // Counting down from 255 to 0 puts every byte value through a round trip.
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<unsigned char>(255 - i));
    EXPECT_EQ(ByteConvert::FromBase64String(ByteConvert::ToBase64String(all)), all);
    // 0xFB 0xFF is split into the six-bit groups 62, 63 and 60 (the last padded with two zero
    // bits), which are '+', '/' and '8', followed by one '='.
    EXPECT_EQ(ByteConvert::ToBase64String(Bytes("\xfb\xff")), "+/8=");
}

TEST(ByteConvertTest, DecodingStopsAtPaddingOrAForeignCharacter)
{
    const struct {
        const char* base64;
        const char* bytes;
    } cases[] = {{"Zm9v=Zm9v", "foo"}, {"Zm9v!Zm9v", "foo"}, {"Zm9v Zm9v", "foo"},
                 {"Zm9vYg", "foob"},   {"Zm9vYmE", "fooba"}, {"Zm9vY", "foo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base64);
        EXPECT_EQ(ByteConvert::FromBase64String(c.base64), Bytes(c.bytes));
    }
    // Neither '=' nor the zero character belongs to the alphabet, while '/' does.
    EXPECT_FALSE(ByteConvert::IsBase64('='));
    EXPECT_FALSE(ByteConvert::IsBase64('\0'));
    EXPECT_TRUE(ByteConvert::IsBase64('/'));
}

TEST(ByteConvertTest, Int32IsWrittenMostSignificantFirst)
{
    unsigned char bytes[4] = {};
    // 0x01020304 comes out as 01 02 03 04. For -2 the two's complement FF FF FF FE is written, and
    // a null output is refused with false.
    ASSERT_TRUE(ByteConvert::Int32toBytesForBigEndian(0x01020304, bytes));
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    ASSERT_TRUE(ByteConvert::Int32toBytesForBigEndian(-2, bytes));
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_FALSE(ByteConvert::Int32toBytesForBigEndian(1, nullptr));
}

TEST(CJsonUtilTest, MembersAreReadOnlyWhenOfTheKindAsked)
{
    cJSON* object = cJSON_Parse(R"({"i":7,"d":2.5,"s":"t","b":true,"f":false,"n":null})");
    cJSON* array = cJSON_Parse(R"([1,2,3])");
    bool found = false;

    // Each typed read gives its value only when the member has that kind. Otherwise it gives 0, ""
    // or false and clears the flag, and a false boolean still counts as found.
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(object, "i", &found), 7);
    EXPECT_TRUE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(object, "s", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadDouble(object, "d", &found), 2.5);
    EXPECT_TRUE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadDouble(object, "b", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadString(object, "s", &found), "t");
    EXPECT_TRUE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadString(object, "n", &found), "");
    EXPECT_FALSE(found);
    EXPECT_TRUE(CJsonUtil::CJsonWrapperReadBool(object, "b", &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(CJsonUtil::CJsonWrapperReadBool(object, "f", &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(CJsonUtil::CJsonWrapperReadBool(object, "i", &found));
    EXPECT_FALSE(found);
    // A missing member, an item that is no object, and no flag to set.
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadString(object, "missing", &found), "");
    EXPECT_FALSE(found);
    // An array has no named members, so "0" is not found in it.
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(array, "0", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(object, "i", nullptr), 7);

    // An object and a null item both count as zero elements.
    EXPECT_EQ(CJsonUtil::GetArraySize(array), 3);
    EXPECT_EQ(CJsonUtil::GetArraySize(object), 0);
    EXPECT_EQ(CJsonUtil::GetArraySize(nullptr), 0);
    cJSON_Delete(array);
    cJSON_Delete(object);
}

TEST(CJsonUtilTest, TextsOfTheBridge)
{
    // The first text is embedded as an escaped string under "Version", not as a nested object.
    EXPECT_EQ(CJsonUtil::MakeVersionJsonStr(R"({"v":"1"})", "4.1.1.14"),
              R"({"Version":"{\"v\":\"1\"}","jniNativeVersion":"4.1.1.14"})");

    char* log = JniCompilerLog(QuixaLanugage::Warning, "低电量").Convert2JsonStr();
    EXPECT_STREQ(log, R"({"priority":2,"log":"低电量"})");
    YSysDep::Free(log);
}

} // namespace
