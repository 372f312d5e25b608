/*
 * Tests how QXLanguageData loads a request, a map from file kind (user, project, system) to text,
 * and what it then hands the conversion script in the g_businessData global. The project file is
 * read first, then the user text, then the system file. A failure at any step stops the later
 * steps and the engine start, so the global stays empty. Further tests cover the log-level switch,
 * gaps in function keys, the byte budget for value descriptions, alias parsing and the constant
 * table, the last two through the private data object. Each case builds its own data object and
 * LogCapture.
 */
#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"
#include "termweave/GlossaryCover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

// What the conversion script was handed at the last start of the engine.
std::string BusinessDataSeen(QXLanguageData& data)
{
    // The global is empty whenever the engine was not started.
    return data.getGlossary()->getGlobalString("g_businessData");
}

std::string WithLineEnds(std::string text, const std::string& end)
{
    // Every '\n' is replaced by end and all other characters are copied unchanged.
    std::string converted;
    for (char c : text)
        converted += c == '\n' ? end : std::string(1, c);
    return converted;
}

TEST(QxRequestLoad, TheScriptReceivesTheBusinessDataOfAGoodRequest)
{
    const std::string expected = ReadFixture("business_data.json");
    const std::string user = ReadFixture("user.txt");
    // The same user text is tried with LF line ends, with CRLF line ends, and with CRLF plus three
    // leading bytes; all three must load identically.
    for (const std::string& text : {user, WithLineEnds(user, "\r\n"), "\xEF\xBB\xBF" + WithLineEnds(user, "\r\n")}) {
        Request request = FixtureRequest();
        request[QX_FILE_TYPE_USER] = text;
        QXLanguageData data;
        LogCapture log;
        data.SetLogout("r", LogCapture::Collect, &log);
        ASSERT_TRUE(data.LoadData(true, request));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(BusinessDataSeen(data), expected);

        std::vector<std::string> statements;
        // Statements are keyed by number from 1 and keep source rows 30 to 32 from the user text.
        for (const auto& [number, logic] : data.GetLogics())
            statements.push_back(std::to_string(number) + "@" + std::to_string(logic->GetSrcRow()) + ":" +
                                 logic->GetLogic());
        EXPECT_EQ(statements,
                  (std::vector<std::string>{"1@30:客厅灯是开 @ 打开走廊灯", "2@31:窗帘是关闭 @ 关闭客厅灯",
                                            "3@32:走廊灯是开 @ 把窗帘设为打开"}));
        EXPECT_EQ(data.GetLogLevel(), Warning) << "the project's level once the system file is read";
        EXPECT_EQ(data.GetLuaConfig().at(0), "tests/qxcompiler/fixtures/convert.lua");
    }
}

TEST(QxRequestLoad, ATokenListReadsNoStatements)
{
    Request request = FixtureRequest();
    // Cuts the user text just before the statement table. With a false first argument this still
    // loads and reads no statements; with true the table is required and loading fails with code
    // 107.
    request[QX_FILE_TYPE_USER] = request[QX_FILE_TYPE_USER].substr(0, request[QX_FILE_TYPE_USER].find("<<语句表>>"));
    QXLanguageData data;
    ASSERT_TRUE(data.LoadData(false, request));
    EXPECT_TRUE(data.GetLogics().empty());
    EXPECT_EQ(data.GetVariableDic().size(), 3u);

    QXLanguageData compile;
    LogCapture log;
    compile.SetLogout("r", LogCapture::Collect, &log);
    EXPECT_FALSE(compile.LoadData(true, request));
    EXPECT_EQ(log.lines, std::vector<std::string>{LoadErrorLine(107, "表名:语句表;表不存在")});
}

