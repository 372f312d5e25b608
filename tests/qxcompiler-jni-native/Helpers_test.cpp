#include <gtest/gtest.h>

#include <string>

#include "qxcompiler-jni-native/CJsonUtil.h"
#include "qxcompiler-jni-native/JniCompilerLog.h"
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

} // namespace
