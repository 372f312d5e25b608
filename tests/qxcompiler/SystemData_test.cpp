/*
 * Feeds hand-built system files to QXLanguageDataPrivate::LoadSystemData and checks what it stores
 * in systemDefine, luaConfig, languageConfig and logLevel, and which log records it writes.
 * System, Function and kRule assemble the JSON: a glossary part ending in a comma, then QxInfo
 * with its function and product lists. Records reach a LogCapture through SetLogout, which the
 * fixture and each fresh instance call before loading, so that every record of the load is
 * collected. A failed load is expected to leave exactly one error record, no script setting and
 * logLevel at Info.
 */
#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

// One complete glossary rule at level 1 with all eight fields; other tests embed it or cut off its
// last field.
const std::string kRule = R"({"level":1,"category":0,"type":"t","name":"且","logicRegularMatch":"且",)"
                          R"("logicConversionRules":"&&","tokenRegularMatch":"且","tokenConversionRules":"&&"})";

// A system file whose "QxInfo" holds the given function and product lists.
std::string System(const std::string& functions, const std::string& products = "[]",
                   const std::string& glossary = R"("GlossaryInfo":{"GlossaryDefine":[]},)")
{
    // The glossary argument carries its own trailing comma, so an empty string leaves GlossaryInfo
    // out altogether.
    return "{" + glossary + R"("QxInfo":{"FunctionDefine":)" + functions + R"(,"ProductAttributeDefine":)" + products +
        "}}";
}

std::string Function(const std::string& key, const std::string& parameters = "[]")
{
    // funName is "f" followed by the key, so key "0" gives "f0". The parameter list is spliced in
    // as raw JSON.
    return R"({"funKey":")" + key + R"(","funName":"f)" + key + R"(","returnDataType":"void","parasList":)" +
        parameters + R"(,"description":"d"})";
}

class QxSystemLoad : public testing::Test {
protected:
    // Records go to log before any test loads, so a clean load shows as an empty log.
    void SetUp() override { data.SetLogout("s", LogCapture::Collect, &log); }

    SystemDefine& define() { return *data.systemDefine; }

    QXLanguageData::QXLanguageDataPrivate data;
    LogCapture log;
};

TEST_F(QxSystemLoad, ReadsRulesFunctionsAndProducts)
{
    // Two products are named 灯 and two attributes 开关, and only the first of each is kept.
    // attributeType 2.5 is stored as 2, and the dataType 整数 is accepted.
    const std::string products = R"([{"productName":"灯","productAttributeInfo":[
        {"attributeName":"开关","attributeType":1,"dataType":"bool","valueDescription":""},
        {"attributeName":"开关","attributeType":2,"dataType":"int8","valueDescription":"x"},
        {"attributeName":"亮度","attributeType":2.5,"dataType":"整数","valueDescription":"[0,100]"}]},
        {"productName":"灯","productAttributeInfo":[]}])";
    // Keys "0" and "+1" count as 0 and 1, so the functions run from 0 with no gap, while the key
    // is kept as written.
    const std::string functions = "[" +
        Function("0", R"([{"dataType":"int32","parasDescription":"p1"},{"dataType":"bool","parasDescription":""}])") +
        "," + Function("+1") + "]";
    const std::string glossary =
        R"("GlossaryInfo":{"LuaData":{"type":1,"data":"c2NyaXB0"},"GlossaryDefine":[)" + kRule + "]},";
    ASSERT_TRUE(data.LoadSystemData(System(functions, products, glossary)));
    EXPECT_TRUE(log.lines.empty());

    ASSERT_EQ(define().functionDefines.size(), 2u);
    const FunctionDefine& first = *define().functionDefines.at(0);
    EXPECT_EQ(first.funName, "f0");
    EXPECT_EQ(first.returnDataType, "void");
    EXPECT_EQ(first.description, "d");
    ASSERT_EQ(first.parasList.size(), 2u);
    EXPECT_EQ(first.parasList[0]->dataType, "int32");
    EXPECT_EQ(first.parasList[1]->parasDescription, "");
    EXPECT_EQ(define().functionDefines.at(1)->funKey, "+1");

    ASSERT_EQ(define().productAttributes.size(), 1u);
    const DeviceProductAttribute& lamp = *define().productAttributes.at("灯");
    ASSERT_EQ(lamp.attributes.size(), 2u);
    EXPECT_EQ(lamp.attributes.at("开关")->dataType, "bool") << "the first property of a name stays";
    EXPECT_EQ(lamp.attributes.at("亮度")->attributeType, 2);
    EXPECT_EQ(lamp.attributes.at("亮度")->valueDescription, "[0,100]");

    const GlossaryInfoField& glossaryInfo = *define().glossaryInfo;
    // The raw rule array text is kept alongside the parsed rules.
    EXPECT_EQ(std::string(glossaryInfo.glossaryDefineText), "[" + kRule + "]");
    ASSERT_EQ(glossaryInfo.defineByName.count("且"), 1u);
    EXPECT_EQ(glossaryInfo.defineByName.at("且")->tokenConversionRules, "&&");
    // The LuaData type becomes the map key and its data the value, stored as given.
    EXPECT_EQ(data.luaConfig, (std::map<int, std::string>{{1, "c2NyaXB0"}}));
    // With no config in the file, the log level setting reads "2" and logLevel becomes Warning.
    EXPECT_EQ(data.languageConfig, (std::map<QXConfigType, std::string>{{QX_CONFIG_LOG_LEVEL, "2"}}));
    EXPECT_EQ(data.logLevel, Warning);
}

