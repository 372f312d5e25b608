/*
 * Checks QXLanguageData on its own: the state a fresh object starts in, how CreateLogic composes
 * the single statement of a token-list request from its three parts, and how AnalysisProduct turns
 * product value descriptions into named constants. Each test builds its own object, so no state
 * passes between tests.
 */
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/LogicInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace QuixaLanugage;

namespace {

TEST(QxLanguageDataTests, StartsEmptyWithItsEngine)
{
    // A fresh object already owns its glossary and system definition, holds an empty glossary JSON
    // array, no statements and no configs, and carries the configured defaults checked here.
    QXLanguageData data;
    EXPECT_NE(data.getGlossary(), nullptr);
    EXPECT_NE(data.GetSystemDefine(), nullptr);
    EXPECT_EQ(data.GetGlossayJson(), "[]");
    EXPECT_TRUE(data.GetLogics().empty());
    EXPECT_TRUE(data.GetLanguageConfig().empty());
    EXPECT_TRUE(data.GetLuaConfig().empty());
    EXPECT_EQ(data.GetConditionFlag(), 0);
    EXPECT_EQ(data.GetSystemDefine()->configInfo->qxConfig->logLevel, 2);
    EXPECT_EQ(data.GetSystemDefine()->configInfo->basicConfig->vmFileVersion, "4.1");
}

TEST(QxLanguageDataTests, ComposesTheStatementOfATokenListRequest)
{
    // The composed text loses all whitespace, but the condition part keeps it; an empty event
    // drops the event and its ? separator, and an empty part drops the part. An empty result
    // becomes zkToken1997, which also fills the condition when both event and part are empty. The
    // flag is 0 with both present, 1 without an event, 2 without a part and 3 with neither.
    const struct {
        std::string event, part, result;
        std::string text;
        int flag;
    } cases[] = {
        {"门 开", "灯\t亮", "开 灯", "门开?灯亮@开灯!", 0},
        {"", "灯亮", "开灯", "灯亮@开灯!", 1},
        {"门开", "", "开灯", "门开@开灯!", 2},
        {"", "", "", "zkToken1997@zkToken1997!", 3},
        {"门开", "灯亮", "", "门开?灯亮@zkToken1997!", 0},
    };
    QXLanguageData data;
    // Each CreateLogic replaces the previous statement, which is always stored under key 1 with no
    // source row.
    for (const auto& c : cases) {
        data.CreateLogic(c.event, c.part, c.result, "不用");
        ASSERT_EQ(data.GetLogics().size(), 1u);
        const CLogicInfo& logic = *data.GetLogics().at(1);
        EXPECT_EQ(logic.GetLogic(), c.text);
        EXPECT_EQ(logic.GetSrcRow(), -1);
        EXPECT_EQ(logic.GetConditionLogic(), c.event);
        EXPECT_EQ(logic.GetResultLogic(), c.result);
        EXPECT_EQ(logic.GetLogicType(), LOGIC_GLOSSARY);
        EXPECT_EQ(data.GetConditionFlag(), c.flag);
    }
}

TEST(QxLanguageDataTests, ProductValueDescriptionsBecomeConstants)
{
    QXLanguageData data;
    // The dataType of each attribute sets the constant's type: the int8 value 300.7 is cut to 300
    // and wrapped to 8 bits, 300 − 256 = 44. A non-string name, a string type with a number value
    // and the array attribute add nothing, and a name seen again keeps its first value, which
    // leaves five constants.
    std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)> products(JsonView::Parse(R"([
        {"productName":"灯","productAttributeInfo":[
            {"dataType":"BOOL","valueDescription":[{"name":"开","value":1},{"name":"关","value":0}]},
            {"dataType":"int8","valueDescription":[{"name":"档","value":300.7},{"name":"开","value":9}]},
            {"dataType":"double","valueDescription":[{"name":"半","value":0.5},{"name":7,"value":1}]},
            {"dataType":"string","valueDescription":[{"name":"名","value":"客厅"},{"name":"空","value":3}]},
            {"dataType":"array","valueDescription":[{"name":"组","value":1}]}]}])"),
                                                            cJSON_Delete);
    ASSERT_TRUE(data.AnalysisProduct(products.get()));
    const auto& constants = data.GetConstDic();
    EXPECT_EQ(constants.size(), 5u);
    EXPECT_EQ(constants.at("开")->ToString(), "1") << "the first value of a name stays";
    EXPECT_EQ(constants.at("关")->GetDataType(), TYPE_BOOL);
    EXPECT_EQ(constants.at("档")->ToString(), "44") << "300 cut to 8 bits";
    EXPECT_EQ(constants.at("半")->ToString(), "0.5");
    EXPECT_EQ(constants.at("名")->GetString(), "客厅");

    // A null list and a product without a name are both refused.
    EXPECT_FALSE(data.AnalysisProduct(nullptr));
    std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)> unnamed(JsonView::Parse(R"([{"productAttributeInfo":[]}])"),
                                                           cJSON_Delete);
    EXPECT_FALSE(data.AnalysisProduct(unnamed.get()));
}

} // namespace
