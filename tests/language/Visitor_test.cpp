#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "language/Operator.h"
#include "language/StackGuard.h"
#include "language/SyntaxTreeVistor.h"
#include "tests/support/SmallStack.h"
#include "tests/support/TreeFixture.h"

using namespace LanugageV4;
using namespace treefixture;

// a + f(b, 1) with table ids a = 3, f = 12, b = 7.
class CallExpression : public ::testing::Test {
protected:
    void SetUp() override
    {
        call = Call("f", {Var("b", "7"), Const("1")}, "12");
        tree = Op("+", {Var("a", "3"), call});
    }
    void TearDown() override { CSyntaxTreeNode::ReleaseSyntaxNode(tree); }

    CSyntaxTreeVistor visitor;
    CSyntaxTreeNode* tree = nullptr;
    CSyntaxTreeNode* call = nullptr;
};

TEST_F(CallExpression, NodeOrders)
{
    std::vector<CSyntaxTreeNode*> pre, post, in;
    visitor.PreOrder(tree, pre);
    visitor.PostOrder(tree, post);
    visitor.InOrder(tree, in);
    EXPECT_EQ(Values(pre), "+ a f b 1");
    EXPECT_EQ(Values(post), "a b 1 f +");
    EXPECT_EQ(Values(in), "a + b 1"); // the call node itself is left out
}

TEST_F(CallExpression, TextForms)
{
    std::vector<CSyntaxTreeNode*> nodes, idNodes;
    std::string text = "x", ids;
    visitor.InOrderStr(tree, nodes, text);
    visitor.InOrderIDStr(tree, idNodes, ids);
    EXPECT_EQ(text, "x a  +  f  (  b  ,  1  ) ");
    EXPECT_EQ(Values(nodes), "a + f b 1");
    EXPECT_EQ(ids, " 3  +  12  (  7  ,  1  ) ");
    EXPECT_EQ(Values(idNodes), "a + f b 1");
}

TEST_F(CallExpression, NullNodeLeavesEveryResultAlone)
{
    std::vector<CSyntaxTreeNode*> nodes = {tree};
    std::vector<std::vector<CSyntaxTreeNode*>> levels;
    std::string text = "kept";
    int low = 5, high = 6;
    visitor.PreOrder(nullptr, nodes);
    visitor.PostOrder(nullptr, nodes);
    visitor.InOrder(nullptr, nodes);
    visitor.InOrderStr(nullptr, nodes, text);
    visitor.InOrderIDStr(nullptr, nodes, text);
    visitor.InOrder(nullptr, &low, &high);
    visitor.LevelOrder(nullptr, levels);
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 6);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(visitor.GetAllNodes(nullptr).empty());
    EXPECT_TRUE(visitor.Split(nullptr).empty());
}

TEST_F(CallExpression, LevelsAndAllNodesAreBreadthFirst)
{
    std::vector<std::vector<CSyntaxTreeNode*>> levels;
    visitor.LevelOrder(tree, levels);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(Values(levels[0]), "+");
    EXPECT_EQ(Values(levels[1]), "a f");
    EXPECT_EQ(Values(levels[2]), "b 1");
    EXPECT_EQ(Values(visitor.GetAllNodes(tree)), "+ a f b 1");
    EXPECT_EQ(Values(visitor.GetAllNodes(call)), "f b 1");
}

TEST(Visitor, TextFormsOfCallsWithoutArgumentsBracketsAndUnresolvedIds)
{
    CSyntaxTreeVistor visitor;
    struct Case {
        CSyntaxTreeNode* tree;
        std::string values;
        std::string ids;
    };
    CSyntaxTreeNode* sum = Op("+", {Var("a"), Var("b")});
    sum->AddBracket(Bracket("("), false);
    sum->AddBracket(Bracket(")"), false);
    Case cases[] = {
        {Var("x"), " x ", " -1 "},
        {Call("f", {}), " f  (  ) ", " -1  (  ) "},
        {Op("*", {sum, Var("c", "9")}), " a  +  b  *  c ", " -1  +  -1  *  9 "},
        {Call("g", {Call("h", {Const("1")}), Const("\"s\"")}, "4"), " g  (  h  (  1  )  ,  \"s\"  ) ",
         " 4  (  -1  (  1  )  ,  \"s\"  ) "},
    };
    for (Case& c : cases) {
        std::vector<CSyntaxTreeNode*> nodes;
        std::string values, ids;
        visitor.InOrderStr(c.tree, nodes, values);
        visitor.InOrderIDStr(c.tree, nodes, ids);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(ids, c.ids);
        CSyntaxTreeNode::ReleaseSyntaxNode(c.tree);
    }
}