TEST(QxRequestLoad, TheProjectComesFirstAndAFailedTextEndsTheLoad)
{
    const std::string badUser = "<<变量表>>\n<<变量表>>\n";
    const std::string noUserTables =
        R"({"sceneTable":[],"areaTable":[],"timeRangeTable":[],"adaptSceneTable":[],)"
        R"("variableTable":[],"constTable":[],"deviceTable":[)"
        R"({"deviceName":"灯1","nodeNo":1,"nodeInnerProductNo":1,"channelNo":1,"hostNo":1},)"
        R"({"deviceName":"帘1","nodeNo":2,"nodeInnerProductNo":1,"channelNo":2,"hostNo":1}]})";
    const struct {
        const char* name;
        Request request;
        bool loaded;
        std::vector<std::string> lines;
        std::string business; // empty when the engine was not started
    } cases[] = {
        {"project fails: user and system never read",
         {{QX_FILE_TYPE_USER, badUser}, {QX_FILE_TYPE_PROJECT, "{"}, {QX_FILE_TYPE_SYSTEM, ""}},
         false,
         {LoadErrorLine(103, "json字段名称:projectFile;json解析错误")},
         ""},
        {"user fails: system never read, engine not started",
         {{QX_FILE_TYPE_USER, badUser}, {QX_FILE_TYPE_SYSTEM, ""}},
         false,
         {LoadErrorLine(106, "表名:变量表;重复定义的表", 2)},
         ""},
        {"project and system without user",
         {{QX_FILE_TYPE_PROJECT, ReadFixture("project.json")}, {QX_FILE_TYPE_SYSTEM, ReadFixture("system.json")}},
         true,
         {},
         noUserTables},
        {"empty project, empty system",
         {{QX_FILE_TYPE_PROJECT, ""}, {QX_FILE_TYPE_SYSTEM, ""}},
         false,
         {LoadErrorLine(100, "名称:系统文件;文件内容为空")},
         ""},
        {"no known key", {{static_cast<QX_INTFILE_TYPE>(5), "x"}}, false, {}, ""},
    };
    for (const auto& c : cases) {
        QXLanguageData data;
        LogCapture log;
        data.SetLogout("r", LogCapture::Collect, &log);
        // The error that stops the load is the only line logged; in the first case the bad user
        // text and the empty system file are never read.
        EXPECT_EQ(data.LoadData(true, c.request), c.loaded) << c.name;
        EXPECT_EQ(log.lines, c.lines) << c.name;
        EXPECT_EQ(BusinessDataSeen(data), c.business) << c.name;
    }
}

TEST(QxRequestLoad, AUserTextAloneLoadsButFindsNoProducts)
{
    QXLanguageData data;
    LogCapture log;
    data.SetLogout("r", LogCapture::Collect, &log);
    const std::string user = ReadFixture("user.txt");
    // Without a system file the three variables are still read, but their product 灯 is undefined,
    // giving code 122.
    EXPECT_FALSE(data.LoadData(false, {{QX_FILE_TYPE_USER, user.substr(0, user.find("<<语句表>>"))}}));
    EXPECT_EQ(data.GetVariableDic().size(), 3u);
    EXPECT_EQ(log.lines, std::vector<std::string>{LoadErrorLine(122, "客厅灯:灯;系统数据未定义")});

    // Nothing defines a script, so the engine tries the default path.
    QXLanguageData empty;
    empty.SetLogout("r", LogCapture::Collect, &log);
    EXPECT_FALSE(empty.LoadData(true, {}));
    ASSERT_TRUE(empty.HasErr());
    EXPECT_EQ(empty.GetErr()->GetCode(), QXError::GlossaryFailed);
    // The error's keyword text starts with the lua_pcall failure message.
    EXPECT_EQ(empty.GetErr()->GetKeywords().at("术语库初始化").rfind("调用lua脚本的lua_pcall failed:", 0), 0u);
}

TEST(QxRequestLoad, ASecondLoadOnOneDataObjectFails)
{
    QXLanguageData data;
    LogCapture log;
    data.SetLogout("r", LogCapture::Collect, &log);
    ASSERT_TRUE(data.LoadData(true, FixtureRequest()));
    // A second load on the same object fails with code 116, reporting identifier 0 as redefined.
    EXPECT_FALSE(data.LoadData(true, FixtureRequest()));
    EXPECT_EQ(log.lines, std::vector<std::string>{LoadErrorLine(116, "唯一标识:0;名称重定义", 4)});
}

TEST(QxRequestLoad, AVariableOfAnUndefinedProductStopsTheEngineStart)
{
    const std::string system = ReadFixture("system.json");
    const struct {
        std::string from, to;
        std::string line;
    } cases[] = {
        {R"("productName": "窗帘")", R"("productName": "百叶窗")", LoadErrorLine(122, "窗帘:窗帘;系统数据未定义")},
        {R"("attributeName": "位置")", R"("attributeName": "角度")", LoadErrorLine(122, "窗帘:位置;系统数据未定义")},
    };
    for (const auto& c : cases) {
        Request request = FixtureRequest();
        std::string& text = request[QX_FILE_TYPE_SYSTEM];
        // Renaming the product or the attribute in the system file leaves the fixture curtain
        // variable without a definition.
        text.replace(text.find(c.from), c.from.size(), c.to);
        QXLanguageData data;
        LogCapture log;
        data.SetLogout("r", LogCapture::Collect, &log);
        EXPECT_FALSE(data.LoadData(true, request));
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(BusinessDataSeen(data), "") << "the engine is not started";
    }
}

