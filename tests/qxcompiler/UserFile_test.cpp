#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

// The variable table's column titles, in the order the reader expects them.
const std::string kVariableHeader = "变量名称|设备名称|产品名称|产品内属性名称|唯一标识|区域编号|负载标识\n";
// Lines 1 to 3: the variable table with one variable.
const std::string kVariables = "<<变量表>>\n" + kVariableHeader + "灯|d|p|a|0|-1|l\n";
// A statement table with one row; its condition and result cells become statement 1.
const std::string kLogics = "<<语句表>>\n条件|结果\n灯是开|打开灯\n";

// The variable table (lines 1 to 3), the given lines from line 4 on, statements.
std::string With(const std::string& lines)
{
    return kVariables + lines + kLogics;
}

// A user text alone, read in compile mode; the lines it logged.
std::vector<std::string> LoadUser(const std::string& text, bool* loaded = nullptr)
{
    // Each call loads into fresh data, so no state leaks between cases.
    QXLanguageData data;
    LogCapture log;
    data.SetLogout("u", LogCapture::Collect, &log);
    // Only a user text is given, with no project or system files.
    const bool result = data.LoadData(true, {{QX_FILE_TYPE_USER, text}});
    if (loaded)
        *loaded = result;
    return log.lines;
}

TEST(QxUserFile, EachFaultIsItsFirstErrorRecord)
{
    const std::string variableRow = "<<变量表>>\n" + kVariableHeader;
    const std::string adaptHeader = "<<自适应场景表>>\n表名称|表编号|行名称|行编号\n";
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        // the file and its sections
        {"", LoadErrorLine(100, "名称:用户文件;文件内容为空")},
        {"\xEF\xBB\xBF", LoadErrorLine(100, "名称:用户文件;文件内容为空")},
        {std::string("<<变量表>>\0\n", 15), LoadErrorLine(124, "名称:用户文件;零字节偏移:13;数据内容错误")},
        {"// 只有注释\n/x\n", LoadErrorLine(107, "表名:变量表;表不存在")},
        {"  <<变量表>>\n" + kVariableHeader + kLogics, LoadErrorLine(107, "表名:变量表;表不存在")},
        {"//\n<<变量表>>\n<<变量表>>\n", LoadErrorLine(106, "表名:变量表;重复定义的表", 3)},
        {kVariables, LoadErrorLine(107, "表名:语句表;表不存在")},
        {"<<变量表>>\n" + kVariableHeader + kLogics, LoadErrorLine(112, "表名:变量表;表内容为空", 0)},
        {kVariables + "<<语句表>>\n条件|结果\n", LoadErrorLine(112, "表名:语句表;表内容为空", 0)},
        // rows and cells
        {With("灯2|d|p|a|1|-1|l|\n"), LoadErrorLine(108, "表名:变量表;表的数据格式错误")},
        {With("灯 2|d|p|a|1|-1|l\n"), LoadErrorLine(101, "名称:灯 2;字符串中间不能有空格")},
        // variables
        {variableRow + "灯|d|p|a|0|-1\n" + kLogics, LoadErrorLine(108, "表名:变量表;表的数据格式错误", 3)},
        {"<<变量表>>\n变量名称|设备|产品名称|产品内属性名称|唯一标识|区域编号|负载标识\n" + kLogics,
         LoadErrorLine(115, "变量表:设备名称;名称未定义", 2)},
        {With("|d|p|a|1|-1|l\n"), LoadErrorLine(117, "变量表:变量名;内容为空", 4)},
        {With("灯2|d||a|1|-1|l\n"), LoadErrorLine(117, "变量表的产品名称:;内容为空", 4)},
        {With("2灯|d|p|a|1|-1|l\n"), LoadErrorLine(109, "变量名:2灯;不符合命名规则", 4)},
        {With("灯2|d|p|a|-1|-1|l\n"), LoadErrorLine(109, "唯一标识:-1;不符合命名规则", 4)},
        {With("灯2|d|p|a|1|x|l\n"), LoadErrorLine(109, "区域编号:x;不符合命名规则", 4)},
        {With("灯2|d|p|a|1|-|l\n"), LoadErrorLine(108, "表名:变量表;表的数据格式错误", 4)},
        {With("灯2|d|p|a|2147483648|-1|l\n"), LoadErrorLine(108, "表名:变量表;表的数据格式错误", 4)},
        {With("灯2|d|p|a|00|-1|l\n"), LoadErrorLine(116, "唯一标识:00;名称重定义", 4)},
        {With("灯2|d|p|a|1|+2|l\n"), LoadErrorLine(119, "变量表的区域编号:+2;在区域表中未定义")},
        {variableRow + "灯|d|p|a|1|-1|l\n" + kLogics, LoadErrorLine(126, "唯一标识:必须从0开始;数据内容不连续", 0)},
        {With("灯2|d|p|a|2|-1|l\n"), LoadErrorLine(126, "唯一标识:2;数据内容不连续", 0)},
        // scenes
        {With("<<场景表>>\n名称|场景编号|备注\n"), LoadErrorLine(108, "表名:场景表;表的数据格式错误", 5)},
        {With("<<场景表>>\n名称|编号\n"), LoadErrorLine(115, "场景表:场景编号;名称未定义", 5)},
        {With("<<场景表>>\n名称|场景编号\n回家\n"), LoadErrorLine(108, "表名:场景表;表的数据格式错误", 6)},
        {With("<<场景表>>\n名称|场景编号\n回家| \n"), LoadErrorLine(117, "场景表的名称:回家;内容为空", 6)},
        {With("<<场景表>>\n名称|场景编号\n123|1\n"), LoadErrorLine(109, "场景表的名称:123;不符合命名规则", 6)},
        {With("<<场景表>>\n名称|场景编号\n回家|1\n回家|2\n"), LoadErrorLine(116, "场景表的名称:回家;名称重定义", 7)},
        {With("<<场景表>>\n名称|场景编号\n回家|一\n"), LoadErrorLine(109, "场景表的场景编号:一;不符合命名规则", 6)},
        {With("<<场景表>>\n名称|场景编号\n回家|99999999999999999999\n"),
         LoadErrorLine(108, "表名:场景表;表的数据格式错误", 6)},
        // time ranges
        {With("<<时间段表>>\n名称|时间段\n白天|08:00-18:00\n"),
         LoadErrorLine(109, "名称:08:00-18:00;不符合命名规则", 6)},
        {With("<<时间段表>>\n名称|时间段\n白天|8:0:0-18:30:0x\n"),
         LoadErrorLine(109, "名称:8:0:0-18:30:0x;不符合命名规则", 6)},
        {With("<<时间段表>>\n名称|时间段\n| 8:0:0-9:0:0\n"), LoadErrorLine(117, "时间段表的名称:;内容为空", 6)},
        // areas
        {With("<<区域表>>\n区域编号|区域名称\n1|客厅\n1|走廊\n"),
         LoadErrorLine(116, "区域表的区域编号:1;名称重定义", 7)},
        {With("<<区域表>>\n区域编号|区域名称\n1a|客厅\n"), LoadErrorLine(109, "区域表的区域编号:1a;不符合命名规则", 6)},
        {With("<<区域表>>\n区域编号|区域名称\n1|1楼\n"), LoadErrorLine(109, "区域表的区域名称:1楼;不符合命名规则", 6)},
        // adaptive scenes
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|1|明亮\n"),
         LoadErrorLine(108, "表名:自适应场景表;表的数据格式错误", 6)},
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|40000|明亮|1\n"),
         LoadErrorLine(123, "表编号:40000;数据超范围", 6)},
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|1|明亮|-32769\n"),
         LoadErrorLine(123, "行编号:-32769;数据超范围", 6)},
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|1| |2\n"),
         LoadErrorLine(117, "行名称:;内容为空", 6)},
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|1|明亮| \n"),
         LoadErrorLine(117, "行编号:;内容为空", 6)},
        {With("<<自适应场景表>>\n表名称|表编号|行名称|行编号\n灯光|1| | \n灯光|2| | \n"),
         LoadErrorLine(116, "灯光:;名称重定义", 7)},
        // statements
        {kVariables + "<<语句表>>\n编号|条件|结果\n", LoadErrorLine(115, "语句表:语句编号;名称未定义", 5)},
        {kVariables + "<<语句表>>\n条件\n", LoadErrorLine(108, "表名:语句表;表的数据格式错误", 5)},
        {kVariables + "<<语句表>>\n条件|结果\na|b|c|d\n", LoadErrorLine(117, "语句表:条件;内容为空", 6)},
        {kVariables + "<<语句表>>\n条件|结果\na| \n", LoadErrorLine(117, "语句表:结果;内容为空", 6)},
        {kVariables + "<<语句表>>\n语句编号|条件|结果\n1|a|b\n1|c|d\n",
         LoadErrorLine(116, "语句表的语句编号:1;名称重定义", 7)},
        {kVariables + "<<语句表>>\n语句编号|条件|结果\nx|a|b\n",
         LoadErrorLine(109, "语句表的语句编号:x;不符合命名规则", 6)},
        {kVariables + "<<语句表>>\n语句编号|条件|结果\n3000000000|a|b\n",
         LoadErrorLine(108, "表名:语句表;表的数据格式错误", 6)},
        // A name must show as it is written: one holding a character that shows nothing,
        // acts on a terminal or turns the text around, or a byte that is no UTF-8, is
        // refused with its escapes; so is a statement holding a byte that is no UTF-8,
        // with its row and the byte's offset in it.
        {With("卧室\xE2\x80\x8B灯|d|p|a|1|-1|l\n"),
         LoadErrorLine(127, R"(变量名:"卧室\u200b灯";名称含有无法显示的字符)", 4)},
        {With("灯\xEF\xBB\xBF|d|p|a|1|-1|l\n"), LoadErrorLine(127, R"(变量名:"灯\ufeff";名称含有无法显示的字符)", 4)},
        {With("灯\x01|d|p|a|1|-1|l\n"), LoadErrorLine(127, R"(变量名:"灯\u0001";名称含有无法显示的字符)", 4)},
        {With("灯\xC2\xAD|d|p|a|1|-1|l\n"), LoadErrorLine(127, R"(变量名:"灯\u00ad";名称含有无法显示的字符)", 4)},
        // Beyond the basic plane, eight digits: "\ue00411" would read as U+E004 and "11".
        {With("灯\xF3\xA0\x81\x81" "11|d|p|a|1|-1|l\n"),
         LoadErrorLine(127, R"(变量名:"灯\U000e004111";名称含有无法显示的字符)", 4)},
        {With("灯\xFF|d|p|a|1|-1|l\n"), LoadErrorLine(127, R"(变量名:"灯\xFF";名称含有无法显示的字符)", 4)},
        {With("<<场景表>>\n名称|场景编号\n回\xE2\x80\xAE家|1\n"),
         LoadErrorLine(127, R"(场景表的名称:"回\u202e家";名称含有无法显示的字符)", 6)},
        {With("<<时间段表>>\n名称|时间段\n白天\xE2\x80\x8E|8:0:0-9:0:0\n"),
         LoadErrorLine(127, R"(时间段表的名称:"白天\u200e";名称含有无法显示的字符)", 6)},
        {With("<<区域表>>\n区域编号|区域名称\n1|客\xE2\x81\xA6厅\n"),
         LoadErrorLine(127, R"(区域表的区域名称:"客\u2066厅";名称含有无法显示的字符)", 6)},
        {With(adaptHeader + "灯\xD8\x9C光|1|明亮|1\n"),
         LoadErrorLine(127, R"(表名称:"灯\u061c光";名称含有无法显示的字符)", 6)},
        {With(adaptHeader + "灯光|1|明\xC2\x85亮|1\n"),
         LoadErrorLine(127, R"(行名称:"明\u0085亮";名称含有无法显示的字符)", 6)},
        {kVariables + "<<语句表>>\n条件|结果\n灯是开|通知(\"a\xFF" "b\")\n",
         LoadErrorLine(124, "名称:语句表;非UTF-8字节偏移:19;数据内容错误", 6)},
        {kVariables + "<<语句表>>\n语句编号|条件|结果\n1|灯\xC0\xAF是开|打开灯\n",
         LoadErrorLine(124, "名称:语句表;非UTF-8字节偏移:5;数据内容错误", 6)},
        // Sections are read in kind order: the variable row fails before the statement row.
        {"<<语句表>>\n条件|结果\na|b|c|d\n" + kVariables + "灯|d|p|a|0|-1|l\n",
         LoadErrorLine(116, "唯一标识:0;名称重定义", 7)},
    };
    // Every case must fail the load, and only its first record is compared.
    for (const auto& c : cases) {
        bool loaded = true;
        const std::vector<std::string> lines = LoadUser(c.text, &loaded);
        EXPECT_FALSE(loaded) << c.text;
        ASSERT_FALSE(lines.empty()) << c.text;
        EXPECT_EQ(lines.front(), c.line) << c.text;
    }
}

