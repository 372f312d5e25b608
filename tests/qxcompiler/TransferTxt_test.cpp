/*
 * Tests TransferTxt, which turns loaded language data into one text per output group for the lower
 * compiler: the declarations from tansferGetTokenList, then a statement table. The fixture loads
 * the shared request and replaces the loaded statements with generated ones, reached from each
 * user statement through links. TransferFile reads links, the statement map and the system
 * define's group list, returns heap QXFileInfo records and sets rowCount on each QxLogicData.
 * Further tests cover error records and where writing stops, the byte budgets from SetTextCeiling,
 * debug logging, declaration layout, the configuration handed down, and the QXFileInfo record
 * itself.
 */
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QXFileInfo.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/emit/TransferTxt.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/text/StringUtil.h"

#include "seedtables/LanguageData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/support/LogRecorder.h"

using namespace QuixaLanugage;

namespace {

using Links = std::map<int, std::vector<QxLogicData*>>;

// A record of the text writer: module QXETransferTxt.
std::string WriterLine(int code, const std::string& keywordsAndMessage, int row)
{
    // Builds the exact line LogCapture collects for a writer error. Statement number and position
    // are -1 here, and only the row, code and text vary.
    return "语句编号:-1;模块名:QXETransferTxt;行号:" + std::to_string(row) +
        ";位置:-1;日志等级:Error;错误码:" + std::to_string(code) + ";" + keywordsAndMessage;
}

// The fixture request loaded, and its user statements replaced by generated
// ones as the compile leaves them: numbered from 1, each linked to its user
// statement. User statement 2 gave two statements, user statement 3 one that is
// cut behind "=".
class QxTransferTxt : public testing::Test {
protected:
    // Each test starts from the standard request. Tests that need a variant call Load again, which
    // replaces the data and clears the log.
    void SetUp() override { Load(FixtureRequest()); }

    void Load(const std::map<QX_INTFILE_TYPE, std::string>& request)
    {
        // Fresh data for each load, so edits made by one case never reach the next.
        data = std::make_unique<QXLanguageData>();
        log.lines.clear();
        // The log is routed before LoadData so that load records also land in log.lines.
        data->SetLogout("t", LogCapture::Collect, &log);
        ASSERT_TRUE(data->LoadData(true, request));
        // Four generated statements result: user 1 gets number 1, user 2 gets 2 and 3, and user 3
        // gets 4.
        Generate({{1, {"客厅灯==1@走廊灯=1"}},
                  {2, {"窗帘==0@走廊灯=0", "窗帘==0@客厅灯=0"}},
                  {3, {"走廊灯==1@窗帘=!走廊灯==0@窗帘=0"}}});
    }

    void Generate(const std::map<int, std::vector<std::string>>& statements)
    {
        // Each user statement's source row is kept before the statement is deleted, because the
        // generated statements take that row.
        auto& logics = data->GetLogics();
        std::map<int, int> rows;
        for (const auto& [number, logic] : logics) {
            rows[number] = logic->GetSrcRow();
            delete logic;
        }
        logics.clear();
        links.clear();
        owned.clear();
        // Numbers run on across user statements in map order, so each generated statement has a
        // unique key from 1 up.
        int next = 1;
        for (const auto& [number, texts] : statements) {
            for (const std::string& text : texts) {
                // SetBasicLogic sets the text the writer lists in the statement table, as the
                // orphan case below shows with an empty statement text.
                auto* logic = new CLogicInfo(rows[number], text, "", "", LOGIC_GLOSSARY);
                logic->SetBasicLogic(text);
                logics[next] = logic;
                // owned keeps each QxLogicData alive while links holds raw pointers to it. The
                // writer stores rowCount into these objects.
                owned.push_back(std::make_unique<QxLogicData>(next++, rows[number]));
                links[number].push_back(owned.back().get());
            }
        }
    }

    // The output groups live in the system define's file info; tests edit this list in place.
    std::vector<YlcFileInfoData*>& groups() { return data->GetSystemDefine()->ylcFileInfo->fileInfoList; }

