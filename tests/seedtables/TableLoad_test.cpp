/*
 * Checks how LoadData reads a pipe-separated, sectioned table text into variables, constants,
 * overloaded functions and statements. Section order and line layout do not change the result. Ids
 * are handed out per kind in row order, and cells are trimmed. Overload lookup needs exact
 * parameter types, and a bad row or a repeated key stops the load with one logged error. Each test
 * uses its own fixture, calls ConfiguredData before loading and reads errors from the fixture's
 * recorder; the last drives the data object's logging front directly.
 */
#include <gtest/gtest.h>

#include "language/BasicObject.h"
#include "language/ErrorCode.h"
#include "language/FuncDesObject.h"
#include "language/Function.h"
#include "language/LanguageField.h"
#include "language/Operator.h"
#include "tests/seedtables/LanguageDataFixture.h"

using namespace LanugageV4;

namespace {

const char kMinimalText[] = "<<变量表>>\n"
                            "变量名称|数据类型|唯一标识\n"
                            "灯|bool|k1\n"
                            "<<语句表>>\n"
                            "语句内容\n"
                            "灯==1@灯=0!\n";

// Name and id joined as name#id, so a single vector comparison checks order and numbering at once.
std::vector<std::string> NamesOf(const std::vector<CBasicObject*>& objects)
{
    std::vector<std::string> names;
    for (CBasicObject* object : objects) {
        names.push_back(object->GetName() + "#" + std::to_string(object->GetId()));
    }
    return names;
}

// The statements as texts of their own, to compare and print.
std::map<int, std::string> TextsOf(const StatementMap& statements)
{
    // Copied into a std::map keyed by line, so the comparison runs in line order on a standard
    // type.
    return std::map<int, std::string>(statements.begin(), statements.end());
}

std::vector<std::string> NamesOf(const std::vector<CFunction*>& functions)
{
    std::vector<std::string> names;
    for (CFunction* function : functions) {
        names.push_back(function->GetName() + "#" + std::to_string(function->GetId()));
    }
    return names;
}

} // namespace

