/*
 * Tests overload handling in CCommonMethod. GetFunctionDifference scores a list of argument types
 * against parameter types. CBasicDataSameType fits a single argument node to a wanted type,
 * converting its value where it can. InterFuncAnalyzer picks a candidate function for a call node,
 * types the call node with its return type and applies parameter types to the child nodes. Nodes
 * come from leaf and are held by unique_ptr at each tree's root.
 */
#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/Function.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace LanugageV4;

namespace {

using Types = std::vector<DataType>;

// The largest unsigned int, the score for argument types that the parameter types cannot take.
constexpr unsigned int kNoFit = 0xFFFFFFFFu;

TEST(OverloadScore, CountsWideningsAndRefusals)
{
    struct Case {
        Types arguments;
        Types parameters;
        unsigned int score;
    };
    // An exact type adds 0 and each widening adds 1: INT8 to INT32 scores 1, and INT64 and DOUBLE
    // to two FLOATs score 2. UNKNOW fits STRING at no cost, and fewer arguments than parameters
    // still score 0. Nothing else converts to BOOL, STRING or VOID, VOID and ARRAY do not fit even
    // themselves, INT64 does not narrow to INT32, and extra arguments fail.
    const Case cases[] = {
        {{TYPE_INT8, TYPE_INT32}, {TYPE_INT32, TYPE_INT32}, 1},
        {{TYPE_UNKNOW, TYPE_INT8}, {TYPE_STRING, TYPE_INT8}, 0},
        {{TYPE_BOOL}, {TYPE_INT8}, kNoFit},
        {{TYPE_INT8}, {TYPE_VOID}, kNoFit},
        {{TYPE_VOID}, {TYPE_VOID}, kNoFit},
        {{TYPE_ARRAY}, {TYPE_ARRAY}, kNoFit},
        {{TYPE_BOOL, TYPE_STRING}, {TYPE_BOOL, TYPE_STRING}, 0},
        {{TYPE_INT8}, {TYPE_BOOL}, kNoFit},
        {{TYPE_STRING}, {TYPE_DOUBLE}, kNoFit},
        {{TYPE_INT64, TYPE_DOUBLE}, {TYPE_FLOAT, TYPE_FLOAT}, 2},
        {{TYPE_INT64}, {TYPE_INT32}, kNoFit},
        {{TYPE_INT8, TYPE_INT16, TYPE_FLOAT}, {TYPE_INT64, TYPE_INT64, TYPE_DOUBLE}, 3},
        {{}, {TYPE_INT8}, 0},
        {{TYPE_INT8, TYPE_INT8}, {TYPE_INT8}, kNoFit},
        {{TYPE_UNKNOW}, {}, kNoFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " -> " + testing::PrintToString(c.parameters));
        EXPECT_EQ(CCommonMethod::GetFunctionDifference(c.arguments, c.parameters), c.score);
    }
}

// A leaf node with a literal token and an optional value.
CSyntaxTreeNode* leaf(const std::string& text, CBasicData* value, DataType type)
{
    // The node gets a new CToken for the text and the given value, and its return type is set on
    // its own.
    auto* node = new CSyntaxTreeNode(new CToken(text), nullptr, value);
    node->SetReturnType(type);
    return node;
}

TEST(ArgumentConversion, ConvertsNodeValues)
{
    std::unique_ptr<CSyntaxTreeNode> truth(leaf("true", new CBasicData(true), TYPE_BOOL));
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_BOOL, truth.get()));
    EXPECT_EQ(truth->GetBasicData()->GetDataType(), TYPE_BOOL);
    EXPECT_TRUE(truth->GetBasicData()->GetBool());

    std::unique_ptr<CSyntaxTreeNode> wide(leaf("300", new CBasicData(static_cast<short>(300)), TYPE_INT16));
    CBasicData* before = wide->GetBasicData();
    // A value too wide for the wanted type is refused: the node keeps the same CBasicData with 300
    // in it, but its return type still becomes INT8.
    EXPECT_FALSE(CCommonMethod::CBasicDataSameType(TYPE_INT8, wide.get()));
    EXPECT_EQ(wide->GetBasicData(), before);
    EXPECT_EQ(wide->GetBasicData()->GetInt16(), 300);
    EXPECT_EQ(wide->GetReturnType(), TYPE_INT8);

    auto* literal = new CBasicData();
    literal->SetValue(TYPE_INT8, "-5");
    std::unique_ptr<CSyntaxTreeNode> small(leaf("-5", literal, TYPE_INT8));
    // Widening puts a new INT64 value of -5 on the node and sets the node's return type to match.
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_INT64, small.get()));
    EXPECT_EQ(small->GetBasicData()->GetDataType(), TYPE_INT64);
    EXPECT_EQ(small->GetBasicData()->GetInt64(), -5);
    // The converted value is a fresh one: the literal's text does not carry over.
    EXPECT_EQ(small->GetBasicData()->GetString(), "");
    EXPECT_EQ(small->GetReturnType(), TYPE_INT64);

    std::unique_ptr<CSyntaxTreeNode> toFloat(leaf("7", new CBasicData(7), TYPE_INT32));
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_FLOAT, toFloat.get()));
    EXPECT_EQ(toFloat->GetBasicData()->GetDataType(), TYPE_FLOAT);
    EXPECT_EQ(toFloat->GetBasicData()->GetFloat32(), 7.0f);

    std::unique_ptr<CSyntaxTreeNode> toDouble(leaf("1.5", new CBasicData(1.5f), TYPE_FLOAT));
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_DOUBLE, toDouble.get()));
    EXPECT_EQ(toDouble->GetBasicData()->GetDouble64(), 1.5);

    // A value already of the wanted type is kept as the very same object.
    std::unique_ptr<CSyntaxTreeNode> text(leaf("\"a\"", new CBasicData(std::string("\"a\"")), TYPE_STRING));
    CBasicData* kept = text->GetBasicData();
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_STRING, text.get()));
    EXPECT_EQ(text->GetBasicData(), kept);

    std::unique_ptr<CSyntaxTreeNode> untyped(leaf("x", new CBasicData(), TYPE_UNKNOW));
    // An untyped value fits any wanted type, and read as bool it gives false.
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(TYPE_BOOL, untyped.get()));
    EXPECT_FALSE(untyped->GetBasicData()->GetBool());
}