    // Replaces the groups, deleting the old ones because the list holds raw pointers.
    void SetGroups(const std::vector<std::pair<std::string, std::vector<int>>>& wanted)
    {
        for (YlcFileInfoData* group : groups())
            delete group;
        groups().clear();
        for (const auto& [id, numbers] : wanted) {
            groups().push_back(new YlcFileInfoData);
            groups().back()->ylcId = id;
            groups().back()->logicNoList = numbers;
        }
    }

    // Writes the group texts; the records are deleted with the test.
    std::vector<QXFileInfo*>& Transfer(TransferTxt& writer)
    {
        // TransferFile appends heap records to files. ownedFiles takes each one, so records stay
        // alive until teardown even after a case clears files.
        writer.TransferFile(links, files);
        for (QXFileInfo* file : files)
            ownedFiles.emplace_back(file);
        return files;
    }

    std::unique_ptr<QXLanguageData> data;
    LogCapture log;
    // User statement number to the generated statements made from it, in order.
    Links links;
    std::vector<std::unique_ptr<QxLogicData>> owned;
    std::vector<QXFileInfo*> files;
    std::vector<std::unique_ptr<QXFileInfo>> ownedFiles;
};

TEST_F(QxTransferTxt, EachGroupGetsItsGoldenText)
{
    TransferTxt writer(data.get());
    const std::vector<QXFileInfo*>& written = Transfer(writer);
    // The fixture defines two groups: living lists user statements 1 and 2, and hall lists 3 then
    // 1. Each text must match its golden file byte for byte.
    ASSERT_EQ(written.size(), 2u);
    const struct {
        const char* name;
        std::vector<int> numbers;
        const char* golden;
    } expected[] = {{"living", {1, 2}, "group_living.txt"}, {"hall", {3, 1}, "group_hall.txt"}};
    for (size_t i = 0; i < written.size(); ++i) {
        const std::string golden = ReadFixture(expected[i].golden);
        EXPECT_EQ(written[i]->getName(), expected[i].name);
        EXPECT_EQ(written[i]->getNoVec(), expected[i].numbers);
        // The size is asserted first, so a length mismatch stops before the content comparison.
        ASSERT_EQ(written[i]->getDataSize(), static_cast<int>(golden.size()));
        EXPECT_EQ(std::string(written[i]->getData()), golden);
    }
    // Statement lines start one row after this value, at row 14, as the walk in the next test
    // counts.
    EXPECT_EQ(writer.getBeginToBasicLogicRow(), 13);
    std::vector<int> rowCounts;
    for (const auto& statement : owned)
        rowCounts.push_back(statement->rowCount);
    // Generated statements 1 to 3 take one line each. Statement 4, cut behind "=", is written as
    // two lines.
    EXPECT_EQ(rowCounts, (std::vector<int>{1, 1, 1, 2})) << "lines written per generated statement";
    EXPECT_TRUE(log.lines.empty());
}

// The lower compiler must read back what the writer wrote, and the statement
// lines must stand where the row count says, each charged to its own statement.
TEST_F(QxTransferTxt, EveryGroupTextLoadsInTheLowerTableLoader)
{
    TransferTxt writer(data.get());
    for (QXFileInfo* file : Transfer(writer)) {
        logtest::LogRecorder lowerLog;
        LanugageV4::CLanguageLogger logger("t", LanugageV4::LEVEL_DEBUG, logtest::LogRecorder::Record, &lowerLog);
        LanugageV4::CLanguageData lower(&logger);
        std::map<YConfigType, std::string> config;
        // The writer's configuration is passed to the lower loader entry by entry, with
        // TransferConfigType converted to YConfigType by value.
        for (const auto& [key, value] : writer.getConfigMap())
            config[static_cast<YConfigType>(key)] = value;
        ASSERT_TRUE(lower.setLanguageConfig(config));
        // The text is passed as a C string, which relies on the terminating zero the record
        // stores, as RecordsHoldTheirBytes checks.
        EXPECT_TRUE(lower.LoadData(file->getData())) << file->getName();
        EXPECT_FALSE(lower.HasErr()) << (lower.HasErr() ? lower.GetErr()->ToString() : "");
        // Every group text declares the fixture's three values and two functions.
        EXPECT_EQ(lower.getValueVec().size(), 3u);
        EXPECT_EQ(lower.getFuncVec().size(), 2u);

        // Walk the group's user statements as the lower-compile bridge does.
        std::map<int, int> rowToUserStatement;
        // Counting starts at the writer's start row, and each generated statement advances it by
        // its rowCount. In hall, user 3's two-line statement takes rows 14 and 15, and user 1's
        // statement takes 16.
        int row = writer.getBeginToBasicLogicRow();
        for (int number : file->getNoVec()) {
            for (const QxLogicData* statement : links.at(number)) {
                for (int line = 0; line < statement->rowCount; ++line)
                    rowToUserStatement[++row] = number;
            }
        }
        std::map<int, int> loaded;
        for (const auto& entry : lower.GetLogics())
            loaded[entry.first] = rowToUserStatement.count(entry.first) ? rowToUserStatement[entry.first] : -1;
        const std::map<int, int> expected = file->getName() == "hall" ? std::map<int, int>{{14, 3}, {15, 3}, {16, 1}}
                                                                      : std::map<int, int>{{14, 1}, {15, 2}, {16, 2}};
        EXPECT_EQ(loaded, expected) << file->getName();
    }
}

TEST_F(QxTransferTxt, AVariableWithoutItsProductOrPropertyWritesNothing)
{
    const struct {
        const char* product;
        const char* removedAttribute; // null: the whole product goes
        std::string line;
    } cases[] = {
        {"灯", nullptr, WriterLine(110, "产品名称:灯;在系统文件中未找到定义", 0)},
        {"窗帘", "位置", WriterLine(110, "产品内属性名称:位置;在系统文件中未找到定义", 0)},
    };
    for (const auto& c : cases) {
        // Each case reloads, undoing the removal made in the previous case.
        Load(FixtureRequest());
        auto& products = data->GetSystemDefine()->productAttributes;
        DeviceProductAttribute* product = products.at(c.product);
        if (c.removedAttribute) {
            // The definition is deleted and its entry erased, because the maps hold raw pointers.
            delete product->attributes.at(c.removedAttribute);
            product->attributes.erase(c.removedAttribute);
        } else {
            delete product;
            products.erase(c.product);
        }
        TransferTxt writer(data.get());
        // One missing definition stops the whole transfer: no record is returned, no row is
        // counted and the declarations come back empty.
        EXPECT_TRUE(Transfer(writer).empty()) << c.product;
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line}) << "the first failing variable alone";
        EXPECT_EQ(writer.getBeginToBasicLogicRow(), 0);
        EXPECT_EQ(writer.tansferGetTokenList(), "");
    }
}