TEST_F(QxSystemLoad, ScriptSettingAndRulesWhenTheFileGivesNone)
{
    // An empty GlossaryInfo yields a default script path under key 0. A file with no GlossaryInfo
    // at all gets an empty path and "[]" as its rule array text.
    ASSERT_TRUE(data.LoadSystemData(System("[]", "[]", R"("GlossaryInfo":{},)")));
    EXPECT_EQ(data.luaConfig, (std::map<int, std::string>{{0, "./lua/GlossaryCover.lua"}}));

    // An instance that never loaded also reports "[]" as its glossary JSON.
    QXLanguageData withoutGlossary;
    QXLanguageData::QXLanguageDataPrivate bare;
    ASSERT_TRUE(bare.LoadSystemData(System("[]", "[]", "")));
    EXPECT_EQ(bare.luaConfig, (std::map<int, std::string>{{0, ""}}));
    EXPECT_EQ(bare.systemDefine->glossaryInfo->DefineText(), "[]");
    EXPECT_EQ(withoutGlossary.GetGlossayJson(), "[]");
}

TEST_F(QxSystemLoad, RulesAreFoundByLevelAndByName)
{
    const auto rule = [](int level, const std::string& name) {
        return R"({"level":)" + std::to_string(level) + R"(,"category":0,"type":"t","name":")" + name +
            R"(","logicRegularMatch":"","logicConversionRules":"","tokenRegularMatch":"","tokenConversionRules":""})";
    };
    // Five rules: 或 twice at level 2, 且 also at 2, 非 at the largest int and 等于 at 0.
    const std::string rules = rule(2, "或") + "," + rule(2, "且") + "," + rule(2147483647, "非") + "," + rule(2, "或") +
        "," + rule(0, "等于");
    ASSERT_TRUE(data.LoadSystemData(System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[)" + rules + "]},")));
    const GlossaryInfoField& glossary = *define().glossaryInfo;
    std::vector<std::string> byLevel;
    // defineByLevel iterates in ascending level and keeps the first rule of each level, so 或
    // stands for 2. defineByName holds four names, because the second 或 adds no new name.
    for (const auto& entry : glossary.defineByLevel)
        byLevel.push_back(entry.second->name);
    EXPECT_EQ(byLevel, (std::vector<std::string>{"等于", "或", "非"}));
    EXPECT_EQ(glossary.defineByName.size(), 4u);
    EXPECT_EQ(glossary.defineByName.at("且")->level, 2) << "a repeated level is reachable by name";
}

// The engine tries the first rule of a level only: each later one is named in a
// Warning with the rule kept, once the project's log level holds.
TEST_F(QxSystemLoad, RulesOfARepeatedLevelAreNamed)
{
    const auto rule = [](const std::string& level, const std::string& name) {
        return R"({"level":)" + level + R"(,"category":0,"type":"t","name":")" + name +
            R"(","logicRegularMatch":"","logicConversionRules":"","tokenRegularMatch":"","tokenConversionRules":""})";
    };
    // Builds the expected Warning, code 129, which names the kept rule, the unused one and the
    // level.
    const auto repeated = [](const std::string& level, const std::string& kept, const std::string& dropped) {
        return "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Warning;错误码:129;保留的规则:" + kept +
            ";未使用的规则:" + dropped + ";等级:" + level + ";术语规则的等级重复,只使用第一条";
    };
    // With log level 2 there is one Warning for each later rule of a repeated level. "2.0" counts
    // as level 2, so the second 或 is named too and shown with level 2. The same kind of repeat
    // under log level 3 writes nothing.
    const struct {
        std::string rules;
        int logLevel;
        std::vector<std::string> lines;
    } cases[] = {
        {rule("1", "且") + "," + rule("2", "或"), 2, {}},
        {rule("2", "或") + "," + rule("2", "且") + "," + rule("2147483647", "非") + "," + rule("2.0", "或") + "," +
             rule("2147483647", "不"),
         2,
         {repeated("2", "或", "且"), repeated("2", "或", "或"), repeated("2147483647", "非", "不")}},
        {rule("3", "且") + "," + rule("3", "并且"), 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        QXLanguageData::QXLanguageDataPrivate fresh;
        LogCapture captured;
        fresh.SetLogout("s", LogCapture::Collect, &captured);
        // Set before loading, because the Warnings are written during the load.
        fresh.systemDefine->configInfo->qxConfig->logLevel = c.logLevel;
        ASSERT_TRUE(
            fresh.LoadSystemData(System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[)" + c.rules + "]},")));
        EXPECT_EQ(captured.lines, c.lines);
    }
}