TEST(QxRequestLoad, FunctionKeysMayHaveGapsWithoutEmbeddedTables)
{
    std::string functions;
    for (const char* key : {"|12", "1", "3", "+7"})
        functions += std::string(functions.empty() ? "" : ",") + R"({"funKey":")" + key +
            R"(","funName":"f","returnDataType":"void","parasList":[],"description":"d"})";
    const std::string system = "{" + FixtureGlossaryInfo() + R"("QxInfo":{"FunctionDefine":[)" + functions +
        R"(],"ProductAttributeDefine":[]}})";
    QXLanguageData data;
    // "|" passes as a sign but reads as none: "|12" is key 0.
    ASSERT_TRUE(data.LoadData(true,
                              {{QX_FILE_TYPE_PROJECT, R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_NOEMBEDDED":1}}})"},
                               {QX_FILE_TYPE_SYSTEM, system}}));
    std::vector<int> keys;
    for (const auto& entry : data.GetSystemDefine()->functionDefines)
        keys.push_back(entry.first);
    // With QX_CONFIG_NOEMBEDDED set to 1, the keys 0, 1, 3, 7 load despite their gaps.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 3, 7}));

    QXLanguageData embedded;
    LogCapture log;
    embedded.SetLogout("r", LogCapture::Collect, &log);
    // With the embedded default, the keys must run on without gaps: 0 and 1 follow each other, and
    // 3 is the first key after a gap, so it is reported with code 126.
    EXPECT_FALSE(embedded.LoadData(true, {{QX_FILE_TYPE_PROJECT, "{}"}, {QX_FILE_TYPE_SYSTEM, system}}));
    EXPECT_EQ(log.lines, std::vector<std::string>{LoadErrorLine(126, "函数funKey:3;数据内容不连续", 0)});
}