TEST(Visitor, PositionSpanCountsBracketsButNotCallInsides)
{
    CSyntaxTreeVistor visitor;
    // f(a) written at 10: the call's own brackets at 11 and 13 count, f and a do not.
    CSyntaxTreeNode* call = Call("f", {Var("a", "-1", 12)}, "-1", 10);
    call->AddBracket(Bracket("(", 11), false);
    call->AddBracket(Bracket(")", 13), false);
    int low = INT_MAX, high = INT_MIN;
    visitor.InOrder(call, &low, &high);
    EXPECT_EQ(low, 11);
    EXPECT_EQ(high, 13);

    // (x + f(a)) written from 2: the outer bracket at 2, x at 3, + at 5 and the call's brackets.
    CSyntaxTreeNode* sum = Op("+", {Var("x", "-1", 3), call}, 5);
    sum->AddBracket(Bracket("(", 2), false);
    low = 4;
    high = 4;
    visitor.InOrder(sum, &low, &high);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 13);
    CSyntaxTreeNode::ReleaseSyntaxNode(sum);
}

TEST(Visitor, SplitCutsTheConditionIntoItsOrAlternatives)
{
    CSyntaxTreeVistor visitor;
    struct Case {
        CSyntaxTreeNode* root;
        std::string parts;
    };
    Case cases[] = {
        // a > 1 || b && c
        {Op("@", {Op("||", {Op(">", {Var("a"), Const("1")}), Op("&&", {Var("b"), Var("c")})}), Var("r")}), "> &&"},
        // a > 1 || a < 0: one variable, the whole condition is one part
        {Op("@", {Op("||", {Op(">", {Var("a"), Const("1")}), Op("<", {Var("a"), Const("0")})}), Var("r")}), "||"},
        // nested alternatives come out breadth first
        {Op("@", {Op("||", {Op("||", {Var("a"), Var("b")}), Op("==", {Var("c"), Const("1")})}), Var("r")}), "== a b"},
        // not a statement root
        {Op("?", {Op("||", {Var("a"), Var("b")}), Var("r")}), ""},
        // a statement root without children
        {Op("@", {}), ""},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Values(visitor.Split(c.root)), c.parts) << Prefix(c.root);
        CSyntaxTreeNode::ReleaseSyntaxNode(c.root);
    }
}

TEST(Visitor, SplitNodeStopsAtANullChild)
{
    CSyntaxTreeVistor visitor;
    CSyntaxTreeNode* cond = Op("||", {Op("&&", {Var("a"), Var("b")})});
    cond->GetChilds().push_back(nullptr);
    cond->Add(Var("c"));
    EXPECT_EQ(Values(visitor.SplitNode(cond, "||")), "&&");
    CSyntaxTreeNode::ReleaseSyntaxNode(cond);
}

TEST(Visitor, DownHighLevelOperatorDistributesAndOverOr)
{
    struct Case {
        CSyntaxTreeNode* condition;
        std::string expected;
    };
    Case cases[] = {
        {Op("&&", {Op("||", {Var("a"), Var("b")}), Var("o")}), "@(||(&&(a,o),&&(b,o)))"},
        {Op("&&", {Var("o"), Op("||", {Var("a"), Var("b")})}), "@(||(&&(o,a),&&(o,b)))"},
        {Op("&&", {Op("||", {Var("a"), Var("b")}), Op("||", {Var("c"), Var("d")})}),
         "@(||(||(&&(a,c),&&(a,d)),||(&&(b,c),&&(b,d))))"},
        // the copied operand is a whole subtree
        {Op("&&", {Op("||", {Var("a"), Var("b")}), Op(">", {Var("x"), Const("1")})}),
         "@(||(&&(a,>(x,1)),&&(b,>(x,1))))"},
        // nothing to distribute
        {Op("||", {Op("&&", {Var("a"), Var("b")}), Var("c")}), "@(||(&&(a,b),c))"},
        // "||" inside a call argument or under a comparison is passed over
        {Op("&&", {Call("f", {Op("||", {Var("a"), Var("b")})}), Var("c")}), "@(&&(f(||(a,b)),c))"},
        {Op("&&", {Op("==", {Op("||", {Var("a"), Var("b")}), Var("c")}), Var("d")}), "@(&&(==(||(a,b),c),d))"},
    };
    CSyntaxTreeVistor visitor;
    for (Case& c : cases) {
        CSyntaxTreeNode* root = Op("@", {c.condition});
        visitor.DownHighLevelOperator(root, "||", "&&");
        EXPECT_EQ(Prefix(root), c.expected);
        CSyntaxTreeNode::ReleaseSyntaxNode(root);
    }
}

