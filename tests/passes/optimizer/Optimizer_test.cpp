/*
 * Runs statements through the PassPipeline helper (Parse, Check, then Optimize) and looks at what
 * the optimizer makes of the checked trees. Operators whose value the checker already computed are
 * cut down to constant leaves. Every node is numbered with its statement and keeps the source row
 * given by the pipeline. Constants assigned or passed to a name with a value description are
 * checked against it, and the first statement out of range stops the run. The remaining cases
 * build a COptimizer by hand on unusual input: an edited function table, a folded node whose value
 * has no text, and an empty list.
 */
#include <gtest/gtest.h>

#include "language/SyntaxTreeVistor.h"
#include "tests/support/PassPipeline.h"

using namespace passtest;

namespace {

// Gives every case the same action, n = 1, so only the condition before '@' differs from case to
// case.
std::string Statement(const char* condition)
{
    return std::string(condition) + " @ n = 1 !";
}

} // namespace

TEST(Optimizer, TurnsFoldedOperatorsIntoConstantLeaves)
{
    // In before, a folded operator already carries its value after '='. In after, that operator
    // has become a constant leaf of the same type. For example, 200 * 200 reads two int16
    // constants and folds to a 40000 int32 leaf. In (1 + 2) * n, only the constant sum is cut,
    // because the product still depends on n.
    struct Case {
        const char* condition;
        const char* before;
        const char* after;
    } cases[] = {
        {"n = 1 + 2", "={O:int32}(n{V#6:int32} +{O:int8=3/int8}(1{C:int8=1/int8} 2{C:int8=2/int8}))",
         "={O:int32}(n{V#6:int32} 3{C:int8=3/int8})"},
        {"d = 7.0 / 2", "={O:double}(d{V#7:double} /{O:float=3.5/float}(7.0{C:double=7/float} 2{C:int8=2/int8}))",
         "={O:double}(d{V#7:double} 3.500000{C:float=3.5/float})"},
        {"b = 1 < 2", "={O:bool}(b{V#2:bool} <{O:bool=true/bool}(1{C:int8=1/int8} 2{C:int8=2/int8}))",
         "={O:bool}(b{V#2:bool} true{C:bool=true/bool})"},
        {"b = true && false",
         "={O:bool}(b{V#2:bool} &&{O:bool=false/bool}(true{C:bool=true/bool} false{C:bool=false/bool}))",
         "={O:bool}(b{V#2:bool} false{C:bool=false/bool})"},
        {"n = 200 * 200",
         "={O:int32}(n{V#6:int32} *{O:int32=40000/int32}(200{C:int16=200/int16} 200{C:int16=200/int16}))",
         "={O:int32}(n{V#6:int32} 40000{C:int32=40000/int32})"},
        {"big = 9223372036854775807 + 1",
         "={O:int64}(big{V#5:int64} +{O:int64=-9223372036854775808/int64}"
         "(9223372036854775807{C:int64=9223372036854775807/int64} 1{C:int8=1/int8}))",
         "={O:int64}(big{V#5:int64} -9223372036854775808{C:int64=-9223372036854775808/int64})"},
        {"n = (1 + 2) * n",
         "={O:int32}(n{V#6:int32} *{O:int32}(+{O:int8=3/int8}(1{C:int8=1/int8} 2{C:int8=2/int8}) n{V#6:int32}))",
         "={O:int32}(n{V#6:int32} *{O:int32}(3{C:int8=3/int8} n{V#6:int32}))"},
        {"light == 开", "=={O:bool}(light{V#0:int8} 1{C:int8=1/int8})", "=={O:bool}(light{V#0:int8} 1{C:int8=1/int8})"},
        // Six fraction digits where they read back as the folded value, else the shortest exact text.
        {"d = 0.1 + 0.2",
         "={O:double}(d{V#7:double} +{O:float=0.300000011/float}(0.1{C:double=0.100000001/float} "
         "0.2{C:double=0.200000002/float}))",
         "={O:double}(d{V#7:double} 0.300000{C:float=0.300000011/float})"},
        {"d == 0.0000001 * 1.0",
         "=={O:bool}(d{V#7:double} *{O:float=1.0000000116861e-07/float}(0.0000001{C:double=1.0000000116861e-07/float} "
         "1.0{C:double=1/float}))",
         "=={O:bool}(d{V#7:double} 0.0000001{C:float=1.0000000116861e-07/float})"},
        {"d = 0.000000000001 + 0.000000000002",
         "={O:double}(d{V#7:double} +{O:float=2.99999998801259e-12/float}(0.000000000001{C:double=9.99999996004197e-13/"
         "float} 0.000000000002{C:double=1.99999999200839e-12/float}))",
         "={O:double}(d{V#7:double} 0.000000000003{C:float=2.99999998801259e-12/float})"},
    };
    // For d == 0.0000001 * 1.0, six fraction digits would give 0.000000, which does not read back
    // as the folded value. The leaf's text is therefore the shortest exact text, 0.0000001.
    for (const Case& c : cases) {
        // Each case gets a fresh pipeline, so variable numbers, logs and errors never carry over
        // from one case to the next.
        PassPipeline run;
        ASSERT_TRUE(run.Parse({Statement(c.condition)})) << c.condition;
        ASSERT_TRUE(run.Check()) << c.condition << ": " << run.ErrorLine();
        // trees[0] is the '@' root, and its first child is the condition, the only part the cases
        // change.
        EXPECT_EQ(Dump(run.trees[0]->GetChilds()[0]), c.before) << c.condition;
        EXPECT_TRUE(run.Optimize()) << c.condition << ": " << run.ErrorLine();
        EXPECT_EQ(Dump(run.trees[0]->GetChilds()[0]), c.after) << c.condition;
    }
}

