#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Compiler.h"
#include "ErrorCode.h"
#include "YlcReader.h"

using namespace LanugageV4;
using ylctest::YlcFile;

namespace {

struct Record {
    CompileLogLevel level;
    CompileModule module;
    int code;
    std::string message;
};

// One compile with its records and outputs; frees the output buffers at the end.
class Compile {
public:
    explicit Compile(std::map<YConfigType, std::string> config = {})
    {
        compiler.SetConfig(config);
        compiler.SetLogout("test", &Compile::Collect, this);
    }
    ~Compile()
    {
        for (auto& entry : out)
            std::free(entry.second.data);
    }

    bool Run(std::string text)
    {
        _YFile in;
        in.data = &text[0];
        in.length = 0; // not read: the text ends at its zero byte
        return compiler.Compile(in, out);
    }

    std::vector<std::string> GlobalInfo() const
    {
        std::vector<std::string> texts;
        for (const Record& r : records)
            if (r.module == MODULE_GLOBAL && r.level == LEVEL_INFO)
                texts.push_back(r.message);
        return texts;
    }

    CCompiler compiler;
    std::map<Y_FILE_TYPE, _YFile> out;
    std::vector<Record> records;

private:
    static void Collect(const std::string&, const CCompileLogInfo* r, void* self)
    {
        static_cast<Compile*>(self)->records.push_back(
            {r->GetLevel(), r->GetModule(), r->GetCode(), r->GetMessageInfo()});
    }
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> TableTypes(const YlcFile& file)
{
    std::vector<int> types;
    for (const ylctest::TableEntry& t : file.tables)
        types.push_back(t.type);
    return types;
}

// Rows 1 to 13 of a small group text; statements are appended from row 14 on.
const char* const kHead = "<<变量表>>\n"
                          "变量名称|数据类型|唯一标识|值描述\n"
                          "灯|int8|k-light|{关=0,开=1}\n"
                          "温度|int16|k-temp|[0,100]\n"
                          "名字|string|k-name|\n"
                          "<<常量表>>\n"
                          "常量名称|数据类型|常量值\n"
                          "上限|int16|90\n"
                          "<<函数表>>\n"
                          "函数名称|参数列表|返回值类型|唯一标识|参数值描述\n"
                          "延时|int32|void|k-delay|[0,60]\n"
                          "<<语句表>>\n"
                          "语句内容\n";

std::string Group(const std::string& statements)
{
    return kHead + statements;
}

const char* const kLivingRoomMoni =
    "{\"variableList\":["
    "{\"variableName\":\"客厅灯\",\"dataType\":\"int8\",\"variableKey\":\"dev-101-ch1\"},"
    "{\"variableName\":\"客厅温度\",\"dataType\":\"int16\",\"variableKey\":\"dev-102-ch1\"},"
    "{\"variableName\":\"客厅湿度\",\"dataType\":\"int16\",\"variableKey\":\"dev-102-ch2\"},"
    "{\"variableName\":\"空调模式\",\"dataType\":\"int8\",\"variableKey\":\"dev-103-ch1\"},"
    "{\"variableName\":\"空调温度\",\"dataType\":\"int16\",\"variableKey\":\"dev-103-ch2\"},"
    "{\"variableName\":\"窗帘\",\"dataType\":\"int8\",\"variableKey\":\"dev-104-ch1\"},"
    "{\"variableName\":\"有人\",\"dataType\":\"bool\",\"variableKey\":\"dev-105-ch1\"},"
    "{\"variableName\":\"场景名\",\"dataType\":\"string\",\"variableKey\":\"dev-106-ch1\"}],"
    "\"functionList\":["
    "{\"functionName\":\"延时\",\"paramList\":[\"int32\"],\"returnDataType\":\"void\",\"functionKey\":\"fn-delay\"},"
    "{\"functionName\":\"通知\",\"paramList\":[\"string\"],\"returnDataType\":\"void\",\"functionKey\":\"fn-notify\"},"
    "{\"functionName\":\"调光\",\"paramList\":[\"int8\",\"int16\"],\"returnDataType\":\"bool\","
    "\"functionKey\":\"fn-dim\"}]}";

TEST(CompilerTest, ExampleCompilesIntoAWellFormedYlcAndItsMoniList)
{
    Compile run;
    ASSERT_TRUE(run.Run(ReadText("examples/rules/living_room.txt")));
    ASSERT_EQ(run.out.size(), 2u);

    const _YFile& ylc = run.out.at(Y_FILE_TYPE_YLC);
    YlcFile file;
    ASSERT_EQ(ylctest::ReadYlc(ylc.data, ylc.length, file), "");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(ylc.data);
    EXPECT_EQ(file.crc, ylctest::Crc16(bytes + 2, ylc.length - 2));
    EXPECT_EQ(file.totalLength, ylc.length);
    EXPECT_EQ(file.encryption, 0);
    EXPECT_EQ(file.headerVersion, 1024);
    EXPECT_EQ(file.headerLength, 22);
    EXPECT_EQ(file.areaType, 0);
    EXPECT_EQ(file.areaOffset, 0u);
    EXPECT_EQ(file.areaHeaderLength, 6 + 9 * 10);
    EXPECT_EQ(file.checkValue, 0x594C);
    EXPECT_EQ(file.vmVersion, 1025);
    EXPECT_EQ(file.vmFileType, 0);
    EXPECT_EQ(file.storageFormat, 1);
    EXPECT_EQ(TableTypes(file), (std::vector<int>{0, 8, 10, 2, 3, 9, 11, 4, 5, 6}));
    for (const ylctest::TableEntry& t : file.tables) {
        size_t values = 0;
        EXPECT_TRUE(ylctest::DecodesExactly(file.Table(t.type), values)) << "table " << t.type;
    }
    // The variable table counts the eight variables in its header.
    EXPECT_EQ(file.Table(0).at(0), 0x98);

    const _YFile& moni = run.out.at(Y_FILE_TYPE_MONI);
    ASSERT_EQ(moni.length, std::strlen(kLivingRoomMoni) + 1);
    EXPECT_EQ(std::string(moni.data), kLivingRoomMoni);
    EXPECT_EQ(moni.data[moni.length - 1], '\0');
}

TEST(CompilerTest, ConfigurationSelectsTheVariableAndFunctionTables)
{
    struct Case {
        const char* var;
        const char* fun;
        std::vector<int> tables;
    };
    const Case cases[] = {
        {"0", "0", {4, 5, 6}},
        {"2", "2", {8, 9, 4, 5, 6}},
        {"4", "1", {0, 10, 2, 3, 4, 5, 6}}, // a value-description table brings its main table
        {"6", "6", {0, 8, 10, 2, 3, 9, 11, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Compile run({{Y_CONFIG_VM_FILE_VAR, c.var}, {Y_CONFIG_VM_FILE_FUN, c.fun}});
        ASSERT_TRUE(run.Run(Group("灯==开@延时(5)!\n"))) << c.var << "/" << c.fun;
        YlcFile file;
        const _YFile& ylc = run.out.at(Y_FILE_TYPE_YLC);
        ASSERT_EQ(ylctest::ReadYlc(ylc.data, ylc.length, file), "");
        EXPECT_EQ(TableTypes(file), c.tables) << c.var << "/" << c.fun;
    }
}

TEST(CompilerTest, TextWithoutFunctionsPacksNoFunctionTable)
{
    Compile run;
    ASSERT_TRUE(run.Run("<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n<<语句表>>\n语句内容\na==1@a=0!\n"));
    YlcFile file;
    const _YFile& ylc = run.out.at(Y_FILE_TYPE_YLC);
    ASSERT_EQ(ylctest::ReadYlc(ylc.data, ylc.length, file), "");
    EXPECT_EQ(TableTypes(file), (std::vector<int>{0, 8, 10, 4, 5, 6}));
}

TEST(CompilerTest, InfoLevelAnnouncesEveryStageInOrder)
{
    Compile run({{Y_CONFIG_LOGOUT_LEVEL, "1"}});
    ASSERT_TRUE(run.Run(Group("灯==开?温度>上限@延时(5):灯=关!\n")));
    EXPECT_EQ(run.GlobalInfo(),
              (std::vector<std::string>{"compiler core version: 4.00.04.30", "开始预编译!", "开始词法分析!",
                                        "开始语法分析!", "开始语义分析!", "开始中间代码分析!", "开始代码优化!",
                                        "开始生成目标代码!", "开始打包", "编译完成"}));
}

TEST(CompilerTest, SyntaxErrorStopsAfterTheParser)
{
    Compile run({{Y_CONFIG_LOGOUT_LEVEL, "1"}});
    EXPECT_FALSE(run.Run(Group("灯==开@灯=+!\n")));
    std::vector<std::string> info = run.GlobalInfo();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "开始语法分析!");
    ASSERT_NE(run.compiler.GetErr(), nullptr);
    EXPECT_EQ(run.compiler.GetErr()->GetCode(), ErrorCode::SyntaxError);
    EXPECT_TRUE(run.out.empty());
}

// One fault per text: the record that GetErr hands back.
TEST(CompilerTest, BrokenTextsReportTheirFirstError)
{
    struct Case {
        std::string text;
        int code;
        CompileModule module;
        int row;
        std::map<std::string, std::string> keywords;
    };
    const Case cases[] = {
        {"", ErrorCode::InputEmpty, MODULE_LANGUAGEDATA, 0, {}},
        {"<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n",
         ErrorCode::StatementTableMissing,
         MODULE_LANGUAGEDATA,
         -1,
         {}},
        {"<<变量表>>\n变量名称|类型|唯一标识\n<<语句表>>\n语句内容\na==1@a=0!\n",
         ErrorCode::VariableTypeColumnMissing,
         MODULE_LANGUAGEDATA,
         2,
         {}},
        {Group("雨==开@灯=关!\n"), ErrorCode::UndeclaredIdentifier, MODULE_SENSECHECK, 14, {{"tokenValue", "雨"}}},
        {Group("灯==开@灯=关:灯=开!\n"), ErrorCode::SyntaxError, MODULE_PARSER, 14, {{"tokenValue", ":"}}},
        {Group("灯==开@延时(\"a\")!\n"),
         ErrorCode::NoCompatibleFunction,
         MODULE_SENSECHECK,
         14,
         {{"tokenValue", "延时"}}},
        {Group("灯==开@延时(70)!\n"), ErrorCode::ValueOutsideDes, MODULE_OPTIMIZER, 14, {{"延时", "70"}}},
        {Group("灯==开@温度=120!\n"), ErrorCode::ValueOutsideDes, MODULE_OPTIMIZER, 14, {{"温度", "120"}}},
        {Group("1==1@灯=开!\n"), ErrorCode::EventWithoutVariable, MODULE_MAKEFILE, 14, {}},
    };
    for (const Case& c : cases) {
        Compile run;
        EXPECT_FALSE(run.Run(c.text)) << c.text;
        CCompileLogInfo* err = run.compiler.GetErr();
        ASSERT_NE(err, nullptr) << c.text;
        EXPECT_EQ(err->GetCode(), c.code) << err->ToString();
        EXPECT_EQ(err->GetModule(), c.module) << err->ToString();
        EXPECT_EQ(err->GetRowNo(), c.row) << err->ToString();
        EXPECT_EQ(err->GetKeywords(), c.keywords) << err->ToString();
        EXPECT_TRUE(run.out.empty()) << c.text;
    }
}

TEST(CompilerTest, RejectedConfigurationFailsTheLoad)
{
    Compile run({{Y_CONFIG_VM_FILE_VAR, "8"}});
    EXPECT_FALSE(run.Run(Group("灯==开@灯=关!\n")));
    CCompileLogInfo* err = run.compiler.GetErr();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->GetCode(), ErrorCode::DataOutOfRange);
    EXPECT_EQ(err->GetKeywords(), (std::map<std::string, std::string>{{"Y_CONFIG_VM_FILE_VAR", "8"}}));
    EXPECT_TRUE(run.GlobalInfo().empty());
}

TEST(CompilerTest, NullTextIsAnEmptyInputError)
{
    CCompiler compiler;
    EXPECT_EQ(compiler.GetErr(), nullptr);
    _YFile in;
    std::map<Y_FILE_TYPE, _YFile> out;
    EXPECT_FALSE(compiler.Compile(in, out));
    ASSERT_NE(compiler.GetErr(), nullptr);
    EXPECT_EQ(compiler.GetErr()->GetCode(), ErrorCode::InputEmpty);
    EXPECT_TRUE(out.empty());
}

} // namespace