TEST_F(QxTransferTxt, AGroupWithAnUnknownStatementEndsTheWriting)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<int>>> groups;
        int missingStatement; // a generated statement taken out of the statement map, or 0
        std::vector<std::string> written;
        std::vector<std::string> lines;
    } cases[] = {
        {"unknown number in the first group",
         {{"a", {1, 7, 2}}, {"b", {3}}},
         0,
         {},
         {WriterLine(120, "YlcFileInfo:7;语句编号不存在", -1)}},
        {"unknown number in a later group",
         {{"a", {1}}, {"b", {3, 8}}, {"c", {2}}},
         0,
         {"a"},
         {WriterLine(120, "YlcFileInfo:8;语句编号不存在", -1)}},
        {"generated statement missing, the group's other numbers still read",
         {{"a", {2, 9}}},
         3,
         {},
         {WriterLine(120, "YlcFileInfo:3;语句编号不存在", -1), WriterLine(120, "YlcFileInfo:9;语句编号不存在", -1)}},
    };
    // Case one fails on 7 in group a before any text is kept. Case two writes group a, fails on 8
    // in group b, and never reaches c. Case three removes generated statement 3 behind user 2; the
    // group still checks 9, giving two records.
    for (const auto& c : cases) {
        Load(FixtureRequest());
        SetGroups(c.groups);
        if (c.missingStatement) {
            delete data->GetLogics().at(c.missingStatement);
            data->GetLogics().erase(c.missingStatement);
        }
        TransferTxt writer(data.get());
        std::vector<std::string> names;
        for (QXFileInfo* file : Transfer(writer))
            names.push_back(file->getName());
        EXPECT_EQ(names, c.written) << c.name;
        EXPECT_EQ(log.lines, c.lines) << c.name;
        // The start row stays 13 even when the first group fails.
        EXPECT_EQ(writer.getBeginToBasicLogicRow(), 13) << c.name;
        // Clearing files leaves the records owned by ownedFiles, so the next case's names list
        // only its own groups.
        files.clear();
    }
}