// Three statements with a folded sum, a call and a string comparison. After optimizing, every node
// must carry its statement's logical number and the source row the pipeline gave that statement.
TEST(Optimizer, NumbersEveryNodeWithItsStatementAndKeepsTheSourceRow)
{
    // The Debug level is needed because the optimizer's listing of the statements is only recorded
    // at Debug.
    PassPipeline run(LEVEL_DEBUG);
    ASSERT_TRUE(
        run.Parse({"n == 1 @ n = 1 + 2 !", "(light > 0) ? b @ n = h(1, 2) : n = 2 !", "b ? s == \"x\" @ n = 3 !"}));
    ASSERT_TRUE(run.Check());
    ASSERT_TRUE(run.Optimize());
    CSyntaxTreeVistor visitor;
    for (size_t k = 0; k < run.trees.size(); ++k) {
        std::vector<CSyntaxTreeNode*> nodes;
        visitor.PreOrder(run.trees[k], nodes);
        for (CSyntaxTreeNode* node : nodes) {
            // Logical numbers count from 1 while tree indices count from 0, so the k-th tree is
            // numbered k + 1.
            EXPECT_EQ(node->GetToken()->GetRowNo(), static_cast<int>(k + 1)) << node->GetToken()->GetTokenValue();
            EXPECT_EQ(node->GetToken()->GetSrcRowNo(), PassPipeline::StatementRow(k));
        }
    }
    std::vector<LoggedRecord> lines = run.log.Of(MODULE_OPTIMIZER, LEVEL_DEBUG);
    // One heading record is expected, followed by one line per statement. The first statement's
    // line already shows 1 + 2 as 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].message, "代码优化分析：");
    EXPECT_EQ(lines[1].message, "逻辑编号=1 -->  n  ==  1  @  n  =  3 ");
    EXPECT_EQ(lines[2].message, "逻辑编号=2 -->  light  >  0  ?  b  @  n  =  h  (  1  ,  2  )  :  n  =  2 ");
    EXPECT_EQ(lines[3].message, "逻辑编号=3 -->  b  ?  s  ==  \"x\"  @  n  =  3 ");
}

TEST(Optimizer, ChecksConstantsAgainstValueDescriptions)
{
    // Each error position is that of the offending token in its statement. In "mode = 4" the 4
    // sits at 7. In "mode = 1 + 3" the folded '+' at 9 is named, not its operands. A bad call
    // argument is reported at 0, where the function name begins.
    struct Case {
        const char* condition;
        const char* error; // after "Optimizer:<row>:"; empty when the statement passes
    } cases[] = {
        {"mode = 2", ""},
        {"mode = 4", "7: Error(3040) mode:4; 不在值描述的数据范围内"},
        {"mode = null", ""},
        {"mode = 1 + 3", "9: Error(3040) mode:+; 不在值描述的数据范围内"},
        {"light = 开", ""},
        {"light = 2", "8: Error(3040) light:2; 不在值描述的数据范围内"},
        {"level = 0", ""},
        {"level = 100", "8: Error(3040) level:100; 不在值描述的数据范围内"},
        {"pct = 0", "6: Error(3040) pct:0; 不在值描述的数据范围内"},
        {"pct = 10", ""},
        {"temp = -10.5", ""},
        {"temp = 40.5", "7: Error(3040) temp:40.5; 不在值描述的数据范围内"},
        {"n = 999999", ""},
        {"mode = n", ""},
        {"range(100)", ""},
        {"range(150)", "0: Error(3040) range:150; 不在值描述的数据范围内"},
        {"range(light)", ""},
        {"pick(2)", ""},
        {"pick(null)", "0: Error(3040) pick:null; 不在值描述的数据范围内"},
        {"sw(开)", ""},
        {"tri(3, 3, 3)", "0: Error(3040) tri:3; 不在值描述的数据范围内"},
        {"foo + bar", "0: Error(6003) token:foo; 未识别的token类型"},
        {"foo", "0: Error(6003) token:foo; 未识别的token类型"},
    };
    for (const Case& c : cases) {
        PassPipeline run;
        ASSERT_TRUE(run.Parse({Statement(c.condition)})) << c.condition;
        ASSERT_TRUE(run.Check()) << c.condition << ": " << run.ErrorLine();
        // A passing case expects an empty error line, so Optimize must return true exactly when no
        // error is expected.
        std::string expected =
            *c.error ? "Optimizer:" + std::to_string(PassPipeline::StatementRow(0)) + ":" + c.error : "";
        EXPECT_EQ(run.Optimize(), expected.empty()) << c.condition;
        EXPECT_EQ(run.ErrorLine(), expected) << c.condition;
        // One record per statement, however many arguments fail.
        EXPECT_LE(run.log.Of(MODULE_OPTIMIZER, LEVEL_ERROR).size(), 1u) << c.condition;
    }
}