TEST(Visitor, DownHighLevelOperatorKeepsBracketsTypesAndTheGivenSubtreeRoot)
{
    CSyntaxTreeVistor visitor;
    CSyntaxTreeNode* alternatives = Op("||", {Var("a"), Var("b")});
    alternatives->AddBracket(Bracket("("), false);
    alternatives->AddBracket(Bracket(")"), false);
    CSyntaxTreeNode* both = Op("&&", {alternatives, Var("o")});
    both->SetReturnType(TYPE_BOOL);
    CSyntaxTreeNode* root = Op("@", {both, Var("r")});

    // The rewrite site is the given root itself: it is replaced under its parent.
    visitor.DownHighLevelOperator(both, "||", "&&");
    EXPECT_EQ(Prefix(root), "@(||(&&(a,o),&&(b,o)),r)");
    CSyntaxTreeNode* top = root->GetChilds()[0];
    EXPECT_EQ(top->GetBrackets().size(), 2u);
    EXPECT_EQ(top->GetChilds()[0]->GetReturnType(), TYPE_BOOL);
    EXPECT_EQ(top->GetChilds()[1]->GetReturnType(), TYPE_BOOL);
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}

TEST(Visitor, DownHighLevelOperatorLeavesAParentlessRootInPlace)
{
    CSyntaxTreeVistor visitor;
    CSyntaxTreeNode* root = Op("&&", {Op("||", {Var("a"), Var("b")}), Var("o")});
    visitor.DownHighLevelOperator(root, "||", "&&");
    EXPECT_EQ(Prefix(root), "&&(||(a,b),o)");
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}

TEST(Visitor, DownHighLevelOperatorRewritesOnlyPairsOfBinaryOperators)
{
    CSyntaxTreeVistor visitor;
    struct Case {
        CSyntaxTreeNode* condition;
        std::string expected;
    };
    Case cases[] = {
        // a lone "||" of one operand beside a proper one: only the proper one is distributed
        {Op("&&", {Op("||", {Var("a")}), Op("||", {Var("b"), Var("c")})}), "@(||(&&(||(a),b),&&(||(a),c)))"},
        {Op("&&", {Op("||", {Var("a"), Var("b")}), Op("||", {Var("c")})}), "@(||(&&(a,||(c)),&&(b,||(c))))"},
    };
    for (Case& c : cases) {
        CSyntaxTreeNode* root = Op("@", {c.condition});
        visitor.DownHighLevelOperator(root, "||", "&&");
        EXPECT_EQ(Prefix(root), c.expected);
        CSyntaxTreeNode::ReleaseSyntaxNode(root);
    }
}

TEST(Visitor, DownHighLevelOperatorStaysInsideTheGivenSubtree)
{
    // The given root is itself an "||" under "&&": the rewrite would happen above it
    // and release it, so the tree is left as it is.
    CSyntaxTreeVistor visitor;
    CSyntaxTreeNode* alternatives = Op("||", {Var("a"), Var("b")});
    CSyntaxTreeNode* root = Op("@", {Op("&&", {alternatives, Var("o")})});
    visitor.DownHighLevelOperator(alternatives, "||", "&&");
    EXPECT_EQ(Prefix(root), "@(&&(||(a,b),o))");
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}