TEST_F(QxTransferTxt, GroupsKeepTheirOrderAndRepetitions)
{
    // Group twice lists statement 1 two times, and group empty lists nothing.
    SetGroups({{"twice", {1, 1}}, {"empty", {}}});
    TransferTxt writer(data.get());
    const std::vector<QXFileInfo*>& written = Transfer(writer);
    ASSERT_EQ(written.size(), 2u);
    const std::string declarations = writer.tansferGetTokenList();
    // A repeated number is written twice. An empty group still gets the declarations and the
    // table's title and column lines.
    EXPECT_EQ(std::string(written[0]->getData()),
              declarations + "<<语句表>>\n语句内容\n客厅灯==1@走廊灯=1!\n客厅灯==1@走廊灯=1!\n");
    EXPECT_EQ(written[0]->getNoVec(), (std::vector<int>{1, 1}));
    EXPECT_EQ(std::string(written[1]->getData()), declarations + "<<语句表>>\n语句内容\n");
}

// With a ceiling of 1,000 bytes: each group text is the 634 bytes of declarations and
// its statement table, 27 bytes of title and column lines and 26 for each listing of
// statement 1 ("客厅灯==1@走廊灯=1!"). A group's table may take one ceiling, the
// tables of all groups two, all texts sixteen; past any of them no group is written,
// and the record names the group where it was passed.
TEST_F(QxTransferTxt, GroupTextsStayWithinTheirBudgets)
{
    // listing(n) lists statement 1 n times. With 37 listings the table is 27 + 37 × 26 = 989
    // bytes; with 38 it is 1,015.
    const auto listing = [](size_t times) { return std::vector<int>(times, 1); };
    // Makes count groups named g0, g1, … that all list the same numbers. With {1} each text is 634
    // + 27 + 26 = 687 bytes, so 23 groups come to 15,801 and 24 to 16,488. Empty groups take 661
    // each, so the 25th, g24, passes 16,000.
    const auto groupsOf = [](int count, const std::vector<int>& numbers) {
        std::vector<std::pair<std::string, std::vector<int>>> groups;
        for (int i = 0; i < count; ++i)
            groups.push_back({"g" + std::to_string(i), numbers});
        return groups;
    };
    // Builds record 123, naming the group, the budget's name and its limit in bytes.
    const auto refused = [](const std::string& group, const std::string& budget, int limit) {
        return WriterLine(
            123, "ylcId:" + group + ";名称:" + budget + ";最大字节数:" + std::to_string(limit) + ";数据超范围", -1);
    };
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<int>>> groups;
        std::string line; // empty: every group written
    } cases[] = {
        {"a table of 989 bytes", {{"g", listing(37)}}, ""},
        {"a table of 1,015 bytes", {{"g", listing(38)}}, refused("g", "输出组的语句表", 1000)},
        {"tables of 1,978 bytes", {{"a", listing(37)}, {"b", listing(37)}}, ""},
        {"tables of 2,031 bytes",
         {{"a", listing(37)}, {"b", listing(37)}, {"c", {1}}},
         refused("c", "全部输出组的语句表", 2000)},
        {"texts of 15,801 bytes", groupsOf(23, {1}), ""},
        {"texts of 16,488 bytes", groupsOf(24, {1}), refused("g23", "全部输出组的文本", 16000)},
        {"empty groups of 661 bytes each", groupsOf(25, {}), refused("g24", "全部输出组的文本", 16000)},
    };
    for (const auto& c : cases) {
        Load(FixtureRequest());
        // A ceiling of 1,000 gives budgets of 1,000 for one table, 2,000 for all tables and 16,000
        // for all texts. Two tables of 989 plus a third of 53 make 2,031, which fails at c.
        data->SetTextCeiling(1000);
        SetGroups(c.groups);
        TransferTxt writer(data.get());
        // A passed budget leaves no records at all, not even for the groups that fitted before it.
        EXPECT_EQ(Transfer(writer).size(), c.line.empty() ? c.groups.size() : 0u) << c.name;
        EXPECT_EQ(log.lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.name;
        files.clear();
    }
}

