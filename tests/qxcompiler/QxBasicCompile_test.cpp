#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/emit/QxBasicCompile.h"
#include "qxcompiler/emit/QxBasicUserData.h"
#include "qxcompiler/emit/QxLogicData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/support/YlcReader.h"

using namespace QuixaLanugage;

namespace {

using Links = std::map<int, std::vector<QxLogicData*>>;

// Rows 1 to 6 of a group text; the statement lines follow from row 7 on.
const char kDeclarations[] = "<<变量表>>\n"
                             "变量名称|数据类型|唯一标识|值描述\n"
                             "灯|int8|0|{关=0,开=1}\n"
                             "门|int8|1|{关=0,开=1}\n"
                             "<<语句表>>\n"
                             "语句内容\n";
constexpr int kBeginRow = 6;

// A group of user statements 4 and 9: statement 4 (row 12 of the user file)
// generated two statements, statement 9 (row 15) one.
class QxBasicCompileTest : public testing::Test {
protected:
    void SetUp() override
    {
        data.SetLogout("src", LogCapture::Collect, &log);
        // The fixture project logs from Warning on.
        ASSERT_TRUE(data.LoadData(true, FixtureRequest()));
        ASSERT_EQ(data.GetLogLevel(), Warning);
        links = {{4, {&first, &second}}, {9, {&third}}};
        bridge.SetInit("lower", {{Y_CONFIG_LOGOUT_LEVEL, "1"}}, kBeginRow, links);
    }

    bool Compile(const std::string& statements)
    {
        return bridge.BasicCompileToYlc("g", {4, 9}, kDeclarations + statements, ylc, moni);
    }

    std::vector<std::string> CompilerLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log.lines)
            if (line.find("模块名:QXECompiler;") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    QXLanguageData data;
    LogCapture log;
    QxLogicData first{1, 12};
    QxLogicData second{2, 12};
    QxLogicData third{3, 15};
    Links links;
    QxBasicCompile bridge{&data};
    std::vector<unsigned char> ylc;
    std::vector<unsigned char> moni;
};

TEST_F(QxBasicCompileTest, GroupCompilesIntoItsYlcAndMoniWithProgressRelayed)
{
    first.rowCount = second.rowCount = third.rowCount = 1;
    ASSERT_TRUE(Compile("灯==1@门=1!\n门==0@灯=0!\n灯==0@门=开!\n"));

    ylctest::YlcFile file;
    ASSERT_EQ(ylctest::ReadYlc(reinterpret_cast<const char*>(ylc.data()), ylc.size(), file), "");
    EXPECT_EQ(file.crc, ylctest::Crc16(ylc.data() + 2, ylc.size() - 2));
    ASSERT_FALSE(moni.empty());
    EXPECT_EQ(moni.back(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moni.data())),
              "{\"variableList\":[{\"variableName\":\"灯\",\"dataType\":\"int8\",\"variableKey\":\"0\"},"
              "{\"variableName\":\"门\",\"dataType\":\"int8\",\"variableKey\":\"1\"}],\"functionList\":[]}");

    // Lower progress arrives, under the lower compiler's name, although the upper
    // level would drop an Info record of its own.
    const std::vector<std::string> relayed = CompilerLines();
    ASSERT_FALSE(relayed.empty());
    EXPECT_EQ(relayed.back(),
              "语句编号:-1;模块名:QXECompiler;行号:-1;位置:-1;日志等级:Info;错误码:0; "
              "Compiler(Global:-1:-1: Info(0)  编译完成)");
    EXPECT_EQ(log.sources.back(), "lower");
    EXPECT_EQ(data.GetErr(), nullptr);
}

