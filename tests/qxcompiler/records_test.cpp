/*
 * Checks that three record types keep what their constructors are given. The statement record's
 * rule text and kind can also be replaced after it is built.
 */
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QuixaLanugage;

namespace {

TEST(QxRecordTests, StatementRecordKeepsItsTextsAndTakesItsRuleText)
{
    // Arguments in order: source row 4, the full statement, its condition part, its result part
    // and its kind.
    auto logic = std::make_unique<CLogicInfo>(4, "A @ B", "A", "B", LOGIC_GLOSSARY);
    EXPECT_EQ(logic->GetSrcRow(), 4);
    EXPECT_EQ(logic->GetLogic(), "A @ B");
    EXPECT_EQ(logic->GetConditionLogic(), "A");
    EXPECT_EQ(logic->GetResultLogic(), "B");
    EXPECT_EQ(logic->GetLogicType(), LOGIC_GLOSSARY);
    // The rule text is not a constructor argument, so it stays empty until SetBasicLogic is
    // called.
    EXPECT_EQ(logic->GetBasicLogic(), "");
    logic->SetBasicLogic("a@b!");
    logic->SetLogicType(LOGIC_BASIC);
    EXPECT_EQ(logic->GetBasicLogic(), "a@b!");
    // LOGIC_BASIC compares equal to 0.
    EXPECT_EQ(logic->GetLogicType(), 0);
}

TEST(QxRecordTests, TableRecordsAnswerTheirCells)
{
    // A scene given with no row: the empty row name and row number -1 are stored as they are, not
    // replaced.
    const CAdaptSceneInfo whole("晚间", 3, "", -1);
    EXPECT_EQ(whole.GetAdaptSceneName(), "晚间");
    EXPECT_EQ(whole.GetAdaptSceneNo(), 3);
    EXPECT_EQ(whole.GetAdaptSceneRowName(), "");
    EXPECT_EQ(whole.GetAdaptSceneRowNo(), -1);

    const CVariableInfo variable(12, "客厅灯", "灯1", "调光灯", "亮度", "012", "-1", "L1");
    EXPECT_EQ(variable.getID(), 12);
    EXPECT_EQ(variable.getValueName(), "客厅灯");
    EXPECT_EQ(variable.getDeviceName(), "灯1");
    EXPECT_EQ(variable.getProductName(), "调光灯");
    EXPECT_EQ(variable.getProductProperty(), "亮度");
    EXPECT_EQ(variable.getValueKey(), "012");
    EXPECT_EQ(variable.getArea(), "-1");
    EXPECT_EQ(variable.getLoad(), "L1");
}

} // namespace