// Both statements are out of range, yet only one error is recorded. The error kept in data names
// mode with the value 9, so the second statement was never reported.
TEST(Optimizer, StopsAtTheFirstStatementOutOfRange)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("mode = 9"), Statement("pct = 0")}));
    ASSERT_TRUE(run.Check());
    EXPECT_FALSE(run.Optimize());
    ASSERT_EQ(run.log.Of(MODULE_OPTIMIZER, LEVEL_ERROR).size(), 1u);
    ASSERT_NE(run.data.GetErr(), nullptr);
    EXPECT_EQ(run.data.GetErr()->GetKeywords().at("mode"), "9");
}

TEST(Optimizer, ACallWhoseFunctionIsUnknownIsNotChecked)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("pick(5)")}));
    ASSERT_TRUE(run.Check());
    // Gives the call a token id that matches no function, so pick(5) is not checked against pick's
    // value description and the run succeeds.
    run.trees[0]->GetChilds()[0]->GetToken()->SetTokenID("99");
    EXPECT_TRUE(run.Optimize()) << run.ErrorLine();
}

// A caller may edit the function table between two runs of one optimizer: a
// function taken out since the first run is no longer found by its id.
TEST(Optimizer, ARunReadsTheFunctionTableAsItIsThen)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("pick(1)"), Statement("pick(5)")}));
    ASSERT_TRUE(run.Check()) << run.ErrorLine();
    // One optimizer is reused across both runs, so the second run must look the function up again
    // rather than keep what it found in the first.
    COptimizer optimizer(&run.data);
    std::vector<CSyntaxTreeNode*> first = {run.trees[0]};
    std::vector<CSyntaxTreeNode*> second = {run.trees[1]};
    ASSERT_TRUE(optimizer.Optimizer(first)) << run.ErrorLine();
    std::map<std::string, std::vector<CFunction*>>& functions = run.data.GetFunctions();
    // The vector of pointers is copied before the entry is erased, so the same CFunction objects
    // can be put back afterwards and run.data ends with the table it started with.
    std::vector<CFunction*> picks = functions.at("pick");
    functions.erase("pick");
    EXPECT_TRUE(optimizer.Optimizer(second)) << run.ErrorLine();
    functions.emplace("pick", picks);
}

TEST(Optimizer, AFoldedValueWithoutTextIsAnErrorButStillCut)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("n == 1")}));
    // A hand-built '+' whose CBasicData is default-constructed: the node counts as folded, but its
    // value has no text.
    CSyntaxTreeNode* plus = new CSyntaxTreeNode(new CToken("+", 2, 5, 5, TOKEN_OPERATOR), nullptr, new CBasicData());
    plus->Add(new CSyntaxTreeNode(new CToken("1", 0, 5, 5, TOKEN_CONST), nullptr, nullptr));
    plus->Add(new CSyntaxTreeNode(new CToken("2", 4, 5, 5, TOKEN_CONST), nullptr, nullptr));
    CSyntaxTreeNode* root = new CSyntaxTreeNode(new CToken("@", 6, 5, 5, TOKEN_OPERATOR), nullptr, nullptr);
    root->Add(plus);
    std::vector<CSyntaxTreeNode*> trees = {root};
    COptimizer optimizer(&run.data);
    // The optimizer reports failure, yet it still cuts the '+' to a constant leaf, typed unknow
    // with an empty value, and its children are gone.
    EXPECT_FALSE(optimizer.Optimizer(trees));
    EXPECT_EQ(Dump(root), "@{O}(+{C=/unknow})");
    ASSERT_NE(run.data.GetErr(), nullptr);
    // The error carries no row or column (-1:-1) and names the operator in its reason text.
    EXPECT_EQ(run.ErrorLine(), "Optimizer:-1:-1: Error(6000) 原因:Optimizer:+ error!; 其它错误");
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
}

TEST(Optimizer, AnEmptyTreeListIsAnError)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("n == 1")}));
    std::vector<CSyntaxTreeNode*> none;
    COptimizer optimizer(&run.data);
    // An empty list is refused with an OtherError (6000) and a reason text, unlike the midform
    // pass, which accepts one.
    EXPECT_FALSE(optimizer.Optimizer(none));
    ASSERT_NE(run.data.GetErr(), nullptr);
    EXPECT_EQ(run.ErrorLine(), "Optimizer:-1:-1: Error(6000) 原因:Analyze node is null ; 其它错误");
}