namespace {

// The rewrite one pair at a time, each pass searching breadth first from the root
// for the first "||" right under a "&&" whose own parent can take the result: the
// reference the one-pass rewrite must match tree for tree.
CSyntaxTreeNode* FirstPair(CSyntaxTreeNode* root)
{
    const LanugageV4::COperatorData& operators = LanugageV4::COperatorData::Shared();
    const signed char andPriority = operators.GetOperator("&&")->GetPriority();
    auto binary = [](CSyntaxTreeNode* node) {
        return node->GetChilds().size() == 2 && node->GetChilds()[0] && node->GetChilds()[1];
    };
    std::vector<CSyntaxTreeNode*> pending{root};
    for (size_t next = 0; next < pending.size(); ++next) {
        CSyntaxTreeNode* node = pending[next];
        const int type = node ? node->GetToken()->GetTokenType() : 0;
        if (!node || type == LanugageV4::TOKEN_VARIABLE || type == LanugageV4::TOKEN_CONST ||
            type == LanugageV4::TOKEN_FUNCTION)
            continue;
        const LanugageV4::COperator* op = operators.GetOperator(node->GetToken()->GetSrcValue());
        if (op && op->GetPriority() > andPriority)
            continue;
        CSyntaxTreeNode* p = node->GetParent();
        if (node != root && node->GetToken()->GetTokenValue() == "||" && p && p->GetToken()->GetTokenValue() == "&&" &&
            binary(node) && binary(p) && p->GetParent())
            return node;
        pending.insert(pending.end(), node->GetChilds().begin(), node->GetChilds().end());
    }
    return nullptr;
}

void RewriteStepByStep(CSyntaxTreeNode* root)
{
    while (CSyntaxTreeNode* n = FirstPair(root)) {
        CSyntaxTreeNode* p = n->GetParent();
        CSyntaxTreeNode* g = p->GetParent();
        const bool nFirst = p->GetChilds()[0] == n;
        CSyntaxTreeNode* o = p->GetChilds()[nFirst ? 1 : 0];
        CSyntaxTreeNode* a = n->GetChilds()[0];
        CSyntaxTreeNode* b = n->GetChilds()[1];
        CSyntaxTreeNode* t = n->Clone();
        CSyntaxTreeNode* c1 = p->Clone();
        CSyntaxTreeNode* c2 = c1->Copy();
        auto& siblings = g->GetChilds();
        const int index = static_cast<int>(std::find(siblings.begin(), siblings.end(), p) - siblings.begin());
        siblings.erase(siblings.begin() + index);
        g->Insert(index, t);
        t->Add(c1);
        t->Add(c2);
        c1->Add(nFirst ? a : o);
        c1->Add(nFirst ? o : a);
        c2->Add(nFirst ? b : o->Copy());
        c2->Add(nFirst ? o->Copy() : b);
        p->GetChilds().clear();
        n->GetChilds().clear();
        CSyntaxTreeNode::ReleaseSyntaxNode(p);
        CSyntaxTreeNode::ReleaseSyntaxNode(n);
    }
}

// A random condition of "&&", "||", a few other operators the rewrite walks ("?",
// and "||" and "&&" of one operand) and comparisons, with at most `budget` "||".
CSyntaxTreeNode* RandomCondition(std::mt19937& random, int depth, int& budget)
{
    const int pick = static_cast<int>(random() % 16);
    if (depth == 0 || pick < 4)
        return Op(pick % 2 ? ">" : "==", {Var(std::string(1, static_cast<char>('a' + random() % 5))), Const("1")});
    const char* symbol = pick < 10 ? "&&" : (pick < 14 && budget > 0) ? "||" : pick == 14 ? "?" : "&&";
    if (std::string(symbol) == "||")
        --budget;
    if (pick == 15 && budget > 0) // an operator of one operand is walked but never rewritten
        return Op(random() % 2 ? "&&" : "||", {RandomCondition(random, depth - 1, budget)});
    CSyntaxTreeNode* left = RandomCondition(random, depth - 1, budget);
    return Op(symbol, {left, RandomCondition(random, depth - 1, budget)});
}

// Hands 3,000 random conditions to check, which owns each.
template <typename Check>
void ForRandomConditions(unsigned seed, Check check)
{
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        int budget = 6;
        check(RandomCondition(random, 2 + round % 5, budget));
    }
}

} // namespace

TEST(Visitor, DownHighLevelOperatorMatchesTheRewriteOnePairAtATime)
{
    CSyntaxTreeVistor visitor;
    ForRandomConditions(30, [&visitor](CSyntaxTreeNode* condition) {
        CSyntaxTreeNode* expected = Op("@", {condition->Copy()});
        CSyntaxTreeNode* actual = Op("@", {condition});
        RewriteStepByStep(expected);
        visitor.DownHighLevelOperator(actual, "||", "&&");
        EXPECT_EQ(Prefix(actual), Prefix(expected));
        CSyntaxTreeNode::ReleaseSyntaxNode(expected);
        CSyntaxTreeNode::ReleaseSyntaxNode(actual);
    });
}