TEST(ArgumentConversion, NodesWithoutValueUseTheirType)
{
    struct Case {
        std::string token;
        DataType nodeType;
        DataType wanted;
        bool fits;
    };
    // Without a value, the node's type decides: INT16 widens to INT32, but INT64 does not narrow.
    // A 'null' token fits every wanted type except VOID, even when the node is typed INT64, and an
    // UNKNOW node fits DOUBLE.
    const Case cases[] = {
        {"v", TYPE_INT16, TYPE_INT32, true},   {"v", TYPE_INT64, TYPE_INT32, false},
        {"v", TYPE_STRING, TYPE_STRING, true}, {"null", TYPE_UNKNOW, TYPE_STRING, true},
        {"null", TYPE_INT64, TYPE_INT8, true}, {"null", TYPE_UNKNOW, TYPE_VOID, false},
        {"v", TYPE_UNKNOW, TYPE_DOUBLE, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSyntaxTreeNode> node(leaf(c.token, nullptr, c.nodeType));
        EXPECT_EQ(CCommonMethod::CBasicDataSameType(c.wanted, node.get()), c.fits) << c.token << " " << c.nodeType;
        // Whether it fits or not, the node's return type becomes the wanted type and no value is
        // created.
        EXPECT_EQ(node->GetReturnType(), c.wanted);
        EXPECT_EQ(node->GetBasicData(), nullptr);
    }
    // A null node is refused.
    EXPECT_FALSE(CCommonMethod::CBasicDataSameType(TYPE_INT8, nullptr));
}

TEST(CallTyping, AppliesParametersAndReturnType)
{
    std::unique_ptr<CSyntaxTreeNode> call(leaf("f", nullptr, TYPE_UNKNOW));
    call->Add(leaf("1", new CBasicData(static_cast<signed char>(1)), TYPE_INT8));
    call->Add(leaf("n", nullptr, TYPE_INT16));
    CFunction numeric("f", "k1", 0, TYPE_BOOL, {TYPE_INT32, TYPE_DOUBLE}, nullptr);
    // With numeric as the only candidate, the INT8 literal becomes an INT32 value, the INT16 child
    // becomes DOUBLE, and the call takes BOOL.
    CCommonMethod::InterFuncAnalyzer(call.get(), {&numeric});
    EXPECT_EQ(call->GetReturnType(), TYPE_BOOL);
    EXPECT_EQ(call->GetChilds()[0]->GetReturnType(), TYPE_INT32);
    EXPECT_EQ(call->GetChilds()[0]->GetBasicData()->GetDataType(), TYPE_INT32);
    EXPECT_EQ(call->GetChilds()[1]->GetReturnType(), TYPE_DOUBLE);

    // A string parameter stops at an argument that is neither null nor a string.
    std::unique_ptr<CSyntaxTreeNode> mixed(leaf("g", nullptr, TYPE_UNKNOW));
    mixed->Add(leaf("3", nullptr, TYPE_INT8));
    mixed->Add(leaf("4", nullptr, TYPE_INT8));
    CFunction text("g", "k2", 1, TYPE_INT8, {TYPE_STRING, TYPE_INT32}, nullptr);
    CFunction last("g", "k3", 2, TYPE_FLOAT, {TYPE_INT64, TYPE_INT64}, nullptr);
    // text does not fit two INT8 arguments, yet the call still gets text's INT8 return type, and
    // both children keep INT8.
    CCommonMethod::InterFuncAnalyzer(mixed.get(), {&text});
    EXPECT_EQ(mixed->GetChilds()[0]->GetReturnType(), TYPE_INT8);
    EXPECT_EQ(mixed->GetChilds()[1]->GetReturnType(), TYPE_INT8);
    EXPECT_EQ(mixed->GetReturnType(), TYPE_INT8);
    // last's INT64 parameters take both INT8 arguments by widening, so last is chosen: the call
    // returns FLOAT and the second child becomes INT64.
    CCommonMethod::InterFuncAnalyzer(mixed.get(), {&text, &last});
    EXPECT_EQ(mixed->GetReturnType(), TYPE_FLOAT);
    EXPECT_EQ(mixed->GetChilds()[1]->GetReturnType(), TYPE_INT64);

    // Fewer arguments than parameters: the missing ones are passed over, nothing is read.
    std::unique_ptr<CSyntaxTreeNode> shortCall(leaf("h", nullptr, TYPE_UNKNOW));
    shortCall->Add(leaf("1", nullptr, TYPE_INT8));
    CFunction three("h", "k4", 3, TYPE_VOID, {TYPE_INT8, TYPE_INT8, TYPE_INT8}, nullptr);
    // Only the one child present is typed, and the call still gets VOID.
    CCommonMethod::InterFuncAnalyzer(shortCall.get(), {&three});
    EXPECT_EQ(shortCall->GetReturnType(), TYPE_VOID);
    // A null call node must be passed over without reaching the candidate.
    CCommonMethod::InterFuncAnalyzer(nullptr, {&three});
}

} // namespace