// What shows as it is written passes, a written U+FFFD and other scripts included.
TEST(QxUserFile, NamesThatShowAsWrittenPass)
{
    QXLanguageData::QXLanguageDataPrivate data;
    // The scene name "Café", number 1, uses a Latin letter beyond ASCII alongside the variable
    // name.
    EXPECT_TRUE(data.LoadUserData(With("灯\xEF\xBF\xBD|d|p|a|1|-1|l\n<<场景表>>\n名称|场景编号\nCafé|1\n")));
}

TEST(QxUserFile, RowsOfReopenedSectionsJoinAndRowsCountEveryLine)
{
    QXLanguageData::QXLanguageDataPrivate data;
    LogCapture log;
    data.SetLogout("u", LogCapture::Collect, &log);
    // Text before the first marker, and text after a marker on its line, are skipped. Comment
    // lines are skipped, and "\|" keeps a separator inside a cell. The variable's area 1 is
    // defined only later in the text, yet it loads. The reopened variable section has no header,
    // so its first row is read as data.
    const std::string text = "前言行不属于任何表\n"
                             "<<变量表>> 后面的字被忽略\n"
                             " \t \n" + // a blank row is no header row
        kVariableHeader +
        "// 注释\n"
        "灯|d\\|1|p|a|0|1|l\n"
        "<<语句表>>\n"
        "条件|结果\n"
        "灯 是 开|打开 灯||关闭\t灯\n"
        "<<区域表>>\n"
        "区域编号|区域名称\n"
        "1|客厅\n"
        "<<变量表>>\n"
        "灯2|d|p|a|1|-1|l\n"
        "<<语句表>>\n"
        "灯2是开|关闭灯2\n"
        "<<自适应场景表>>\n"
        "表名称|表编号|行名称|行编号\n"
        "灯光|-3| | \n"
        "<<时间段表>>\n"
        "名称|时间段\n"
        "早上|6:0:0-9:30:05";
    ASSERT_TRUE(data.LoadUserData(text));
    EXPECT_TRUE(log.lines.empty());

    ASSERT_EQ(data.variables.size(), 2u);
    EXPECT_EQ(data.variables.at(0)->getDeviceName(), "d\\|1") << "an escaped separator stays in its cell";
    EXPECT_EQ(data.variables.at(1)->getValueName(), "灯2") << "the second variable block is read as data";
    EXPECT_EQ(data.areas.at("1"), "客厅");
    std::vector<std::string> statements;
    for (const auto& [number, logic] : data.logics)
        statements.push_back(std::to_string(number) + "@" + std::to_string(logic->GetSrcRow()) + ":" +
                             logic->GetLogic());
    EXPECT_EQ(statements, (std::vector<std::string>{"1@9:灯是开 @ 打开灯||关闭灯", "2@16:灯2是开 @ 关闭灯2"}));
    ASSERT_EQ(data.adaptScenes.size(), 1u);
    EXPECT_EQ(data.adaptScenes[0]->GetAdaptSceneRowName(), "");
    EXPECT_EQ(data.adaptScenes[0]->GetAdaptSceneRowNo(), -1) << "an entry for the whole table";
    EXPECT_EQ(data.adaptScenes[0]->GetAdaptSceneNo(), -3);
    // 6:0:0 is 6 × 3,600 = 21,600 seconds and 9:30:05 is 32,400 + 1,800 + 5 = 34,205; the other
    // six fields are -1.
    EXPECT_EQ(data.timeRanges.at("早上"), "-1,-1,-1,21600,-1,-1,-1,34205");
}