// Sections in scrambled order, comments, blank rows, padded cells, an escaped
// "|" in a key, value descriptions with blanks, a commented constant row.
TEST(SeedTableLoad, ReadsEverySectionOfAScrambledText)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    const std::string text = ReadFixture("full_table.txt");
    ASSERT_TRUE(data.LoadData(text));
    // The fixture logs at LEVEL_DEBUG, so a clean load must emit no record of any level, not just
    // no error.
    EXPECT_TRUE(fixture.log.records.empty());
    EXPECT_FALSE(data.HasErr());

    // Variables first, in row order, whatever their place in the text.
    std::vector<CBasicObject*> variables = data.getValueVec();
    EXPECT_EQ(NamesOf(variables), (std::vector<std::string>{"灯#0", "温度#1", "模式#2"}));
    struct Expected {
        DataType type;
        std::string key;
        DesType desType;
        std::string description;
    };
    // Listed in the same order as the loaded variables. A row without a description still gets a
    // DesNone description with an empty source. A description keeps its inner blanks, as in {关=0,
    // 开=1}.
    const Expected expected[] = {{TYPE_BOOL, "key-light", DesNone, ""},
                                 {TYPE_INT16, "key\\|temp", DesInterval, "[-40,80]"},
                                 {TYPE_INT8, "key-mode", DesAliasList, "{关=0, 开=1}"}};
    for (size_t i = 0; i < variables.size(); ++i) {
        SCOPED_TRACE(variables[i]->GetName());
        CLanguageField* field = variables[i]->GetLf();
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->IsConst());
        EXPECT_EQ(field->GetDataType(), expected[i].type);
        EXPECT_EQ(field->GetKey(), expected[i].key);
        ASSERT_NE(field->GetValueDes(), nullptr);
        EXPECT_EQ(field->GetValueDes()->GetType(), expected[i].desType);
        EXPECT_EQ(field->GetValueDes()->GetSrcName(), expected[i].description);
        // Variables carry a type and a description but no value.
        EXPECT_EQ(variables[i]->GetDataValue(), nullptr);
    }
    // The description records the line of its row in full_table.txt.
    EXPECT_EQ(variables[2]->GetLf()->GetValueDes()->GetSrcRow(), 22);

    // Constants continue the ids of the variables; the commented row takes none.
    std::vector<CBasicObject*> constants = data.getConstVec();
    // Ids 3 and 4 follow the variables' 0 to 2, so variables and constants share one numbering.
    EXPECT_EQ(NamesOf(constants), (std::vector<std::string>{"最大值#3", "问候#4"}));
    for (CBasicObject* constant : constants) {
        EXPECT_TRUE(constant->GetLf()->IsConst());
        // Constants get neither a key nor a description; their value is parsed instead.
        EXPECT_EQ(constant->GetLf()->GetKey(), "");
        EXPECT_EQ(constant->GetLf()->GetValueDes(), nullptr);
    }
    ASSERT_NE(constants[0]->GetDataValue(), nullptr);
    EXPECT_EQ(constants[0]->GetDataValue()->GetDataType(), TYPE_INT32);
    EXPECT_EQ(constants[0]->GetDataValue()->GetInt32(), 100);
    EXPECT_EQ(constants[1]->GetDataValue()->GetDataType(), TYPE_STRING);
    // The string constant keeps its surrounding quotes in the stored value.
    EXPECT_EQ(constants[1]->GetDataValue()->GetString(), "\"你好\"");
    // Three variables plus two constants make up the five basic objects.
    EXPECT_EQ(data.GetBasicObjects().size(), 5u);

    // Functions restart at 0, each overload with its own id.
    std::vector<CFunction*> functions = data.getFuncVec();
    // Functions count from 0 in their own numbering, apart from variables and constants.
    EXPECT_EQ(NamesOf(functions), (std::vector<std::string>{"延时#0", "设置#1", "设置#2"}));
    EXPECT_EQ(functions[0]->GetParamsList(), std::vector<DataType>{TYPE_INT32});
    EXPECT_EQ(functions[0]->GetReturnDT(), TYPE_VOID);
    EXPECT_EQ(functions[0]->GetFunctionKey(), "fn-delay");
    ASSERT_NE(functions[0]->GetFuncDes(), nullptr);
    EXPECT_EQ(functions[0]->GetFuncDes()->GetSrcName(), "[0,100]");
    EXPECT_EQ(functions[1]->GetParamsList(), (std::vector<DataType>{TYPE_INT32, TYPE_INT32}));
    EXPECT_EQ(functions[1]->GetReturnDT(), TYPE_BOOL);
    EXPECT_EQ(functions[2]->GetParamsList(), std::vector<DataType>{TYPE_STRING});
    EXPECT_EQ(functions[2]->GetFunctionKey(), "fn-set-s");
    // GetFunctions groups overloads by name: two names, with 设置 holding both of its rows.
    EXPECT_EQ(data.GetFunctions().size(), 2u);
    EXPECT_EQ(data.GetFunctions()["设置"].size(), 2u);

    // Statements as written, under their line numbers; the blank row is skipped.
    EXPECT_EQ(TextsOf(data.GetLogics()),
              (std::map<int, std::string>{{4, "灯==1||温度>20?@灯=0:模式=开!"}, {6, "温度 < 最大值 ? @ 延时(10) !"}}));
}