// The events of a condition are built one at a time, in the order and with the trees
// of the split of the whole rewritten condition; the count of the rewrite's parts
// agrees with both before anything is built.
TEST(Visitor, SplitDistributedBuildsThePartsOfTheRewrittenCondition)
{
    CSyntaxTreeVistor visitor;
    ForRandomConditions(29, [&visitor](CSyntaxTreeNode* condition) {
        CSyntaxTreeNode* root = Op("@", {condition->Copy()});
        visitor.DownHighLevelOperator(root, "||", "&&");
        std::vector<std::string> expected;
        for (CSyntaxTreeNode* part : visitor.Split(root))
            expected.push_back(Prefix(part));

        std::vector<std::string> built;
        EXPECT_TRUE(visitor.SplitDistributed(condition, [&built](CSyntaxTreeNode* part) {
            built.push_back(Prefix(part));
            CSyntaxTreeNode::ReleaseSyntaxNode(part);
            return true;
        }));
        EXPECT_EQ(built, expected);
        std::set<std::string> names;
        for (CSyntaxTreeNode* node : visitor.GetAllNodes(condition))
            if (node->GetToken()->GetTokenType() == LanugageV4::TOKEN_VARIABLE)
                names.insert(node->GetToken()->GetTokenValue());
        if (names.size() >= 2) {
            EXPECT_EQ(visitor.CountDistributedParts(condition, 1000), expected.size());
        }
        CSyntaxTreeNode::ReleaseSyntaxNode(root);
        CSyntaxTreeNode::ReleaseSyntaxNode(condition);
    });
}

// A chain of a hundred thousand operators, each with a call beside it, is deeper than
// any statement: on a thread of 64 KiB every walk lists it and writes it, and its
// release takes it apart, without the thread's stack.
TEST(Visitor, WalksAndReleasesTreesOfAnyDepthWithoutTheThreadsStack)
{
    const size_t depth = 100000;
    std::vector<size_t> sizes;
    std::string text;
    std::string expected = " a ";
    for (size_t i = 0; i < depth; ++i)
        expected += " +  f  (  1  ) ";
    ASSERT_TRUE(small_stack::runOnThread(64u * 1024u, [&] {
        CSyntaxTreeNode* tree = Var("a", "-1", 0);
        for (size_t i = 0; i < depth; ++i)
            tree = Op("+", {tree, Call("f", {Const("1", 2)})}, 1);
        CSyntaxTreeVistor visitor;
        std::vector<CSyntaxTreeNode*> pre, post, in, written;
        visitor.PreOrder(tree, pre);
        visitor.PostOrder(tree, post);
        visitor.InOrder(tree, in);
        visitor.InOrderStr(tree, written, text);
        int low = INT_MAX, high = INT_MIN;
        visitor.InOrder(tree, &low, &high);
        sizes = {pre.size(), post.size(), in.size(), written.size(), static_cast<size_t>(low), static_cast<size_t>(high)};
        CSyntaxTreeNode::ReleaseSyntaxNode(tree);
    }));
    const size_t nodes = 3 * depth + 1;
    EXPECT_EQ(sizes, (std::vector<size_t>{nodes, nodes, 2 * depth + 1, nodes, 0, 1}));
    EXPECT_TRUE(text == expected) << text.substr(0, 100);
}

namespace {

// What each walk lists or writes of a tree deeper than any statement, deep on either
// side by turns and bracketed at every level, on a thread of `stack` bytes made for
// it, and how far down that thread's stack went.
struct Walked {
    std::string result;
    size_t touched;
};

std::vector<Walked> WalkEachOnAThreadOf(size_t stack)
{
    using Nodes = std::vector<CSyntaxTreeNode*>;
    const std::function<std::string(CSyntaxTreeVistor&, CSyntaxTreeNode*)> walks[] = {
        [](CSyntaxTreeVistor& visitor, CSyntaxTreeNode* tree) {
            Nodes pre;
            visitor.PreOrder(tree, pre);
            return Values(pre);
        },
        [](CSyntaxTreeVistor& visitor, CSyntaxTreeNode* tree) {
            Nodes post;
            visitor.PostOrder(tree, post);
            return Values(post);
        },
        [](CSyntaxTreeVistor& visitor, CSyntaxTreeNode* tree) {
            Nodes in;
            visitor.InOrder(tree, in);
            return Values(in);
        },
        [](CSyntaxTreeVistor& visitor, CSyntaxTreeNode* tree) {
            Nodes written;
            std::string text;
            visitor.InOrderStr(tree, written, text);
            return Values(written) + "|" + text;
        },
        [](CSyntaxTreeVistor& visitor, CSyntaxTreeNode* tree) {
            Nodes written;
            std::string ids;
            visitor.InOrderIDStr(tree, written, ids);
            return Values(written) + "|" + ids;
        },
    };
    std::vector<Walked> walked;
    for (const auto& walk : walks) {
        Walked one{"", 0};
        EXPECT_TRUE(small_stack::runOnThread(
            stack,
            [&walk, &one] {
                CSyntaxTreeNode* tree = Var("a", "1");
                for (int i = 0; i < 20000; ++i) {
                    tree = i % 2 ? Op("+", {tree, Call("f", {Const("1")}, "9")}) : Op("*", {Var("b", "2"), tree});
                    tree->AddBracket(Bracket("("), true);
                    tree->AddBracket(Bracket(")"), false);
                }
                CSyntaxTreeVistor visitor;
                one.result = walk(visitor, tree);
                CSyntaxTreeNode::ReleaseSyntaxNode(tree);
            },
            &one.touched));
        walked.push_back(one);
    }
    return walked;
}

} // namespace