TEST(QxUserFile, NumberedStatementsKeepTheirNumbers)
{
    QXLanguageData::QXLanguageDataPrivate data;
    // "+3" reads as 3 and -2 is kept. The logics map orders statements by number, not by row.
    ASSERT_TRUE(data.LoadUserData(kVariables + "<<语句表>>\n语句编号|条件|结果\n7|A|B\n+3|C|D\n-2|E|F\n"));
    std::vector<int> numbers;
    for (const auto& entry : data.logics)
        numbers.push_back(entry.first);
    EXPECT_EQ(numbers, (std::vector<int>{-2, 3, 7}));
    EXPECT_EQ(data.logics.at(7)->GetLogic(), "A @ B");
    EXPECT_EQ(data.logics.at(7)->GetConditionLogic(), "A");
    EXPECT_EQ(data.logics.at(7)->GetResultLogic(), "B");
}

TEST(QxUserFile, ATokenListIgnoresTheStatementTable)
{
    QXLanguageData::QXLanguageDataPrivate data;
    // With readLogics false, the statement table is skipped: neither its bad row nor its absence
    // gives an error.
    data.readLogics = false;
    ASSERT_TRUE(data.LoadUserData(kVariables + "<<语句表>>\n条件|结果\na|b|c|d\n"));
    EXPECT_TRUE(data.logics.empty());
    QXLanguageData::QXLanguageDataPrivate noStatements;
    noStatements.readLogics = false;
    EXPECT_TRUE(noStatements.LoadUserData(kVariables));
}

TEST(QxUserFile, UniqueNumbersMayHaveGapsWithoutEmbeddedTables)
{
    QXLanguageData::QXLanguageDataPrivate data;
    // With QX_CONFIG_NOEMBEDDED set, unique number 5 after 0 loads. Without it, a gap such as 0
    // then 2 fails with record 126.
    ASSERT_TRUE(data.LoadProjectData(R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_NOEMBEDDED":1}}})"));
    ASSERT_TRUE(data.LoadUserData(With("灯2|d|p|a|5|-1|l\n")));
    EXPECT_EQ(data.variables.size(), 2u);
}

TEST(QxUserFile, AHundredThousandStatementRowsLoad)
{
    std::string text = kVariables + "<<语句表>>\n条件|结果\n";
    for (int i = 0; i < 100000; ++i)
        text += "灯是开|打开灯" + std::to_string(i) + "\n";
    QXLanguageData::QXLanguageDataPrivate data;
    ASSERT_TRUE(data.LoadUserData(text));
    ASSERT_EQ(data.logics.size(), 100000u);
    EXPECT_EQ(data.logics.rbegin()->first, 100000);
    EXPECT_EQ(data.logics.rbegin()->second->GetSrcRow(), 100005);
}

} // namespace
