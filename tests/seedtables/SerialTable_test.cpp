/*
 * Checks the JSON text that serialTable builds from the loaded tables. An untouched data object
 * gives two empty lists. A loaded one lists variables and then functions, each by id, with
 * constants left out. Quotes and backslashes in keys come out escaped. Serial copies the returned
 * C string and hands the buffer to std::free.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/seedtables/LanguageDataFixture.h"

using namespace LanugageV4;

namespace {

std::string Serial(CLanguageData& data)
{
    char* text = data.serialTable();
    EXPECT_NE(text, nullptr);
    // A null result has already failed the check above; the empty copy lets the comparison fail
    // too instead of crashing.
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

} // namespace

TEST(SeedSerialTable, EmptyDataObject)
{
    LanguageDataFixture fixture;
    // Neither setLanguageConfig nor LoadData is needed before serialTable.
    EXPECT_EQ(Serial(fixture.Data()), "{\"variableList\":[],\"functionList\":[]}");
}

// Listed by id (not by the name order of the tables), constants left out,
// overloads one by one, the escaped "|" of a key kept with its backslash.
TEST(SeedSerialTable, FullTable)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    ASSERT_TRUE(data.LoadData(ReadFixture("full_table.txt")));
    // The literal's four backslashes are two in the text: the kept backslash of key\|temp, escaped
    // once more for JSON.
    EXPECT_EQ(Serial(data),
              "{\"variableList\":["
              "{\"variableName\":\"灯\",\"dataType\":\"bool\",\"variableKey\":\"key-light\"},"
              "{\"variableName\":\"温度\",\"dataType\":\"int16\",\"variableKey\":\"key\\\\|temp\"},"
              "{\"variableName\":\"模式\",\"dataType\":\"int8\",\"variableKey\":\"key-mode\"}],"
              "\"functionList\":["
              "{\"functionName\":\"延时\",\"paramList\":[\"int32\"],\"returnDataType\":\"void\","
              "\"functionKey\":\"fn-delay\"},"
              "{\"functionName\":\"设置\",\"paramList\":[\"int32\",\"int32\"],"
              "\"returnDataType\":\"bool\",\"functionKey\":\"fn-set-2\"},"
              "{\"functionName\":\"设置\",\"paramList\":[\"string\"],\"returnDataType\":\"bool\","
              "\"functionKey\":\"fn-set-s\"}]}");
}

TEST(SeedSerialTable, EscapesAndEveryTypeName)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    // Each remaining type name appears once among the variables. The constant row must not reach
    // the output. The function row has an empty parameter list and a tab-padded key that is
    // trimmed to fk.
    ASSERT_TRUE(data.LoadData("<<变量表>>\n变量名称|数据类型|唯一标识\n"
                              "b|double|k\"q\\z\nv|void|1\nf|float|2\ns|string|3\nl|int64|4\n"
                              "<<常量表>>\n常量名称|数据类型|常量值\nc|int8|1\n"
                              "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n"
                              "无参||string|\tfk\t\n"
                              "<<语句表>>\n语句内容\nb=1@b=0!\n"));
    // The key k"q\z, read as written, comes out as k\"q\\z: a backslash before the quote and the
    // backslash doubled.
    EXPECT_EQ(Serial(data),
              "{\"variableList\":["
              "{\"variableName\":\"b\",\"dataType\":\"double\",\"variableKey\":\"k\\\"q\\\\z\"},"
              "{\"variableName\":\"v\",\"dataType\":\"void\",\"variableKey\":\"1\"},"
              "{\"variableName\":\"f\",\"dataType\":\"float\",\"variableKey\":\"2\"},"
              "{\"variableName\":\"s\",\"dataType\":\"string\",\"variableKey\":\"3\"},"
              "{\"variableName\":\"l\",\"dataType\":\"int64\",\"variableKey\":\"4\"}],"
              "\"functionList\":["
              "{\"functionName\":\"无参\",\"paramList\":[],\"returnDataType\":\"string\","
              "\"functionKey\":\"fk\"}]}");
}
