/*
 * Feeds the table loader broken seed texts and checks each load. Every broken text must fail with
 * exactly one error record carrying the expected code, row number and keywords, and the data's own
 * error must carry the same code. Most texts are built by joining fixed fragments: a three-line
 * variable table, a section header with its column row, the row under test, and a statement
 * section at the end. Each text gets a freshly configured fixture, so no error or stored table
 * carries over between cases. A second test runs texts that look broken but must load with no
 * error record.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "tests/seedtables/LanguageDataFixture.h"

using namespace LanugageV4;

namespace {

// Keyword name to value, as the loader attaches them to an error record. The whole map is
// compared, so an extra or missing keyword fails the case just as a wrong value does.
typedef std::map<std::string, std::string> Keywords;

// Lines 1 to 3: a variable table with one variable, 灯 (id 0, key k1).
const std::string kVariables = "<<变量表>>\n变量名称|数据类型|唯一标识\n灯|bool|k1\n";
// Lines 4 and 5 after kVariables; the first constant row is line 6.
const std::string kConstants = kVariables + "<<常量表>>\n常量名称|数据类型|常量值\n";
const std::string kFunctions = kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n";
const std::string kDescribedFunctions = kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识|参数值描述\n";
const std::string kDescribedVariables = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";
// The statement section ends every text whose fault lies elsewhere. It uses the variable 灯, which
// kVariables defines, so the only fault left is the row under test.
const std::string kStatements = "<<语句表>>\n语句内容\n灯=1@灯=0!\n";

// One broken text with the single error its load must report.
struct BrokenCase {
    // Readable name of the case, also turned into the gtest parameter name at instantiation.
    const char* label;
    std::string text;
    // Expected ErrorCode value, checked both on the logged record and on the data's stored error.
    int code;
    int rowNo;
    // Expected keywords. For the UTF-8 cases they hold U+FFFD in place of the refused bytes, not
    // the bytes of the text.
    Keywords keywords;
};

// Every broken text fails its load with exactly one Error record of the table loader.
const BrokenCase kBrokenCases[] = {
    // Scan and end checks
    {"empty text", "", ErrorCode::InputEmpty, 0, {}},
    {"byte-order mark alone", "\xEF\xBB\xBF", ErrorCode::InputEmpty, 0, {}},
    {"second byte-order mark",
     "\xEF\xBB\xBF\xEF\xBB\xBF" + kVariables + kStatements,
     ErrorCode::VariableTableMissing,
     -1,
     {}},
    {"variable header twice",
     "<<变量表>>\n变量名称|数据类型|唯一标识\n<<变量表>>\n" + kStatements,
     ErrorCode::VariableTableRepeated,
     -1,
     {}},
    {"constant header twice",
     kVariables + "<<常量表>>\n//x\n<<常量表>>\n" + kStatements,
     ErrorCode::ConstantTableRepeated,
     -1,
     {}},
    {"function header twice",
     kVariables + "<<函数表>>\n<<函数表>>\n" + kStatements,
     ErrorCode::FunctionTableRepeated,
     -1,
     {}},
    {"statement header twice",
     kVariables + "<<语句表>>\n<<语句表>>\n语句内容\n灯=1@灯=0!\n",
     ErrorCode::StatementTableRepeated,
     -1,
     {}},
    {"no variable section", kStatements, ErrorCode::VariableTableMissing, -1, {}},
    {"no statement section", kVariables, ErrorCode::StatementTableMissing, -1, {}},
    {"variable column row only",
     "<<变量表>>\n变量名称|数据类型|唯一标识\n" + kStatements,
     ErrorCode::VariableTableEmpty,
     0,
     {}},
    {"statement column row only", kVariables + "<<语句表>>\n语句内容\n", ErrorCode::StatementTableEmpty, 0, {}},
    {"statement column row", kVariables + "<<语句表>>\n语句\n", ErrorCode::StatementColumnMissing, 5, {}},
    {"inner blank in a key", kVariables + "门|bool|k 2\n" + kStatements, ErrorCode::InnerBlank, 0, {{"名称", "k 2"}}},
    {"description text in a three-cell row",
     kVariables + "门|int8|{1, 2}\n" + kStatements,
     ErrorCode::InnerBlank,
     0,
     {{"名称", "{1, 2}"}}},
    {"inner blank in a constant value",
     kConstants + "问候|string|\"你 好\"\n" + kStatements,
     ErrorCode::InnerBlank,
     0,
     {{"名称", "\"你 好\""}}},
    {"merged variable sections read the second column row as data",
     kVariables + "<<常量表>>\n<<变量表>>\n变量名称|数据类型|唯一标识\n" + kStatements,
     ErrorCode::VariableTypeInvalid,
     6,
     {{"变量名", "变量名称"}}},

    // Variable rows
    {"variable column row of two cells",
     "<<变量表>>\n变量名称|数据类型\n" + kStatements,
     ErrorCode::VariableRowInvalid,
     2,
     {{"变量id", "0"}}},
    {"variable first column",
     "<<变量表>>\n名称|数据类型|唯一标识\n" + kStatements,
     ErrorCode::VariableNameColumnMissing,
     2,
     {}},
    {"variable second column",
     "<<变量表>>\n变量名称|类型|唯一标识\n" + kStatements,
     ErrorCode::VariableTypeColumnMissing,
     2,
     {}},
    {"variable third column",
     "<<变量表>>\n变量名称|数据类型|标识\n" + kStatements,
     ErrorCode::VariableKeyColumnMissing,
     2,
     {}},
    {"variable fourth column",
     "<<变量表>>\n变量名称|数据类型|唯一标识|描述\n" + kStatements,
     ErrorCode::VariableDesColumnMissing,
     2,
     {}},
    {"variable column row of five cells",
     "<<变量表>>\n变量名称|数据类型|唯一标识|值描述|备注\n" + kStatements,
     ErrorCode::VariableRowInvalid,
     2,
     {{"变量id", "0"}}},
    {"four cells under three columns",
     kVariables + "门|int8|k2|[0,1]\n" + kStatements,
     ErrorCode::VariableRowInvalid,
     4,
     {{"变量id", "1"}}},
    {"three cells under four columns",
     kDescribedVariables + "灯|bool|k1\n" + kStatements,
     ErrorCode::VariableRowInvalid,
     3,
     {{"变量id", "0"}}},
    {"every cell empty", kVariables + "||\n" + kStatements, ErrorCode::VariableNameEmpty, 4, {{"变量id", "1"}}},
    {"empty variable type", kVariables + "门||k2\n" + kStatements, ErrorCode::VariableTypeEmpty, 4, {{"变量名", "门"}}},
    {"empty variable key", kVariables + "门|bool|\n" + kStatements, ErrorCode::VariableKeyEmpty, 4, {{"变量名", "门"}}},
    {"operator in a variable name",
     kVariables + "a+b|bool|k2\n" + kStatements,
     ErrorCode::VariableNameInvalid,
     4,
     {{"变量名", "a+b"}}},
    {"variable name starting with a digit",
     kVariables + "1门|bool|k2\n" + kStatements,
     ErrorCode::VariableNameInvalid,
     4,
     {{"变量名", "1门"}}},
    // Names and keys go into the JSON list: bytes that are no UTF-8 are refused, and the
    // record shows them as U+FFFD.
    {"variable name that is no UTF-8",
     kVariables + "门\xFF|bool|k2\n" + kStatements,
     ErrorCode::VariableNameInvalid,
     4,
     {{"变量名", "门\xEF\xBF\xBD"}}},
    {"variable key that is no UTF-8",
     kVariables + "门|bool|k\xE9\n" + kStatements,
     ErrorCode::VariableRowInvalid,
     4,
     {{"变量名", "门"}}},
    {"duplicate variable key",
     kVariables + "门|bool|k1\n" + kStatements,
     ErrorCode::VariableKeyRedefined,
     4,
     {{"变量名", "门"}}},
    {"variable key null",
     kVariables + "门|bool|null\n" + kStatements,
     ErrorCode::VariableNameRedefined,
     4,
     {{"变量名", "门"}}},
    {"duplicate variable name",
     kVariables + "灯|int8|k2\n" + kStatements,
     ErrorCode::VariableNameRedefined,
     4,
     {{"变量名", "灯"}}},
    {"variable type in another case",
     kVariables + "门|Int8|k2\n" + kStatements,
     ErrorCode::VariableTypeInvalid,
     4,
     {{"变量名", "门"}}},
    {"variable type array",
     kVariables + "门|array|k2\n" + kStatements,
     ErrorCode::VariableTypeInvalid,
     4,
     {{"变量名", "门"}}},
    {"description of a string variable",
     kDescribedVariables + "名|string|k|{1,2}\n" + kStatements,
     ErrorCode::DesTypeUnsupported,
     3,
     {{"值描述", "{1,2}"}}},

    // Constant rows
    {"constant column row of four cells",
     kVariables + "<<常量表>>\n常量名称|数据类型|常量值|x\n" + kStatements,
     ErrorCode::ConstantRowInvalid,
     5,
     {}},
    {"constant columns in another order",
     kVariables + "<<常量表>>\n数据类型|常量名称|常量值\n" + kStatements,
     ErrorCode::ConstantNameColumnMissing,
     5,
     {}},
    {"constant third column",
     kVariables + "<<常量表>>\n常量名称|数据类型|值\n" + kStatements,
     ErrorCode::ConstantValueColumnMissing,
     5,
     {}},
    {"commented constant row of two cells",
     kConstants + " //c|int8\n" + kStatements,
     ErrorCode::ConstantRowInvalid,
     6,
     {}},
    {"empty constant name", kConstants + "|int8|1\n" + kStatements, ErrorCode::ConstantNameEmpty, 6, {{"常量id", "1"}}},
    {"empty constant type", kConstants + "c||1\n" + kStatements, ErrorCode::ConstantTypeEmpty, 6, {{"常量名", "c"}}},
    {"empty constant value",
     kConstants + "c|int8|\n" + kStatements,
     ErrorCode::ConstantValueEmpty,
     6,
     {{"常量名", "c"}}},
    {"operator in a constant name",
     kConstants + "c-1|int8|1\n" + kStatements,
     ErrorCode::ConstantNameInvalid,
     6,
     {{"常量名", "c-1"}}},
    {"constant name cut inside a character",
     kConstants + "c\xE6\xB8|int8|1\n" + kStatements,
     ErrorCode::ConstantNameInvalid,
     6,
     {{"常量名", "c\xEF\xBF\xBD"}}},
    {"constant named like a variable",
     kConstants + "灯|int8|1\n" + kStatements,
     ErrorCode::ConstantNameRedefined,
     6,
     {{"常量名", "灯"}}},
    {"duplicate constant",
     kConstants + "c|int8|1\nc|int8|2\n" + kStatements,
     ErrorCode::ConstantNameRedefined,
     7,
     {{"常量名", "c"}}},
    {"constant type unknow",
     kConstants + "c|unknow|1\n" + kStatements,
     ErrorCode::ConstantTypeInvalid,
     6,
     {{"常量名", "c"}}},
    {"constant value that is a name",
     kConstants + "c|int8|abc\n" + kStatements,
     ErrorCode::ConstantValueMismatch,
     6,
     {{"常量名", "c"}}},
    {"constant value out of range",
     kConstants + "c|int8|128\n" + kStatements,
     ErrorCode::ConstantValueMismatch,
     6,
     {{"常量名", "c"}}},

    // Function rows
    {"function column row of three cells",
     kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型\n" + kStatements,
     ErrorCode::FunctionRowInvalid,
     5,
     {}},
    {"function first column",
     kVariables + "<<函数表>>\n名称|参数列表|返回值类型|唯一标识\n" + kStatements,
     ErrorCode::FunctionNameColumnMissing,
     5,
     {}},
    {"function second column",
     kVariables + "<<函数表>>\n函数名称|参数|返回值类型|唯一标识\n" + kStatements,
     ErrorCode::FunctionParamColumnMissing,
     5,
     {}},
    {"function third column",
     kVariables + "<<函数表>>\n函数名称|参数列表|返回类型|唯一标识\n" + kStatements,
     ErrorCode::FunctionReturnColumnMissing,
     5,
     {}},
    {"function fourth column",
     kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型|标识\n" + kStatements,
     ErrorCode::FunctionKeyColumnMissing,
     5,
     {}},
    {"function fifth column",
     kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识|值描述\n" + kStatements,
     ErrorCode::FunctionDesColumnMissing,
     5,
     {}},
    {"function column row of six cells",
     kVariables + "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识|参数值描述|备注\n" + kStatements,
     ErrorCode::FunctionRowInvalid,
     5,
     {}},
    {"five cells under four columns",
     kFunctions + "f|int8|void|kf|[0,1]\n" + kStatements,
     ErrorCode::FunctionRowInvalid,
     6,
     {}},
    {"four cells under five columns",
     kDescribedFunctions + "f|int8|void|kf\n" + kStatements,
     ErrorCode::FunctionRowInvalid,
     6,
     {}},
    {"empty function name", kFunctions + "|int8|void|kf\n" + kStatements, ErrorCode::FunctionNameEmpty, 6, {}},
    {"empty return type",
     kFunctions + "f|int8||kf\n" + kStatements,
     ErrorCode::FunctionReturnTypeEmpty,
     6,
     {{"函数名", "f"}}},
    {"empty function key",
     kFunctions + "f|int8|void|\n" + kStatements,
     ErrorCode::FunctionKeyEmpty,
     6,
     {{"函数名", "f"}}},
    {"operator in a function name",
     kFunctions + "f(x)|int8|void|kf\n" + kStatements,
     ErrorCode::FunctionNameInvalid,
     6,
     {{"函数名", "f(x)"}}},
    {"function name of a lone trail byte",
     kFunctions + "\x80" + "f|int8|void|kf\n" + kStatements,
     ErrorCode::FunctionNameInvalid,
     6,
     {{"函数名", std::string("\xEF\xBF\xBD") + "f"}}},
    {"function key that is no UTF-8",
     kFunctions + "f|int8|void|\xC0\xAF\n" + kStatements,
     ErrorCode::FunctionRowInvalid,
     6,
     {{"函数名", "f"}}},
    {"duplicate function key",
     kFunctions + "f|int8|void|kf\ng|int8|void|kf\n" + kStatements,
     ErrorCode::FunctionKeyRedefined,
     7,
     {{"函数名", "g"}}},
    {"naming checked before the return type",
     kFunctions + "true|int8|int|kf\n" + kStatements,
     ErrorCode::FunctionNameInvalid,
     6,
     {{"函数名", "true"}}},
    {"unknown return type",
     kFunctions + "f|int8|int|kf\n" + kStatements,
     ErrorCode::FunctionReturnTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"parameter list with a trailing comma",
     kFunctions + "f|int8,|void|kf\n" + kStatements,
     ErrorCode::FunctionParamTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"parameter list with a leading comma",
     kFunctions + "f|,int8|void|kf\n" + kStatements,
     ErrorCode::FunctionParamTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"parameter list with two commas",
     kFunctions + "f|int8,,int8|void|kf\n" + kStatements,
     ErrorCode::FunctionParamTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"void parameter",
     kFunctions + "f|void|void|kf\n" + kStatements,
     ErrorCode::FunctionParamTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"unknown parameter type",
     kFunctions + "f|Int8|void|kf\n" + kStatements,
     ErrorCode::FunctionParamTypeInvalid,
     6,
     {{"函数名", "f"}}},
    {"function defined twice",
     kFunctions + "f|int8|bool|k1\nf|int8|bool|k2\n" + kStatements,
     ErrorCode::FunctionRedefined,
     7,
     {{"函数名", "f"}}},
    {"overload of a described function",
     kDescribedFunctions + "f|int8|bool|k1|[0,1]\nf|int16|bool|k2|\n" + kStatements,
     ErrorCode::OverloadWithParamDes,
     7,
     {{"函数名", "f"}}},
    {"description count differs from the parameters",
     kDescribedFunctions + "f|int8,int8|bool|k1|[0,10]\n" + kStatements,
     ErrorCode::ParamDesCountMismatch,
     6,
     {{"值描述", "[0,10]"}}},

    // Aliases that name a variable or a constant
    {"alias equal to a variable name",
     kDescribedVariables + "灯|int8|k1|\n模式|int8|k2|{灯=1}\n" + kStatements,
     ErrorCode::AliasNamesObject,
     4,
     {{"别名", "灯"}}},
    {"alias equal to a constant name",
     kDescribedVariables + "模式|int8|k2|{开=1}\n<<常量表>>\n常量名称|数据类型|常量值\n开|int8|1\n" + kStatements,
     ErrorCode::AliasNamesObject,
     3,
     {{"别名", "开"}}},
    {"parameter alias equal to a variable name",
     kDescribedFunctions + "f|int8|bool|k1|{灯=1}\n" + kStatements,
     ErrorCode::AliasNamesObject,
     6,
     {{"别名", "灯"}}},
};

// Parameterised fixture with no state of its own. Each case builds its own LanguageDataFixture
// inside the test body.
class SeedBrokenRows : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SeedBrokenRows, FailsWithItsCodeRowAndKeywords)
{
    const BrokenCase& c = GetParam();
    // A new fixture per case, so log records and loaded tables start empty.
    LanguageDataFixture fixture;
    // Loads run on configured data. An unconfigured object answers config lookups with empty text,
    // and a rejected config keeps later loads from succeeding, as Config_test shows.
    CLanguageData& data = fixture.ConfiguredData();
    EXPECT_FALSE(data.LoadData(c.text));
    // The size check below requires the loader to stop at its first fault rather than collect one
    // error per broken row.
    std::vector<LoggedRecord> errors = fixture.log.Errors();
    // ASSERT rather than EXPECT, because errors[0] is read below and would be out of range on an
    // empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, c.code);
    EXPECT_EQ(errors[0].rowNo, c.rowNo);
    // The table loader reports rows only, never a column position, so every case expects -1.
    EXPECT_EQ(errors[0].pos, -1);
    EXPECT_EQ(errors[0].module, MODULE_LANGUAGEDATA);
    // Keywords are compared as whole maps, so order of insertion does not matter but every entry
    // does.
    EXPECT_EQ(errors[0].keywords, c.keywords);
    // ASSERT stops the test before GetErr() is dereferenced when no error object was kept.
    ASSERT_NE(data.GetErr(), nullptr);
    EXPECT_EQ(data.GetErr()->GetCode(), c.code);
}

// Names each instance after its case label, because gtest requires parameter names made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SeedBrokenRows, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             // Builds a gtest-legal name from the label. For example, "byte-order
                             // mark alone" becomes byte_order_mark_alone. Two labels that map to
                             // the same name would make gtest reject the suite, so labels must
                             // stay distinct after this mapping.
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p) {
                                 // The cast keeps bytes above 127 from reaching std::isalnum as
                                 // negative values, which the C library does not allow. Every
                                 // character that is not alphanumeric becomes an underscore.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Rows that look broken but are accepted.
TEST(SeedNearMisses, AreAccepted)
{
    // Each text sits next to a rejected case it resembles. A void variable is accepted, while a
    // void parameter is not. A function may share name and key with a variable, but a constant may
    // not take a variable's name. Overloads may differ in count, parameter type or return type. A
    // described overload may follow a plain one, but the reverse order fails with
    // OverloadWithParamDes. A commented constant row of three cells is skipped, while one of two
    // cells still fails, so the cell count is checked before the comment is recognised.
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"void variable", kVariables + "空|void|k2\n" + kStatements},
        {"function sharing name and key with a variable", kFunctions + "灯|int8|void|k1\n" + kStatements},
        {"overloads by count, type and return type",
         kFunctions + "f||bool|k1\nf|int8|bool|k2\nf|int16|bool|k3\nf|int8|int8|k4\n" + kStatements},
        {"described overload after a plain one",
         kDescribedFunctions + "f|int16|bool|k1|\nf|int8|bool|k2|[0,1]\n" + kStatements},
        {"empty description in a four-column table", kDescribedVariables + "灯|int8|k1|\n" + kStatements},
        {"null constant", kConstants + "c|int32|null\n" + kStatements},
        {"commented constant row", kConstants + " //c|int8|xyz\n" + kStatements},
        {"escaped bar in a name", kVariables + "门\\|窗|bool|k2\n" + kStatements},
    };
    // Every near-miss text must load and log no error at all, not merely end with a true result.
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the label to any failure, since the cases share one test.
        SCOPED_TRACE(c.label);
        // A new fixture per text, so an error from one case cannot fail the next.
        LanguageDataFixture fixture;
        CLanguageData& data = fixture.ConfiguredData();
        EXPECT_TRUE(data.LoadData(c.text));
        EXPECT_TRUE(fixture.log.Errors().empty());
    }
}

} // namespace
