#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "language/StackGuard.h"
#include "language/StringUtil.h"
#include "passes/ycompile/Compiler.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/SafetyStackTable.h"
#include "tests/support/SmallStack.h"
#include "tests/support/YlcReader.h"

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;
using ylctest::YlcFile;

namespace {

// One compile with its records and outputs; frees the output buffers at the end.
class Compile {
public:
    explicit Compile(std::map<YConfigType, std::string> config = {})
    {
        compiler.SetConfig(config);
        compiler.SetLogout("test", &LogRecorder::Record, &log);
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

    // The YLC file of the compile read back; the error text is empty when it reads.
    std::string ReadYlc(YlcFile& file) const
    {
        const auto ylc = out.find(Y_FILE_TYPE_YLC);
        return ylc == out.end() ? "no YLC file" : ylctest::ReadYlc(ylc->second.data, ylc->second.length, file);
    }

    std::vector<std::string> GlobalInfo() const
    {
        std::vector<std::string> texts;
        for (const LoggedRecord& r : log.Of(MODULE_GLOBAL, LEVEL_INFO))
            texts.push_back(r.message);
        return texts;
    }

    LogRecorder log;
    CCompiler compiler;
    std::map<Y_FILE_TYPE, _YFile> out;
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
        ASSERT_EQ(run.ReadYlc(file), "");
        EXPECT_EQ(TableTypes(file), c.tables) << c.var << "/" << c.fun;
    }
}

TEST(CompilerTest, TextWithoutFunctionsPacksNoFunctionTable)
{
    Compile run;
    ASSERT_TRUE(run.Run("<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n<<语句表>>\n语句内容\na==1@a=0!\n"));
    YlcFile file;
    ASSERT_EQ(run.ReadYlc(file), "");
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

// An action that is neither an assignment nor a call compiles, with a Warning at its
// row and first character naming it as written; assignments and calls, in brackets or
// not, are left alone.
TEST(CompilerTest, ActionsThatChangeNothingAreWarnedOf)
{
    const struct {
        const char* statement;
        std::vector<std::string> warned;
    } cases[] = {
        {"灯==开@灯=开;延时(5);(灯=关);((延时(1)))!", {}},
        {"灯==开@灯==开!", {"14:5 灯==开"}},
        {"灯==开 @ 温度+1;灯=关!", {"14:7 温度+1"}},
        {"灯==开@灯=关;120;温度!", {"14:9 120", "14:13 温度"}},
        {"灯==开?温度>上限@(温度+1)*2:灯!", {"14:11 (温度+1)*2", "14:20 灯"}},
        {"灯==开@灯=开;-5;\"文字\"!", {"14:9 -5", "14:12 \"文字\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        Compile run({{Y_CONFIG_LOGOUT_LEVEL, "2"}});
        ASSERT_TRUE(run.Run(Group(std::string(c.statement) + "\n")));
        std::vector<std::string> warned;
        for (const LoggedRecord& r : run.log.Of(MODULE_SENSECHECK, LEVEL_WARNING)) {
            EXPECT_EQ(r.code, ErrorCode::ActionChangesNothing);
            EXPECT_EQ(r.message, "动作不改变任何值,应为赋值或函数调用");
            warned.push_back(std::to_string(r.rowNo) + ":" + std::to_string(r.pos) + " " + r.keywords.at("tokenValue"));
        }
        EXPECT_EQ(warned, c.warned);
    }
}

// The words the compiler reads as values of their own are the literals that
// CStringUtil::IsLiteral names, which the home compiler reads a cell's words by:
// numbers, 0x numbers, quoted texts, true and false in any letter case and null in
// lower case. An action that is one compiles and changes nothing; any other word is
// refused, as no name of the tables.
TEST(CompilerTest, TheWordsReadAsValuesAreTheLiterals)
{
    const struct {
        std::string word;
        bool literal;
    } cases[] = {
        {"28", true},    {"-5", true},    {"28.5", true},  {"0x10", true}, {"0X1f", true},   {"\"文字\"", true},
        {"true", true},  {"TRUE", true},  {"False", true}, {"tRuE", true}, {"null", true},   {"NULL", false},
        {"Null", false}, {"nULL", false}, {"fade", false}, {"1e5", false}, {"truth", false}, {"\"open", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CStringUtil::IsLiteral(c.word), c.literal);
        Compile run;
        EXPECT_EQ(run.Run(Group("灯==开@" + c.word + "!\n")), c.literal);
    }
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

// A folded real small enough to round to zero in six fraction digits keeps its value:
// 1e-7 as a float constant is ca 33 d6 bf 95.
TEST(CompilerTest, FoldedRealsKeepTheirSmallValues)
{
    Compile run;
    ASSERT_TRUE(
        run.Run("<<变量表>>\n变量名称|数据类型|唯一标识\nd|double|k-d\n<<语句表>>\n语句内容\nd==0.0000001*1.0@d=1!\n"));
    YlcFile file;
    ASSERT_EQ(run.ReadYlc(file), "");
    const std::vector<uint8_t> event = {0x93, 0x01, 0x23, 0x00, 0x02, 0x25, 0xca,
                                        0x33, 0xd6, 0xbf, 0x95, 0x03, 0x27, 0x46};
    const std::vector<uint8_t> logics = file.Table(6);
    ASSERT_GE(logics.size(), event.size());
    EXPECT_EQ(std::vector<uint8_t>(logics.begin(), logics.begin() + event.size()), event);
}

// Each argument joins its call at once, however many there are; the call is then
// refused once, like any call that matches no declared function.
TEST(CompilerTest, ACallOfManyArgumentsIsRefusedOnce)
{
    std::string arguments = "1";
    for (int i = 1; i < 50000; ++i)
        arguments += ",1";
    Compile run;
    EXPECT_FALSE(run.Run(Group("灯==开@延时(" + arguments + ")!\n")));
    EXPECT_EQ(run.log.ErrorCodes(), std::vector<int>{ErrorCode::NoCompatibleFunction});
    ASSERT_NE(run.compiler.GetErr(), nullptr);
    EXPECT_EQ(run.compiler.GetErr()->GetKeywords(), (std::map<std::string, std::string>{{"tokenValue", "延时"}}));
}

// (a==0||b==0)&&(a==1||b==1)&&...@a=1! over n factors, then tail: 2^n events.
std::string Factors(int n, const std::string& tail = "", const std::string& second = "b")
{
    std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\nb|int8|k-b\n<<语句表>>\n语句内容\n";
    for (int i = 0; i < n; ++i)
        text += (i > 0 ? "&&(a==" : "(a==") + std::to_string(i) + "||" + second + "==" + std::to_string(i) + ")";
    return text + tail + "@a=1!\n";
}

// Event k of Factors(n), the factors joined by "&&" from the left in post-order. The
// split takes the factor nearest the top first, so the last factor decides the highest
// bit of k; the first two stand side by side at the bottom, and the first of them goes
// first: factor 0 takes bit 1, factor 1 bit 0. A set bit picks b==i, else a==i. Items:
// variable (1, int32, id), constant (2, int8, value), "==" and "&&" (3, bool, code).
std::vector<uint8_t> FactorEvent(int n, int k)
{
    std::vector<uint8_t> bytes = {0xdc, 0x00, static_cast<uint8_t>(4 * n - 1)};
    for (int i = 0; i < n; ++i) {
        const int bit = i > 1 ? i : 1 - i;
        const uint8_t variable = static_cast<uint8_t>((k >> bit) & 1);
        bytes.insert(bytes.end(), {0x01, 0x23, variable, 0x02, 0x21, static_cast<uint8_t>(i), 0x03, 0x27, 0x46});
        if (i > 0)
            bytes.insert(bytes.end(), {0x03, 0x27, 0x43});
    }
    return bytes;
}

// The condition of eleven factors splits into 2,048 events: the logic-data table holds
// them in the order of the split, the first one before the shared condition and action.
TEST(CompilerTest, AndOverOrSplitsIntoEveryEventInOrder)
{
    Compile run;
    ASSERT_TRUE(run.Run(Factors(11)));
    YlcFile file;
    ASSERT_EQ(run.ReadYlc(file), "");

    std::vector<uint8_t> logics = FactorEvent(11, 0);
    const std::vector<uint8_t> shared = {0x91, 0x02, 0x27, 0xc3,                                      // true
                                         0x93, 0x01, 0x23, 0x00, 0x02, 0x21, 0x01, 0x03, 0x21, 0x45}; // a=1
    logics.insert(logics.end(), shared.begin(), shared.end());
    for (int k = 1; k < 2048; ++k) {
        const std::vector<uint8_t> event = FactorEvent(11, k);
        logics.insert(logics.end(), event.begin(), event.end());
    }
    EXPECT_EQ(file.Table(6), logics);

    // a triggers every event but the one of b alone, b every one but that of a alone.
    const std::vector<uint8_t> events = file.Table(4);
    const std::vector<uint8_t> index = file.Table(5);
    ASSERT_EQ(index.size(), 7u);
    const size_t listOfB = (index[5] << 8) | index[6];
    EXPECT_EQ(std::vector<uint8_t>(index.begin(), index.begin() + 5),
              (std::vector<uint8_t>{0x92, 0x00, 0x00, 0x01, 0xcd}));
    EXPECT_EQ(std::vector<uint8_t>(events.begin(), events.begin() + 3), (std::vector<uint8_t>{0xdc, 0x07, 0xff}));
    ASSERT_LT(listOfB + 3, events.size());
    EXPECT_EQ(std::vector<uint8_t>(events.begin() + listOfB, events.begin() + listOfB + 3),
              (std::vector<uint8_t>{0xdc, 0x07, 0xff}));
}

// Without a limit per trigger variable a statement splits into at most 4,096 events; one
// that would split further fails at its condition before any event is built. A set limit
// takes the place of that ceiling.
TEST(CompilerTest, EventsOfAStatementStopAtTheirCeiling)
{
    Compile twelve;
    ASSERT_TRUE(twelve.Run(Factors(12)));
    YlcFile file;
    ASSERT_EQ(twelve.ReadYlc(file), "");
    const std::vector<uint8_t> events = file.Table(4);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(events.begin(), events.begin() + 3), (std::vector<uint8_t>{0xdc, 0x0f, 0xff}));

    // Refused: 4,097 events of a rewrite; 8,192 alternatives of one variable, which stay
    // one event as large as all of them; 4,097 alternatives written out in brackets.
    std::function<std::string(int, int)> alternatives = [&](int first, int count) {
        return count == 1
            ? "a==" + std::to_string(first % 100) + "||b==1"
            : "(" + alternatives(first, count / 2) + ")||(" + alternatives(first + count / 2, count - count / 2) + ")";
    };
    for (const std::string& text :
         {Factors(12, "||a==20"), Factors(13, "", "a"), Factors(0, alternatives(0, 2048) + "||a==1")}) {
        Compile over;
        EXPECT_FALSE(over.Run(text));
        CCompileLogInfo* err = over.compiler.GetErr();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->GetCode(), ErrorCode::EventTriggersOverLimit);
        EXPECT_EQ(err->GetModule(), MODULE_MAKEFILE);
        EXPECT_EQ(err->GetRowNo(), 7);
        EXPECT_EQ(
            err->GetKeywords(),
            (std::map<std::string, std::string>{{"事件数上限", "4096"}, {"事件表", "事件超出配置限制的触发语句上限"}}));
        EXPECT_TRUE(over.out.empty());
    }

    // With a limit of one, the second event of a fails it, whatever the ceiling.
    Compile limited({{Y_CONFIG_MAX_LOGIC_TRIGGERED, "1"}});
    EXPECT_FALSE(limited.Run(Factors(13)));
    CCompileLogInfo* err = limited.compiler.GetErr();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->GetCode(), ErrorCode::EventTriggersOverLimit);
    EXPECT_EQ(err->GetRowNo(), -1);
    EXPECT_EQ(err->GetKeywords(), (std::map<std::string, std::string>{{"事件表", "事件超出配置限制的触发语句上限"}}));
}

// A statement nested within the parser's limit but deeper than the thread's stack has
// room for fails the compile with one record at its row, instead of ending the
// process; a thread that has not even the reserve fails before it reads anything; and
// the same text compiles on a thread with room.
TEST(CompilerTest, AStatementTooDeepForTheThreadsStackFailsWithARecordAtItsRow)
{
    const std::string deep = Group(std::string(990, '(') + "温度>1" + std::string(990, ')') + "@灯=开!\n");
    const struct {
        const char* name;
        size_t stack;
        std::vector<std::string> errors;
    } cases[] = {
        {"too little for the statement", 192u * 1024u, {"14:6004 tokenValue:("}},
        {"not even the reserve", 96u * 1024u, {"-1:6004 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compile run;
        bool compiled = true;
        ASSERT_TRUE(small_stack::runOnThread(c.stack, [&] { compiled = run.Run(deep); }));
        EXPECT_FALSE(compiled);
        std::vector<std::string> errors;
        for (const LoggedRecord& r : run.log.Errors()) {
            std::string keywords;
            for (const auto& [key, value] : r.keywords)
                keywords += key + ":" + value;
            errors.push_back(std::to_string(r.rowNo) + ":" + std::to_string(r.code) + " " + keywords);
        }
        EXPECT_EQ(errors, c.errors);
    }
    Compile roomy;
    bool compiled = false;
    ASSERT_TRUE(small_stack::runOnStack(small_stack::kThreadStack, [&] { compiled = roomy.Run(deep); }));
    EXPECT_TRUE(compiled) << (roomy.log.Errors().empty() ? "" : roomy.log.Errors().front().message);
}

// The rule-language compiler on its own: the deepest statement of each kind that its
// parser accepts compiles on a thread of the size that docs/safety.md tells a host to
// give. The test measures the smallest thread each needs and prints the rows of the
// page's table, for the build it runs in; in the page's own build each figure is the
// one the page gives.
TEST(CompilerTest, TheDeepestStatementOfEveryKindFitsTheThreadTheSafetyPageGives)
{
    std::string chain = "温度>1";
    for (int i = 1; i < 999; ++i)
        chain += "&&温度>1";
    const struct {
        const char* name;
        const char* onThePage;
        std::string statement;
    } cases[] = {
        {"998 brackets each holding an operator", "the first kind",
         small_stack::bracketedInTurn("温度>1", "||", 998) + "@灯=开!"},
        {"999 brackets", "999 brackets", std::string(999, '(') + "温度>1" + std::string(999, ')') + "@灯=开!"},
        {"a chain of 998 operators", "a chain of 998 operators", chain + "@灯=开!"},
    };
    const size_t given = small_stack::kThreadStack * small_stack::kSanitizerFactor;
    std::string table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Group(c.statement + "\n");
        const size_t needed = small_stack::smallestThread(
            [&text](size_t stack) {
                Compile run;
                bool compiled = false;
                return small_stack::runOnThread(stack, [&] { compiled = run.Run(text); }) && compiled;
            },
            kCompileStackReserve, given);
        EXPECT_NE(needed, 0u) << "the compile fails on a thread of " << given;
        table += std::string("| the rule-language compiler on its own: ") + c.name + " | " +
                 small_stack::inKiB(needed) + " |\n";
        if (small_stack::kMeasuresPageFigures) {
            EXPECT_EQ(small_stack::inKiB(needed), safety_stack::ownCompilerFigure(c.onThePage));
        }
    }
    std::cout << table;
}

} // namespace

