/*
 * Tests the plain record types the compiler keeps. CLogicInfo holds a statement's source row, its
 * full, condition and result texts, its type and a rule-language text, and must answer the same
 * after being moved. CAdaptSceneInfo and CVariableInfo return the cells they were constructed
 * with. QXFileInfo holds a name, a list of numbers and a data block, built either from a string or
 * from a byte pointer and size. Its edge cases cover empty text, zero or negative sizes and a null
 * pointer with a positive size.
 */
#include "qxcompiler/emit/QXFileInfo.h"
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace QuixaLanugage;

namespace {

TEST(QxRecordTests, StatementRecordKeepsItsTextsAndTakesItsRuleText)
{
    // A glossary statement starts with an empty rule-language text; setting it and the type later
    // changes only those two fields.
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
    // LOGIC_BASIC compares equal to 0.
    EXPECT_EQ(logic->GetLogicType(), 0);
}

// A statement keeps its cells as places in its text where they stand there, and
// apart where they do not (a token list's statement is composed of its parts);
// its rule-language text is its own text until another is set. A statement that
// takes over another's texts answers as that one did.
TEST(QxRecordTests, StatementCellsAndRuleTextReadAsGivenWhereverTheyAreKept)
{
    const struct {
        const char* logic;
        const char* condition;
        const char* result;
    } cases[] = {
        {"室温>30 @ 打开窗帘", "室温>30", "打开窗帘"}, // both in the text
        {"室温>30?有人 打开窗帘", "室温>30", "关闭窗帘"},   // the result apart
        {"x", "室温>30", "打开窗帘"},                         // both apart
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logic);
        CLogicInfo read(7, c.logic, c.condition, c.result, LOGIC_GLOSSARY);
        read.SetBasicLogic(c.logic);
        // Move-constructing must carry every text across, whether the cells appear inside the
        // statement text or not, and even when all of them are empty.
        const CLogicInfo taken(std::move(read));
        EXPECT_EQ(taken.GetLogic(), c.logic);
        EXPECT_EQ(taken.GetConditionLogic(), c.condition);
        EXPECT_EQ(taken.GetResultLogic(), c.result);
        EXPECT_EQ(taken.GetBasicLogic(), c.logic);
    }
    // The constructor taking only row, text and type starts the rule-language text equal to the
    // statement text and leaves the condition empty. Later SetBasicLogic calls change the rule
    // text but never the statement text.
    CLogicInfo written(3, std::string("a==1@b=0!"), LOGIC_GLOSSARY);
    EXPECT_EQ(written.GetBasicLogic(), "a==1@b=0!");
    EXPECT_EQ(written.GetConditionLogic(), "");
    written.SetBasicLogic("c");
    EXPECT_EQ(written.GetBasicLogic(), "c");
    EXPECT_EQ(written.GetLogic(), "a==1@b=0!");
    written.SetBasicLogic("");
    EXPECT_EQ(written.GetBasicLogic(), "");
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
    // A copied string and a temporary string must give the same name, numbers and data.
    QXFileInfo copied("g", numbers, text);
    QXFileInfo taken("g", numbers, std::string("abc"));
    for (QXFileInfo* file : {&copied, &taken}) {
        EXPECT_EQ(file->getName(), "g");
        EXPECT_EQ(file->getNoVec(), numbers);
        ASSERT_EQ(file->getDataSize(), 3);
        ASSERT_NE(file->getData(), nullptr);
        // Reading 4 bytes covers the terminating zero past the counted size of 3.
        EXPECT_EQ(std::string(file->getData(), 4), std::string("abc\0", 4));
    }
    const QXFileInfo empty("g", numbers, std::string());
    // An empty text gives no data block at all, not a block holding only a zero.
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