TEST(SeedTableLoad, LineLayoutDoesNotChangeTheTables)
{
    const struct {
        const char* label;
        std::string text;
        std::map<int, std::string> logics;
    } cases[] = {
        {"plain", kMinimalText, {{6, "灯==1@灯=0!"}}},
        {"no final line feed", std::string(kMinimalText, sizeof(kMinimalText) - 2), {{6, "灯==1@灯=0!"}}},
        {"byte-order mark", std::string("\xEF\xBB\xBF") + kMinimalText, {{6, "灯==1@灯=0!"}}},
        {"last line a header without line feed", std::string(kMinimalText) + "<<常量表>>", {{6, "灯==1@灯=0!"}}},
        {"windows line ends",
         "<<变量表>>\r\n变量名称|数据类型|唯一标识\r\n灯|bool|k1\r\n<<语句表>>\r\n语句内容\r\n灯==1@\r灯=0!\r\n",
         {{6, "灯==1@灯=0!"}}},
        {"statements first",
         "<<语句表>>\n语句内容\n灯==1@灯=0!\n<<变量表>>\n变量名称|数据类型|唯一标识\n灯|bool|k1\n",
         {{3, "灯==1@灯=0!"}}},
        {"look-alike headers and slashes",
         "<<变量表>>\n变量名称|数据类型|唯一标识\n灯|bool|k1\n<<语句表>>\n语句内容\n"
         " <<语句表>>\n//<<语句表>>\n/\na | b\n",
         {{6, " <<语句表>>"}, {8, "/"}, {9, "a | b"}}},
        {"blank rows before the column row",
         "\n<<变量表>>\n \n\t\n变量名称|数据类型|唯一标识\n灯|bool|k1\n<<语句表>>\n\n语句内容\n灯==1@灯=0!",
         {{10, "灯==1@灯=0!"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh fixture per case, since loading the same key twice into one object is rejected.
        LanguageDataFixture fixture;
        CLanguageData& data = fixture.ConfiguredData();
        ASSERT_TRUE(data.LoadData(c.text));
        EXPECT_EQ(TextsOf(data.GetLogics()), c.logics);
        ASSERT_EQ(data.getValueVec().size(), 1u);
        EXPECT_EQ(data.getValueVec()[0]->GetName(), "灯");
        EXPECT_EQ(data.getValueVec()[0]->GetLf()->GetKey(), "k1");
    }
}

TEST(SeedTableLoad, CellsAreCleanedExceptDescriptionsWithInnerBlanks)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    // Header cells padded with blanks and tabs still match their column names once trimmed.
    ASSERT_TRUE(data.LoadData("<<变量表>>\n 变量名称 |\t数据类型| 唯一标识 |值描述\n"
                              "\t灯 | int8 | k1 | {1, 2} \n"
                              " 门 | int8 | k2 |  [0,1]  \n"
                              "<<语句表>>\n 语句 内容 \n灯=1@门=0!\n"));
    std::vector<CBasicObject*> variables = data.getValueVec();
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[0]->GetName(), "灯");
    EXPECT_EQ(variables[0]->GetLf()->GetKey(), "k1");
    // A description with an inner blank is kept whole, outer blanks included, while [0,1] without
    // one is trimmed.
    EXPECT_EQ(variables[0]->GetLf()->GetValueDes()->GetSrcName(), " {1, 2} ");
    EXPECT_EQ(variables[1]->GetLf()->GetValueDes()->GetSrcName(), "[0,1]");
}

TEST(SeedTableLoad, EmptyDataObject)
{
    LanguageDataFixture fixture;
    // Data skips setLanguageConfig: even unconfigured, the object answers every query empty or
    // null.
    CLanguageData& data = fixture.Data();
    EXPECT_TRUE(data.getFuncVec().empty());
    EXPECT_TRUE(data.getValueVec().empty());
    EXPECT_TRUE(data.getConstVec().empty());
    EXPECT_TRUE(data.GetBasicObjects().empty());
    EXPECT_TRUE(data.GetFunctions().empty());
    EXPECT_TRUE(data.GetLogics().empty());
    EXPECT_EQ(data.GetFunction("f", {}), nullptr);
    ASSERT_NE(data.GetOperatorData(), nullptr);
    // The operator table is already filled before any load.
    EXPECT_NE(data.GetOperatorData()->GetOperator("=="), nullptr);
    // The data object logs through the logger it was constructed with.
    EXPECT_EQ(data.GetLogHandle(), &fixture.Logger());
}

TEST(SeedTableLoad, IdsAndOverloadLookup)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    ASSERT_TRUE(data.LoadData("<<变量表>>\n变量名称|数据类型|唯一标识\nb|int8|kb\na|int8|ka\n"
                              "<<常量表>>\n常量名称|数据类型|常量值\nc|int8|1\n"
                              "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n"
                              "f||void|kf\ng|int32|bool|kg1\ng|string|bool|kg2\n"
                              "k|int32|int8|kk1\nk|int32,int32|int8|kk2\nk|int32|int16|kk3\n"
                              "<<语句表>>\n语句内容\nb=1@a=0!\n"));
    // b precedes a: ids follow row order, not name order.
    EXPECT_EQ(NamesOf(data.getValueVec()), (std::vector<std::string>{"b#0", "a#1"}));
    EXPECT_EQ(NamesOf(data.getConstVec()), (std::vector<std::string>{"c#2"}));
    // Every overload gets its own function id, 0 to 5 in row order.
    EXPECT_EQ(NamesOf(data.getFuncVec()), (std::vector<std::string>{"f#0", "g#1", "g#2", "k#3", "k#4", "k#5"}));

    const struct {
        const char* name;
        std::vector<DataType> params;
        const char* key; // null: no overload expected
    } lookups[] = {
        {"g", {TYPE_STRING}, "kg2"},
        {"g", {TYPE_INT32}, "kg1"},
        {"g", {TYPE_INT32, TYPE_INT32}, nullptr},
        {"g", {TYPE_INT8}, nullptr},
        {"f", {}, "kf"},
        {"h", {}, nullptr},
        // An overload of another parameter count is passed over; the last exact
        // match wins.
        {"k", {TYPE_INT32}, "kk3"},
        {"k", {TYPE_INT32, TYPE_INT32}, "kk2"},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        CFunction* found = data.GetFunction(lookup.name, lookup.params);
        if (lookup.key) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetFunctionKey(), lookup.key);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(SeedTableLoad, RejectedRowKeepsEarlierRowsAndLeavesNothingBehind)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    EXPECT_FALSE(data.LoadData("<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n"
                               "灯|int8|k1|\n名|string|k2|{1}\n门|int8|k3|\n"
                               "<<语句表>>\n语句内容\n灯=1@灯=0!\n"));
    // The variable read before the bad row stays; the rejected row adds nothing.
    EXPECT_EQ(NamesOf(data.getValueVec()), std::vector<std::string>{"灯#0"});
    EXPECT_TRUE(data.GetLogics().empty());
    ASSERT_EQ(fixture.log.Errors().size(), 1u);
    EXPECT_EQ(fixture.log.Errors()[0].code, ErrorCode::DesTypeUnsupported);
    EXPECT_EQ(fixture.log.Errors()[0].rowNo, 4);
}

