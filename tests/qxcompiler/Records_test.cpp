#include "qxcompiler/emit/QXFileInfo.h"
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace QuixaLanugage;

namespace {

TEST(QxRecordTests, StatementRecordKeepsItsTextsAndTakesItsRuleText)
{
    auto logic = std::make_unique<CLogicInfo>(4, "A @ B", "A", "B", LOGIC_GLOSSARY);
    EXPECT_EQ(logic->GetSrcRow(), 4);
    EXPECT_EQ(logic->GetLogic(), "A @ B");
    EXPECT_EQ(logic->GetConditionLogic(), "A");
    EXPECT_EQ(logic->GetResultLogic(), "B");
    EXPECT_EQ(logic->GetLogicType(), LOGIC_GLOSSARY);
    EXPECT_EQ(logic->GetBasicLogic(), "");
    logic->SetBasicLogic("a@b!");
    logic->SetLogicType(LOGIC_BASIC);
    EXPECT_EQ(logic->GetBasicLogic(), "a@b!");
    EXPECT_EQ(logic->GetLogicType(), 0);
}

TEST(QxRecordTests, TableRecordsAnswerTheirCells)
{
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

TEST(QxRecordTests, TextFilesEndInAZeroThatTheirSizeDoesNotCount)
{
    std::vector<int> numbers{3, 1};
    const std::string text = "abc";
    QXFileInfo copied("g", numbers, text);
    QXFileInfo taken("g", numbers, std::string("abc"));
    for (QXFileInfo* file : {&copied, &taken}) {
        EXPECT_EQ(file->getName(), "g");
        EXPECT_EQ(file->getNoVec(), numbers);
        ASSERT_EQ(file->getDataSize(), 3);
        ASSERT_NE(file->getData(), nullptr);
        EXPECT_EQ(std::string(file->getData(), 4), std::string("abc\0", 4));
    }
    const QXFileInfo empty("g", numbers, std::string());
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getDataSize(), 0);
}

TEST(QxRecordTests, ByteFilesTellNoDataFromABlockOfNoBytes)
{
    std::vector<int> numbers;
    const char bytes[] = {'a', '\0', 'b'};
    struct Case {
        const char* data;
        int size;
        bool held;
        std::string expected;
    } cases[] = {
        {nullptr, 0, false, ""},
        {bytes, 0, true, ""},
        {bytes, 3, true, std::string(bytes, 3)},
        {nullptr, 2, true, std::string(2, '\0')},
        {bytes, -1, false, ""},
    };
    for (const Case& c : cases) {
        const QXFileInfo file("g", numbers, c.data, c.size);
        EXPECT_EQ(file.getData() != nullptr, c.held) << c.size;
        EXPECT_EQ(file.getDataSize(), static_cast<int>(c.expected.size())) << c.size;
        if (file.getData()) {
            EXPECT_EQ(std::string(file.getData(), c.expected.size()), c.expected) << c.size;
        }
    }
}

} // namespace