TEST(QxRequestLoad, TheProjectLogLevelTakesOverOnceTheSystemFileIsRead)
{
    const std::string system =
        "{" + FixtureGlossaryInfo() + R"("QxInfo":{"FunctionDefine":[],"ProductAttributeDefine":[]}})";
    // Out-of-range text such as "9" or "-1" maps to Error, while the language config keeps the raw
    // text.
    const std::pair<std::string, QXCompileLogLevel> cases[] = {{"0", Debug}, {"1", Info},  {"2", Warning},
                                                               {"3", Error}, {"9", Error}, {"-1", Error}};
    for (const auto& [level, expected] : cases) {
        QXLanguageData data;
        const std::string project = R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_LOGOUT_LEVEL":)" + level + "}}}";
        ASSERT_TRUE(data.LoadData(true, {{QX_FILE_TYPE_PROJECT, project}, {QX_FILE_TYPE_SYSTEM, system}}));
        EXPECT_EQ(data.GetLogLevel(), expected) << level;
        EXPECT_EQ(data.GetLanguageConfig().at(QX_CONFIG_LOG_LEVEL), level);

        QXLanguageData projectOnly;
        projectOnly.LoadData(true, {{QX_FILE_TYPE_PROJECT, project}});
        // Without a system file the project's level is never applied, so the default Info remains.
        EXPECT_EQ(projectOnly.GetLogLevel(), Info) << "the project alone leaves the level";
    }

    QXLanguageData quiet;
    LogCapture log;
    quiet.SetLogout("q", LogCapture::Collect, &log);
    ASSERT_TRUE(quiet.LoadData(true,
                               {{QX_FILE_TYPE_PROJECT, R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_LOGOUT_LEVEL":3}}})"},
                                {QX_FILE_TYPE_SYSTEM, system}}));
    // At level Error a Warning record is dropped and an Error record is logged.
    quiet.Logout(Warning, QXELexer, 115, 1, 1, {}, 1);
    EXPECT_TRUE(log.lines.empty());
    quiet.Logout(Error, QXELexer, 115, 1, 1, {}, 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Each variable carries its attribute's description (灯/开关 "{关=0,开=1}" 13 bytes,
// 窗帘/位置 "{打开=100,关闭=0}" 21) into the business data and every group text: at
// most twice the text ceiling, else the request is refused before the business data
// is made, blaming the attribute carried most, wherever the sum passed the budget.
TEST(QxBusinessData, VariablesCarryValueDescriptionsWithinTwoTextCeilings)
{
    // The fixture carries 13+21+13 = 47 bytes. A ceiling of 24 allows 48 bytes and passes; a
    // ceiling of 23 allows 46 and fails. It is the light that pushes the total past the budget,
    // yet 开关 is blamed because it carries 26 bytes against 21.
    const std::string fixtureVariables = "客厅灯|灯1|灯|开关|0|1|开关\n窗帘|帘1|窗帘|位置|1|1|窗帘\n走廊灯|灯2|灯|开关|2|2|开关\n";
    // The curtains come first and carry the most; the light after them passes the budget.
    const std::string curtainsFirst = "窗帘|帘1|窗帘|位置|0|1|窗帘\n窗帘二|帘2|窗帘|位置|1|1|窗帘\n客厅灯|灯1|灯|开关|2|1|开关\n";
    const struct {
        const char* name;
        std::string variables;
        size_t ceiling;
        std::string line; // empty: loaded
    } cases[] = {
        {"47 bytes carried, 48 allowed", fixtureVariables, 24, ""},
        {"47 bytes carried, 46 allowed", fixtureVariables, 23,
         LoadErrorLine(123, "产品内属性名称:开关;产品名称:灯;名称:变量携带的值描述;字节数:47;最大字节数:46;数据超范围")},
        {"the attribute carried most is blamed", curtainsFirst, 27,
         LoadErrorLine(123,
                       "产品内属性名称:位置;产品名称:窗帘;名称:变量携带的值描述;字节数:55;最大字节数:54;数据超范围")},
    };
    for (const auto& c : cases) {
        Request request = FixtureRequest();
        std::string& user = request[QX_FILE_TYPE_USER];
        user.replace(user.find(fixtureVariables), fixtureVariables.size(), c.variables);
        QXLanguageData data;
        LogCapture log;
        data.SetLogout("b", LogCapture::Collect, &log);
        data.SetTextCeiling(c.ceiling);
        EXPECT_EQ(data.LoadData(true, request), c.line.empty()) << c.name;
        EXPECT_EQ(log.lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.name;
        // The script receives business data only when the load stays within the budget.
        EXPECT_EQ(BusinessDataSeen(data).empty(), !c.line.empty()) << c.name << ": the engine starts only within it";
    }
}

TEST(QxBusinessData, ValueDescriptionsGiveAliasesOnlyInBraces)
{
    const struct {
        DataType type;
        std::string text;
        std::string aliases;
        std::string line;
    } cases[] = {
        {TYPE_INT8, "{on=1,off=0}", R"([{"name":"on","value":"1"},{"name":"off","value":"0"}])", ""},
        {TYPE_INT8, "{0,1,2}", "[]", ""},
        {TYPE_INT8, "[0,100]", "[]", ""},
        {TYPE_INT8, "{ on=1 }", "[]", ""},
        {TYPE_INT8, "{}", "[]", ""},
        {TYPE_INT8, "", "[]", ""},
        {TYPE_UNKNOW, "{=1}", R"([{"name":"","value":"1"}])", ""},
        {TYPE_INT8, "{on=1,off}", R"([{"name":"on","value":"1"}])",
         LoadErrorLine(121, "值描述:{on=1,off};值描述数据格式错误")},
        {TYPE_INT8, "{on=1,a=b=c}", R"([{"name":"on","value":"1"}])",
         LoadErrorLine(121, "值描述:{on=1,a=b=c};值描述数据格式错误")},
        {TYPE_INT16, "{on=1,on=2}", R"([{"name":"on","value":"1"}])",
         LoadErrorLine(118, "{on=1,on=2}:on;值描述别名重定义")},
        {TYPE_BOOL, "{on=1}", "[]", LoadErrorLine(111, "值描述:{on=1};不支持字符串或布尔类型")},
        {TYPE_STRING, "{on=1}", "[]", LoadErrorLine(111, "值描述:{on=1};不支持字符串或布尔类型")},
        {TYPE_BOOL, "", "[]", ""},
    };
    for (const auto& c : cases) {
        QXLanguageData::QXLanguageDataPrivate data;
        LogCapture log;
        data.SetLogout("b", LogCapture::Collect, &log);
        ZK_cJSON* aliases = data.GetValueDes(c.type, c.text);
        EXPECT_EQ(JsonView::Print(aliases), c.aliases) << c.text;
        // The caller owns the returned JSON and frees it.
        cJSON_Delete(aliases);
        EXPECT_EQ(log.lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.text;
    }
}

TEST(QxBusinessData, ConstantsAreListedByNameWithTheirJsonKind)
{
    QXLanguageData::QXLanguageDataPrivate data;
    data.constants.emplace("b", new CBasicData(true));
    data.constants.emplace("d", new CBasicData(0.5));
    data.constants.emplace("i", new CBasicData(static_cast<signed char>(-3)));
    data.constants.emplace("l", new CBasicData(static_cast<long>(1) << 40));
    data.constants.emplace("s", new CBasicData("客厅"));
    data.constants.emplace("a", new CBasicData());
    ZK_cJSON* list = data.CreateConstTable();
    // The list comes out ordered by name: "a", inserted last, comes first. A valueless CBasicData
    // gives only its name. A signed char is listed as int8, a long as int64, and 1<<40 prints as
    // 1099511627776.
    EXPECT_EQ(JsonView::Print(list),
              R"([{"name":"a"},{"name":"b","type":"bool","value":true},)"
              R"({"name":"d","type":"double","value":0.5},{"name":"i","type":"int8","value":-3},)"
              R"({"name":"l","type":"int64","value":1099511627776},)"
              R"({"name":"s","type":"string","value":"客厅"}])");
    cJSON_Delete(list);
}

} // namespace