TEST(SeedTableLoad, SecondLoadMeetsItsOwnKeysAsDuplicates)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    ASSERT_TRUE(data.LoadData(kMinimalText));
    // The first load's keys are still registered, so the same text meets k1 as redefined, and the
    // duplicate variable is not added.
    EXPECT_FALSE(data.LoadData(kMinimalText));
    ASSERT_EQ(fixture.log.Errors().size(), 1u);
    EXPECT_EQ(fixture.log.Errors()[0].code, ErrorCode::VariableKeyRedefined);
    EXPECT_EQ(data.getValueVec().size(), 1u);
}

TEST(SeedTableLoad, BlankTextMissesBothSections)
{
    LanguageDataFixture fixture;
    CLanguageData& data = fixture.ConfiguredData();
    // Whitespace-only text misses both required sections; each is logged, variables first.
    EXPECT_FALSE(data.LoadData("  \n\t\n"));
    std::vector<LoggedRecord> errors = fixture.log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, ErrorCode::VariableTableMissing);
    EXPECT_EQ(errors[1].code, ErrorCode::StatementTableMissing);
    for (const LoggedRecord& error : errors) {
        // Errors with no place in the text carry -1 for both row and position.
        EXPECT_EQ(error.rowNo, -1);
        EXPECT_EQ(error.pos, -1);
    }
}

TEST(SeedTableLoad, LoggingFront)
{
    LanguageDataFixture fixture;
    {
        // An inner scope, so the data object is destroyed before the logger is checked afterwards.
        CLanguageData data(&fixture.Logger());
        // A plain message is recorded with code 0 and the message as given.
        data.Logout(LEVEL_INFO, MODULE_LANGUAGEDATA, "进度");
        // A warning sets no error state; only the error-level record below does.
        data.Logout(LEVEL_WARNING, MODULE_PARSER, ErrorCode::SyntaxError, 7, 2);
        EXPECT_FALSE(data.HasErr());
        EXPECT_EQ(data.GetErr(), nullptr);
        // The name and value given to LogoutInfo become one keyword pair.
        data.LogoutInfo(LEVEL_ERROR, MODULE_LANGUAGEDATA, ErrorCode::InnerBlank, 0, -1, "名称", "a b");
        EXPECT_TRUE(data.HasErr());
        ASSERT_NE(data.GetErr(), nullptr);
        EXPECT_EQ(data.GetErr()->GetCode(), ErrorCode::InnerBlank);
        data.Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::VariableTablePackFailed, 1, 2, {{"表", "变量表"}});
    }
    // The fixture logs at LEVEL_DEBUG, so all four records of every level are kept, in order.
    ASSERT_EQ(fixture.log.records.size(), 4u);
    EXPECT_EQ(fixture.log.records[0].code, 0);
    EXPECT_EQ(fixture.log.records[0].message, "进度");
    EXPECT_EQ(fixture.log.records[1].code, ErrorCode::SyntaxError);
    EXPECT_TRUE(fixture.log.records[1].keywords.empty());
    EXPECT_EQ(fixture.log.records[2].keywords, (std::map<std::string, std::string>{{"名称", "a b"}}));
    EXPECT_EQ(fixture.log.records[2].module, MODULE_LANGUAGEDATA);
    EXPECT_EQ(fixture.log.records[3].module, MODULE_MAKEFILE);
    // The data object is gone; the logger keeps its last error.
    ASSERT_NE(fixture.Logger().GetErr(), nullptr);
    // GetErr holds the latest error, the pack failure, not the first one logged.
    EXPECT_EQ(fixture.Logger().GetErr()->GetCode(), ErrorCode::VariableTablePackFailed);
}