// A budget is a size that may be reached: texts of exactly its size are written, with
// the sizes above and a ceiling that makes the budget that size.
TEST_F(QxTransferTxt, GroupTextsOfExactlyTheirBudgetsAreWritten)
{
    const std::vector<int> listed37(37, 1);
    const struct {
        const char* name;
        size_t ceiling;
        std::vector<std::pair<std::string, std::vector<int>>> groups;
    } cases[] = {
        {"a table of 989 bytes", 989, {{"g", listed37}}},
        {"tables of 1,978 bytes", 989, {{"a", listed37}, {"b", listed37}}},
        {"texts of 16 times 687 bytes", 687, std::vector<std::pair<std::string, std::vector<int>>>(16, {"g", {1}})},
    };
    for (const auto& c : cases) {
        Load(FixtureRequest());
        // A ceiling of 989 makes one table's budget exactly 989 and all tables' budget 1,978. A
        // ceiling of 687 makes the texts' budget 16 × 687 = 10,992.
        data->SetTextCeiling(c.ceiling);
        SetGroups(c.groups);
        TransferTxt writer(data.get());
        EXPECT_EQ(Transfer(writer).size(), c.groups.size()) << c.name;
        EXPECT_EQ(log.lines, std::vector<std::string>{}) << c.name;
        files.clear();
    }
}

TEST_F(QxTransferTxt, WithoutGroupsOneTableHoldsEveryStatement)
{
    // With no groups, the writer makes one text named "1" that lists every generated statement in
    // number order.
    SetGroups({});
    // A statement no user statement links to is listed under its own number.
    auto* orphan = new CLogicInfo(40, "", "", "", LOGIC_GLOSSARY);
    orphan->SetBasicLogic("窗帘==1@走廊灯=1");
    // Number 9 sits in the statement map with no link to it, and still comes last in both the
    // table and the number list.
    data->GetLogics()[9] = orphan;
    TransferTxt writer(data.get());
    const std::vector<QXFileInfo*>& written = Transfer(writer);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->getName(), "1");
    EXPECT_EQ(written[0]->getNoVec(), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(std::string(written[0]->getData()),
              writer.tansferGetTokenList() +
                  "<<语句表>>\n语句内容\n客厅灯==1@走廊灯=1!\n窗帘==0@走廊灯=0!\n"
                  "窗帘==0@客厅灯=0!\n走廊灯==1@窗帘=!\n走廊灯==0@窗帘=0!\n"
                  "窗帘==1@走廊灯=1!\n");
    // The last owned statement, number 4, still counts its two lines.
    EXPECT_EQ(owned.back()->rowCount, 2);
    EXPECT_EQ(writer.getBeginToBasicLogicRow(), 13);
}

TEST_F(QxTransferTxt, AtDebugLevelEachGroupTextIsLogged)
{
    std::map<QX_INTFILE_TYPE, std::string> request = FixtureRequest();
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    // Level 0 replaces the fixture's 2. The 27 replaced bytes are the quoted key, the colon, the
    // space and the digit.
    project.replace(project.find("\"QX_CONFIG_LOGOUT_LEVEL\": 2"), 27, "\"QX_CONFIG_LOGOUT_LEVEL\": 0");
    Load(request);
    TransferTxt writer(data.get());
    Transfer(writer);
    // One line, its line breaks shown escaped, but for those that end it.
    std::string text = ReadFixture("group_hall.txt");
    // find_last_not_of finds the last byte that is not a line break, so the erase drops only the
    // trailing breaks.
    text.erase(text.find_last_not_of('\n') + 1);
    // One debug record per group; the second is hall's text.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1],
              "语句编号:-1;模块名:QXETransferTxt;行号:-1;位置:-1;日志等级:Debug;错误码:0;"
              "\\x0A标准输入文件id:hall\\x0A" +
                  CStringUtil::Replace(text, "\n", "\\x0A"));
}