TEST_F(QxBasicCompileTest, WithoutUpperCallbackProgressIsDroppedNotPrinted)
{
    first.rowCount = second.rowCount = third.rowCount = 1;
    data.SetLogout("src", nullptr, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Compile("灯==1@门=1!\n门==0@灯=0!\n灯==0@门=开!\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The lower compiler's last error is logged again once, against the user
// statement whose lines hold its row; a row before the statements belongs to none.
TEST_F(QxBasicCompileTest, LowerErrorIsLoggedAgainAgainstItsUserStatement)
{
    struct Case {
        const char* name;
        int rows[3];
        std::string text;
        std::string error;
    };
    const std::string head = kDeclarations;
    const Case cases[] = {
        {"first statement line",
         {1, 1, 1},
         head + "灯==@门=1!\n门==0@灯=0!\n灯==0@门=1!\n",
         "语句编号:4;模块名:QXECompiler;行号:12;位置:-1;日志等级:Error;错误码:3801;tokenValue:==;附近出现语法错误"},
        {"line of the last statement",
         {1, 1, 1},
         head + "灯==1@门=1!\n门==0@灯=0!\n灯==0@门=@!\n",
         "语句编号:9;模块名:QXECompiler;行号:15;位置:-1;日志等级:Error;错误码:3801;tokenValue:@;附近出现语法错误"},
        // The same row, but the first generated statement was written on two
        // lines: the row now belongs to user statement 4.
        {"statement written on two lines",
         {2, 1, 1},
         head + "灯==1@门=1!\n门==1@灯=1!\n门==0@灯=@!\n灯==0@门=1!\n",
         "语句编号:4;模块名:QXECompiler;行号:12;位置:-1;日志等级:Error;错误码:3801;tokenValue:@;附近出现语法错误"},
        {"variable table",
         {1, 1, 1},
         "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n灯|int9|0|\n<<语句表>>\n语句内容\n灯==1@灯=0!\n",
         "语句编号:-1;模块名:QXECompiler;行号:-1;位置:-1;日志等级:Error;错误码:3021;变量名:灯;变量表数据类型错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QXLanguageData fresh;
        LogCapture capture;
        fresh.SetLogout("src", LogCapture::Collect, &capture);
        QxLogicData a{1, 12};
        QxLogicData b{2, 12};
        QxLogicData d{3, 15};
        a.rowCount = c.rows[0];
        b.rowCount = c.rows[1];
        d.rowCount = c.rows[2];
        Links group{{4, {&a, &b}}, {9, {&d}}};
        QxBasicCompile lower(&fresh);
        lower.SetInit("lower", {}, kBeginRow, group);
        std::vector<unsigned char> bytes{7};
        std::vector<unsigned char> list{7};
        EXPECT_FALSE(lower.BasicCompileToYlc("g", {4, 9}, c.text, bytes, list));
        // Nothing came back, so the vectors keep what the caller had in them.
        EXPECT_EQ(bytes, std::vector<unsigned char>{7});
        ASSERT_NE(fresh.GetErr(), nullptr);
        EXPECT_EQ(fresh.GetErr()->LogToString(), c.error);
        // Coded lower records are never relayed: the one Error line is the re-log.
        int errors = 0;
        for (const std::string& line : capture.lines)
            errors += line.find("日志等级:Error") != std::string::npos;
        EXPECT_EQ(errors, 1);
    }
}

TEST(QxBasicUserDataTest, RowsAreChargedByTheLinesOfEachGeneratedStatement)
{
    QxLogicData a{1, 30};
    QxLogicData b{2, 20};
    QxLogicData c{3, 20};
    QxLogicData cut{4, 40};
    a.rowCount = b.rowCount = c.rowCount = 1;
    cut.rowCount = 2;
    QxBasicUserData user(nullptr);
    user.beginRow = 10;
    // Statement 7 is in the group but generated nothing: it is passed over.
    const Links links{{2, {&a}}, {5, {&b, &c}}, {7, {}}, {8, {&cut}}};
    user.logicMap = &links;
    user.SetGroup("g", {5, 7, 2, 8});
    const struct {
        int row;
        int logicNo;
        int srcRow;
    } cases[] = {
        {9, -1, -1},                                                                   // before the statements
        {10, 5, 20},                                                                   // the column line
        {11, 5, 20}, {12, 5, 20}, {13, 2, 30}, {14, 8, 40}, {15, 8, 40}, {16, -1, -1}, // beyond the last statement
    };
    for (const auto& c : cases) {
        int logicNo = 0;
        int srcRow = 0;
        user.FindStatement(c.row, logicNo, srcRow);
        EXPECT_EQ(logicNo, c.logicNo) << "row " << c.row;
        EXPECT_EQ(srcRow, c.srcRow) << "row " << c.row;
    }
}

} // namespace