// A level or category is read as an int, and a level orders the rules and binds the
// operator words from 0 up: a value the engine cannot hold as written is refused
// under the rule's name, never clamped, rounded or read as 0.
TEST_F(QxSystemLoad, ALevelOrCategoryTheEngineCannotHoldIsRefused)
{
    // The second rule, 或, follows the valid kRule and carries the level and category under test.
    const auto rule = [](const std::string& level, const std::string& category) {
        return R"("GlossaryInfo":{"GlossaryDefine":[)" + kRule + R"(,{"level":)" + level + R"(,"category":)" +
            category +
            R"(,"type":"t","name":"或","logicRegularMatch":"或","logicConversionRules":"||","tokenRegularMatch":"或",)"
            R"("tokenConversionRules":"||"}]},)";
    };
    // For the level, negatives, strings, null, booleans, fractions and values beyond int are
    // refused. A category may be negative down to the int minimum, but not a string, fraction or
    // array. 1e12 is shown as the integer it denotes, while 2.0 and 2e0 are taken as 2.
    const struct {
        std::string level;
        std::string category;
        std::string shown; // the key and value of the record; empty when the rule is read
    } cases[] = {
        {"-1", "0", "level:-1"},
        {"\"2\"", "0", "level:\"2\""},
        {"null", "0", "level:null"},
        {"true", "0", "level:true"},
        {"12.5", "0", "level:12.5"},
        {"1e12", "0", "level:1000000000000"},
        {"2147483648", "0", "level:2147483648"},
        {"2", "\"1\"", "category:\"1\""},
        {"2", "1.5", "category:1.5"},
        {"2", "-2147483649", "category:-2147483649"},
        {"2", "[1]", "category:[1]"},
        {"-1", "1.5", "level:-1"}, // the first key of the rule is named
        {"0", "0", ""},
        {"2147483647", "2147483647", ""},
        {"2.0", "-2147483648", ""},
        {"2e0", "-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level + " " + c.category);
        QXLanguageData::QXLanguageDataPrivate fresh;
        LogCapture capture;
        fresh.SetLogout("s", LogCapture::Collect, &capture);
        const bool loaded = fresh.LoadSystemData(System("[]", "[]", rule(c.level, c.category)));
        if (c.shown.empty()) {
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(capture.lines.empty());
            // std::stoi reads the leading digits, so "2.0" and "2e0" give the expected level 2.
            EXPECT_EQ(fresh.systemDefine->glossaryInfo->defineByName.at("或")->level, std::stoi(c.level));
            continue;
        }
        // A refused rule fails the whole load with one code 124 record naming the offending key,
        // its value and the rule.
        EXPECT_FALSE(loaded);
        EXPECT_EQ(capture.lines,
                  std::vector<std::string>{LoadErrorLine(124, "GlossaryInfo:" + c.shown + ";规则:或;数据内容错误")});
    }
}

TEST_F(QxSystemLoad, EachFaultIsOneErrorRecord)
{
    // Code 100 is for empty content, even a lone byte order mark. 103 is for unparsable JSON, a
    // non-object top level, a repeated key, or a missing or mistyped field, which the record
    // names. 124 is for a NUL, given as a byte offset in the raw text or a character offset in a
    // decoded string. 109 is for a function key that is no number or does not fit. 116 is for a
    // key equal in value to an earlier one, as "02" after "2". 126 is for a gap in the keys or a
    // first key other than 0.
    const struct {
        // Built with System and Function, so each file differs from a valid one in a single place.
        std::string text;
        // For a rule cut short, the first field it lacks is named: tokenConversionRules when the
        // last is cut, name when name is a number, and level for a bare 7.
        std::string line;
    } cases[] = {
        {"", LoadErrorLine(100, "名称:系统文件;文件内容为空")},
        {"\xEF\xBB\xBF", LoadErrorLine(100, "名称:系统文件;文件内容为空")},
        {"{", LoadErrorLine(103, "json字段名称:systemDataFile;json解析错误")},
        {"\"x\"", LoadErrorLine(103, "json字段名称:systemDataFile;json解析错误")},
        {std::string("{}\0", 3), LoadErrorLine(124, "名称:系统文件;零字节偏移:2;数据内容错误")},
        {System("[]", "[]", R"("GlossaryInfo":{"LuaData":{"type":1,"data":"x\u0000"},"GlossaryDefine":[]},)"),
         LoadErrorLine(124, "名称:系统文件;零字符偏移:46;数据内容错误")},
        {System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[]},"GlossaryInfo":{"GlossaryDefine":[]},)"),
         LoadErrorLine(103, "json字段名称重复:GlossaryInfo;名称:系统文件;json解析错误")},
        {System("[" + Function("0") + "]", R"([{"productName":"p","productName":"q","productAttributeInfo":[]}])"),
         LoadErrorLine(103, "json字段名称重复:productName;名称:系统文件;json解析错误")},
        {System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[)" + kRule.substr(0, kRule.rfind(',')) + "}]},"),
         LoadErrorLine(103, "GlossaryInfo:tokenConversionRules;json解析错误")},
        {System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[{"level":1,"category":0,"type":"t","name":5}]},)"),
         LoadErrorLine(103, "GlossaryInfo:name;json解析错误")},
        {System("[]", "[]", R"("GlossaryInfo":{"GlossaryDefine":[7]},)"),
         LoadErrorLine(103, "GlossaryInfo:level;json解析错误")},
        {R"({"GlossaryInfo":{}})", LoadErrorLine(103, "json字段名称:QxInfo;json解析错误")},
        {R"({"QxInfo":{"ProductAttributeDefine":[]}})", LoadErrorLine(103, "json字段名称:FunctionDefine;json解析错误")},
        {R"({"QxInfo":{"FunctionDefine":[]}})", LoadErrorLine(103, "json字段名称:ProductAttributeDefine;json解析错误")},
        {System(R"([{"funName":"f"}])"), LoadErrorLine(103, "json字段名称:funKey;json解析错误")},
        {System(R"([{"funKey":0}])"), LoadErrorLine(103, "json字段名称:funKey;json解析错误")},
        {System(R"([{"funKey":"a1"}])"), LoadErrorLine(109, "funKey:a1;不符合命名规则")},
        {System(R"([{"funKey":"0","returnDataType":"void"}])"),
         LoadErrorLine(103, "json字段名称:funName;json解析错误")},
        {System(R"([{"funKey":"0","funName":"f","returnDataType":"void","description":"d"}])"),
         LoadErrorLine(103, "json字段名称:parasList;json解析错误")},
        {System("[" + Function("0", R"([{"dataType":"int32"}])") + "]"),
         LoadErrorLine(103, "json字段名称:parasDescription;json解析错误")},
        {System(R"([{"funKey":"0","funName":"f","returnDataType":"void","parasList":[]}])"),
         LoadErrorLine(103, "json字段名称:description;json解析错误")},
        {System("[" + Function("99999999999") + "]"), LoadErrorLine(109, "funKey:99999999999;不符合命名规则")},
        {System("[" + Function("0") + "," + Function("1") + "," + Function("2") + "," + Function("02") + "]"),
         LoadErrorLine(116, "json字段名称funKey:02;名称重定义")},
        {System("[" + Function("0") + "," + Function("1") + "," + Function("3") + "]"),
         LoadErrorLine(126, "函数funKey:3;数据内容不连续", 0)},
        {System("[" + Function("1") + "," + Function("2") + "]"),
         LoadErrorLine(126, "函数funKey:必须从0开始;数据内容不连续", 0)},
        {System("[]", R"([{"productAttributeInfo":[]}])"), LoadErrorLine(103, "json字段名称:productName;json解析错误")},
        {System("[]", R"([{"productName":"p"}])"),
         LoadErrorLine(103, "json字段名称:productAttributeInfo;json解析错误")},
        {System("[]", R"([{"productName":"p","productAttributeInfo":[{"attributeName":"a","dataType":"bool"}]}])"),
         LoadErrorLine(103, "json字段名称:attributeType;json解析错误")},
        {System("[]",
                R"([{"productName":"p","productAttributeInfo":[{"attributeName":"a","attributeType":1,)"
                R"("dataType":"bool","valueDescription":[]}]}])"),
         LoadErrorLine(103, "json字段名称:valueDescription;json解析错误")},
    };
    for (const auto& c : cases) {
        // A fresh instance per case keeps the records and settings of one load out of the next.
        QXLanguageData::QXLanguageDataPrivate fresh;
        LogCapture capture;
        fresh.SetLogout("s", LogCapture::Collect, &capture);
        EXPECT_FALSE(fresh.LoadSystemData(c.text)) << c.text;
        EXPECT_EQ(capture.lines, std::vector<std::string>{c.line}) << c.text;
        EXPECT_TRUE(fresh.luaConfig.empty()) << "a failed load stores no script setting";
        // logLevel stays at Info, whereas a successful load sets Warning.
        EXPECT_EQ(fresh.logLevel, Info);
    }
}

} // namespace