TEST_F(QxTransferTxt, DeclarationCellsAreRightAlignedInTenBytes)
{
    // One constant of each basic kind, stored as raw pointers in the constant dictionary.
    auto& constants = data->GetConstDic();
    constants["b"] = new CBasicData(true);
    constants["d"] = new CBasicData(-1.25);
    constants["f"] = new CBasicData(0.5f);
    constants["i"] = new CBasicData(static_cast<short>(-7));
    // 2^40 = 1,099,511,627,776 has 13 digits, so its cell runs past the ten bytes instead of being
    // cut.
    constants["l"] = new CBasicData(static_cast<long>(1) << 40);
    constants["s"] = new CBasicData("abc");
    // A default CBasicData is written with the type unknow and the value default.
    constants["u"] = new CBasicData();
    auto& functions = data->GetSystemDefine()->functionDefines;
    auto* dim = new FunctionDefine;
    dim->funKey = "dim-0123456";
    dim->funName = "调光";
    dim->returnDataType = "bool";
    for (const auto& [type, description] : {std::pair<const char*, const char*>{"int32", "a"}, {"bool", "b"}}) {
        dim->parasList.push_back(new FunctionParameter);
        dim->parasList.back()->dataType = type;
        dim->parasList.back()->parasDescription = description;
    }
    // Parameter types and descriptions are joined with "," and ";" in parameter order. A function
    // without parameters gets blank padded cells.
    functions[2] = dim;
    auto* stop = new FunctionDefine;
    stop->funKey = "3";
    stop->funName = "停止";
    stop->returnDataType = "void";
    functions[3] = stop;

    TransferTxt writer(data.get());
    const std::string text = writer.tansferGetTokenList();
    const std::string constTable = "<<常量表>>\n"
                                   "常量名称         |数据类型         | 常量值\n"
                                   "b         |      bool         |      true\n"
                                   "d         |    double         | -1.250000\n"
                                   "f         |     float         |  0.500000\n"
                                   "i         |     int16         |        -7\n"
                                   "l         |     int64         |1099511627776\n"
                                   "s         |    string         |     \"abc\"\n"
                                   "u         |    unknow         |   default\n";
    EXPECT_NE(text.find(constTable), std::string::npos) << text;
    const std::string functionRows = "调光         |int32,bool         |      bool|dim-0123456|       a;b\n"
                                     "停止         |                   |      void|         3|          \n";
    // The function rows close the declarations, so the text's tail is compared.
    EXPECT_EQ(text.substr(text.size() - functionRows.size()), functionRows);
    EXPECT_EQ(writer.getBeginToBasicLogicRow(), 0) << "the declarations alone count no rows";
}

TEST(QxTransferConfig, TheLowerConfigurationComesFromTheProject)
{
    // Without a project, every entry takes its default. The second case shows what the writer
    // reports for a project with those BasicConfig and QxConfig values; -3 and "12" pass through
    // as given.
    const struct {
        std::string project;
        std::map<TransferConfigType, std::string> config;
    } cases[] = {
        {"",
         {{TRANSFER_CONFIG_VM_FILE_TYPE, "0"},
          {TRANSFER_CONFIG_VM_FILE_VERSION, "4.1"},
          {TRANSFER_CONFIG_LOGOUT_LEVEL, "2"},
          {TRANSFER_CONFIG_VM_FILE_VAR, "0"},
          {TRANSFER_CONFIG_VM_FILE_FUN, "0"},
          {TRANSFER_CONFIG_MAX_LOGIC_SEG_BYTES, "0"},
          {TRANSFER_CONFIG_MAX_LOGIC_TRIGGERED, "0"},
          {TRANSFER_CONFIG_LOGIC_NO, "0"}}},
        {R"({"ConfigInfo":{"BasicConfig":{"Y_CONFIG_VM_FILE_TYPE":-3,"Y_CONFIG_VM_FILE_VERSION":"4.2",
             "Y_CONFIG_LOGIC_NO":"12"},"QxConfig":{"QX_CONFIG_NOEMBEDDED":1,"QX_CONFIG_LOGOUT_LEVEL":1}}})",
         {{TRANSFER_CONFIG_VM_FILE_TYPE, "-3"},
          {TRANSFER_CONFIG_VM_FILE_VERSION, "4.2"},
          {TRANSFER_CONFIG_LOGOUT_LEVEL, "1"},
          {TRANSFER_CONFIG_VM_FILE_VAR, "2"},
          {TRANSFER_CONFIG_VM_FILE_FUN, "2"},
          {TRANSFER_CONFIG_MAX_LOGIC_SEG_BYTES, "3072"},
          {TRANSFER_CONFIG_MAX_LOGIC_TRIGGERED, "500"},
          {TRANSFER_CONFIG_LOGIC_NO, "12"}}},
    };
    for (const auto& c : cases) {
        QXLanguageData data;
        LogCapture quiet;
        data.SetLogout("c", LogCapture::Collect, &quiet);
        data.LoadData(true, {{QX_FILE_TYPE_PROJECT, c.project}});
        TransferTxt writer(&data);
        EXPECT_EQ(writer.getConfigMap(), c.config) << c.project;
    }
}