// A walk recurses while the stack has room and goes on with the list of its way
// down where the stack runs low, halfway down a tree as at its top. Each walk lists
// and writes alike on a thread where it goes by list almost from the top, on one
// where it recurses down to the reserve and switches there, and on one where it
// recurses all the way, deeper than the second thread's whole stack.
TEST(Visitor, WalksThatRunLowHalfwayListAsWalksThatNeverDo)
{
    const size_t halfway = 512u * 1024u;
    const std::vector<Walked> byList = WalkEachOnAThreadOf(64u * 1024u);
    const std::vector<Walked> switching = WalkEachOnAThreadOf(halfway);
    const std::vector<Walked> recursing = WalkEachOnAThreadOf(64u * 1024u * 1024u);
    ASSERT_EQ(byList.size(), 5u);
    ASSERT_EQ(switching.size(), byList.size());
    ASSERT_EQ(recursing.size(), byList.size());
    EXPECT_EQ(byList[0].result.substr(0, 12), "+ * b + * b ");
    const std::string& ids = byList[4].result;
    EXPECT_EQ(ids.substr(ids.find('|'), 13), "| 2  *  2  * ");
    EXPECT_EQ(ids.substr(ids.size() - 24), " (  1  )  +  9  (  1  ) ");
    for (size_t i = 0; i < byList.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(switching[i].result == byList[i].result);
        EXPECT_TRUE(recursing[i].result == byList[i].result);
        EXPECT_GE(switching[i].touched, halfway - kCompileStackReserve);
        EXPECT_GT(recursing[i].touched, halfway);
    }
}

// The rewrite of "&&" over "||" recurses as deep as the cluster: on a thread whose
// stack runs low it gives up, says so, and hands out no part, where a thread with
// room builds both parts.
TEST(Visitor, DistributionGivesUpWhenTheThreadsStackRunsLow)
{
    CSyntaxTreeNode* condition = Op("||", {Var("x"), Var("y")});
    for (int i = 0; i < 3000; ++i)
        condition = Op("&&", {condition, Var(i % 2 ? "z" : "w")});
    for (const bool roomy : {false, true}) {
        SCOPED_TRACE(roomy ? "roomy" : "small");
        CSyntaxTreeVistor visitor;
        size_t counted = 0;
        size_t built = 0;
        bool split = false;
        bool countRanOut = false;
        const auto rewrite = [&] {
            counted = visitor.CountDistributedParts(condition, 10);
            countRanOut = visitor.StackRanOut();
            split = visitor.SplitDistributed(condition, [&built](CSyntaxTreeNode* part) {
                ++built;
                CSyntaxTreeNode::ReleaseSyntaxNode(part);
                return true;
            });
        };
        ASSERT_TRUE(small_stack::runOnThread(roomy ? 8u * 1024u * 1024u : 192u * 1024u, rewrite));
        EXPECT_EQ(countRanOut, !roomy);
        EXPECT_EQ(visitor.StackRanOut(), !roomy);
        EXPECT_EQ(split, roomy);
        EXPECT_EQ(built, roomy ? 2u : 0u);
        if (roomy) {
            EXPECT_EQ(counted, 2u);
        }
    }
    CSyntaxTreeNode::ReleaseSyntaxNode(condition);
}
