#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qxcompiler-jni-native/CJsonUtil.h"
#include "qxcompiler-jni-native/JniCompilerLog.h"
#include "qxcompiler-jni-native/JniUtil.h"
#include "qxcompiler-jni-native/Utf16.h"
#include "qxcompiler-jni-native/YSysDep.h"

namespace {

TEST(CJsonUtilTest, MembersAreReadOnlyWhenOfTheKindAsked)
{
    cJSON* object = cJSON_Parse(R"({"i":7,"d":2.5,"s":"t","b":true,"f":false,"n":null})");
    cJSON* array = cJSON_Parse(R"([1,2,3])");
    bool found = false;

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
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(array, "0", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(CJsonUtil::CJsonWrapperReadInt(object, "i", nullptr), 7);

    EXPECT_EQ(CJsonUtil::GetArraySize(array), 3);
    EXPECT_EQ(CJsonUtil::GetArraySize(object), 0);
    EXPECT_EQ(CJsonUtil::GetArraySize(nullptr), 0);
    cJSON_Delete(array);
    cJSON_Delete(object);
}

TEST(CJsonUtilTest, TextsOfTheBridge)
{
    EXPECT_EQ(CJsonUtil::MakeVersionJsonStr(R"({"v":"1"})", "4.1.1.14"),
              R"({"Version":"{\"v\":\"1\"}","jniNativeVersion":"4.1.1.14"})");

    char* log = JniCompilerLog(QuixaLanugage::Warning, "低电量").Convert2JsonStr();
    EXPECT_STREQ(log, R"({"priority":2,"log":"低电量"})");
    YSysDep::Free(log);
}

TEST(Utf16Test, JavaTextsBecomeUtf8ExactlyAndLoneSurrogatesAreFound)
{
    const std::string replaced = "\xEF\xBF\xBD"; // U+FFFD
    const struct {
        std::vector<std::uint16_t> units;
        std::string utf8;
        size_t lone;
    } cases[] = {
        {{'a', 0x00E9, 0x4E2D, 0x0000, 'b'}, std::string("a\xC3\xA9\xE4\xB8\xAD\0b", 8), Utf16::npos},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", Utf16::npos}, // U+1F600
        {{0xDBFF, 0xDFFF, 0xFFFF}, "\xF4\x8F\xBF\xBF\xEF\xBF\xBF", Utf16::npos},
        // A surrogate that is not part of a pair is U+FFFD, and the first one is found.
        {{'a', 0xD800, 'b', 0xDC00}, "a" + replaced + "b" + replaced, 1},
        {{0xDE00, 0xD83D}, replaced + replaced, 0},
        {{'x', 0xD83D}, "x" + replaced, 1},
    };
    for (const auto& c : cases) {
        std::string out = "<";
        EXPECT_EQ(Utf16::AppendUtf8(c.units.data(), c.units.size(), out), c.lone) << c.utf8;
        EXPECT_EQ(out, "<" + c.utf8);
        EXPECT_EQ(Utf16::Utf8Length(c.units.data(), c.units.size()), c.utf8.size()) << c.utf8;
        if (c.lone == Utf16::npos) {
            EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.units) << c.utf8;
        }
    }
    // Bytes that are no UTF-8 reach Java as U+FFFD, one for each ill-formed sequence.
    EXPECT_EQ(Utf16::FromUtf8("a\xF0\x9F!\xFF"), (std::vector<std::uint16_t>{'a', 0xFFFD, '!', 0xFFFD}));
}

// A Java string for the bridge's reading, without a VM: the environment answers
// its length and copies its units, the two calls the bridge reads a string with.
class FakeJavaString {
public:
    explicit FakeJavaString(std::u16string units) : units(std::move(units))
    {
        functions.GetStringLength = [](JNIEnv*, jstring text) { return static_cast<jsize>(Of(text).size()); };
        functions.GetStringRegion = [](JNIEnv*, jstring text, jsize start, jsize count, jchar* into) {
            std::copy_n(Of(text).begin() + start, count, into);
        };
        env.functions = &functions;
    }

    JNIEnv* Env() { return &env; }
    jstring String() { return reinterpret_cast<jstring>(&units); }

private:
    static const std::u16string& Of(jstring text) { return *reinterpret_cast<const std::u16string*>(text); }

    std::u16string units;
    JNINativeInterface_ functions{};
    JNIEnv env{};
};

// The ceiling is held against the bytes the bridge writes, not Java's modified UTF-8
// (six bytes for a character beyond U+FFFF, two for the zero character), also where
// a pair stands across the edge of a slice read from Java (1,024 units).
TEST(JniUtilTest, ATextIsWithinTheCeilingByTheBytesTheBridgeWrites)
{
    const std::u16string emoji = u"\U0001F600";
    const std::u16string pairAcrossASlice = std::u16string(1023, u'a') + emoji;
    const struct {
        const char* name;
        std::u16string text;
        size_t bytes; // of UTF-8 the bridge writes
    } cases[] = {
        {"nothing", u"", 0},
        {"ASCII", u"abc", 3},
        {"zero characters", std::u16string(3, u'\0'), 3},
        {"two- and three-byte characters", u"\u00e9\u4e2d\uffff", 8},
        {"characters beyond U+FFFF", emoji + emoji + emoji, 12},
        {"a lone surrogate, as U+FFFD", {u'a', 0xD800, u'b'}, 5},
        {"a pair across the edge of a slice", pairAcrossASlice, 1027},
        {"a thousand emoji",
         [&] {
             std::u16string text;
             for (int i = 0; i < 1000; ++i)
                 text += emoji;
             return text;
         }(),
         4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJavaString java(c.text);
        EXPECT_EQ(JniUtil::jsting2CStringUTF8(java.Env(), java.String()).utf8.size(), c.bytes);
        EXPECT_TRUE(JniUtil::WithinInputCeiling(java.Env(), java.String(), c.bytes));
        if (c.bytes > 0) {
            EXPECT_FALSE(JniUtil::WithinInputCeiling(java.Env(), java.String(), c.bytes - 1));
        }
    }
    EXPECT_TRUE(JniUtil::WithinInputCeiling(nullptr, nullptr, 0));
}

} // namespace