TEST(QxTransferExtras, AWriterWithoutDataLoadsItsOwn)
{
    // Without data, SetLogout fails before Init. Init loads the request into data of the writer's
    // own, after which routing the log succeeds.
    TransferTxt writer(nullptr);
    EXPECT_FALSE(writer.SetLogout("x", nullptr, nullptr));
    EXPECT_TRUE(writer.Init(true, FixtureRequest()));
    LogCapture log;
    EXPECT_TRUE(writer.SetLogout("x", LogCapture::Collect, &log));
    EXPECT_NE(writer.tansferGetTokenList().find("走廊灯"), std::string::npos);
    EXPECT_EQ(GetQxSdkVersionTransfer(), R"({"qxCompilerVersion":"4.01.01.14","termWeaveVersion":"1.0.1.2"})");
}

TEST(QxProducedFiles, RecordsHoldTheirBytes)
{
    std::vector<int> numbers = {3, 1};
    // An empty string gives no buffer and size 0.
    const QXFileInfo empty("g", numbers, std::string());
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getDataSize(), 0);

    QXFileInfo text("g", numbers, std::string("abc"));
    numbers.push_back(9);
    EXPECT_EQ(text.getNoVec(), (std::vector<int>{3, 1})) << "the numbers are copied";
    ASSERT_EQ(text.getDataSize(), 3);
    // Reading four bytes shows a terminating zero after the three text bytes.
    EXPECT_EQ(std::string(text.getData(), 4), std::string("abc\0", 4));

    const char bytes[] = {'\x93', '\0', '\x01'};
    const QXFileInfo packed("g", numbers, bytes, 3);
    // Raw bytes are copied as given, the zero byte included.
    EXPECT_EQ(std::string(packed.getData(), 3), std::string(bytes, 3));
    const QXFileInfo none("g", numbers, nullptr, 0);
    EXPECT_EQ(none.getData(), nullptr);
    const QXFileInfo zeroLength("g", numbers, bytes, 0);
    // A non-null pointer with length 0 still yields a buffer, unlike a null pointer.
    EXPECT_NE(zeroLength.getData(), nullptr);
    EXPECT_EQ(zeroLength.getDataSize(), 0);

    // Bytes promised behind nothing are never read.
    const QXFileInfo promised("g", numbers, nullptr, 2);
    ASSERT_EQ(promised.getDataSize(), 2);
    // The buffer has the promised length and is zero-filled.
    EXPECT_EQ(std::string(promised.getData(), 2), std::string(2, '\0'));
    const QXFileInfo negative("g", numbers, bytes, -1);
    // A negative length gives no buffer and size 0.
    EXPECT_EQ(negative.getData(), nullptr);
    EXPECT_EQ(negative.getDataSize(), 0);
}

TEST(QxProducedFiles, TheVersionNamesAllThreeLayers)
{
    EXPECT_EQ(GetQxSdkVersion(),
              R"({"qxCompilerVersion":"4.01.01.14","termWeaveVersion":"1.0.1.2","compilerVersion":"4.00.04.30"})");
}

} // namespace
