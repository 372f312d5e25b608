/*
 * Builds small syntax trees by hand and checks CSyntaxTreeNode linking, cloning, copying and
 * comparison, the CSyntaxTreeVistor walks and text rebuilding, and the release of whole trees.
 * Node makes a leaf whose token carries a value and a rule-language value. Join hangs children and
 * bracket pairs on a node, and Values turns a node list into token values for comparison. Each
 * root sits in a unique_ptr, so the tree is deleted when the test ends, while ReleaseSyntaxNode is
 * exercised on raw trees.
 */
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using QuixaLanugage::CBasicData;
using QuixaLanugage::CSyntaxTreeNode;
using QuixaLanugage::CSyntaxTreeVistor;
using QuixaLanugage::CToken;

namespace {

using Nodes = std::vector<CSyntaxTreeNode*>;
using Tree = std::unique_ptr<CSyntaxTreeNode>;

// A node whose token value and rule-language text are given; the text defaults to the value.
CSyntaxTreeNode* Node(const std::string& value, const std::string& basic = "")
{
    CToken* token = new CToken(value);
    // An empty rule-language text falls back to the token value, so most nodes read the same in
    // both walks.
    token->SetBasicValue(basic.empty() ? value : basic);
    return new CSyntaxTreeNode(token, nullptr, nullptr);
}

// Adds the children first, then one opening and one closing bracket for each requested pair.
CSyntaxTreeNode* Join(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*> childs, int bracketPairs = 0)
{
    for (CSyntaxTreeNode* child : childs)
        node->Add(child);
    for (int i = 0; i < bracketPairs; ++i) {
        node->AddBracket(Node("("), true);
        node->AddBracket(Node(")"), false);
    }
    return node;
}

std::vector<std::string> Values(const Nodes& nodes)
{
    std::vector<std::string> values;
    for (const CSyntaxTreeNode* node : nodes)
        values.push_back(node->GetToken()->GetTokenValue());
    return values;
}

using Values_ = std::vector<std::string>;

TEST(QxSyntaxTreeTests, NodesLinkAndRefuseDuplicates)
{
    Tree root(Node("r"));
    EXPECT_EQ(root->GetToken() != nullptr, true);
    // A node built without a token still hands out one, with an empty value and position -1. Its
    // cut type and return type start unset.
    Tree empty(new CSyntaxTreeNode(nullptr, nullptr, nullptr));
    EXPECT_EQ(empty->GetToken()->GetTokenValue(), "");
    EXPECT_EQ(empty->GetToken()->GetPos(), -1);
    EXPECT_EQ(empty->GetCutType(), QuixaLanugage::CUT_UNSET);
    EXPECT_EQ(empty->GetReturnType(), QuixaLanugage::TYPE_UNKNOW);

    CSyntaxTreeNode* a = Node("a");
    CSyntaxTreeNode* c = Node("c");
    // Add refuses a node already among the children and a null node. Insert at 3 fails with two
    // children, while Insert at 1 places b between a and c.
    EXPECT_TRUE(root->Add(a));
    EXPECT_FALSE(root->Add(a));
    EXPECT_FALSE(root->Add(nullptr));
    EXPECT_TRUE(root->Add(c));
    CSyntaxTreeNode* b = Node("b");
    EXPECT_FALSE(root->Insert(3, b));
    EXPECT_TRUE(root->Insert(1, b));
    EXPECT_EQ(Values(root->GetChilds()), (Values_{"a", "b", "c"}));
    EXPECT_EQ(b->GetParent(), root.get());

    EXPECT_TRUE(root->Remove(b));
    EXPECT_FALSE(root->Remove(b));
    EXPECT_EQ(b->GetParent(), root.get()) << "Remove keeps the parent pointer";
    EXPECT_TRUE(root->Add(b)) << "a removed node can come back";
    EXPECT_EQ(Values(root->GetChilds()), (Values_{"a", "c", "b"}));

    // The closing bracket is added first, yet the brackets come back opening first. A repeated
    // bracket is refused, and brackets get no parent.
    CSyntaxTreeNode* close = Node(")");
    CSyntaxTreeNode* open = Node("(");
    EXPECT_TRUE(root->AddBracket(close, false));
    EXPECT_TRUE(root->AddBracket(open, true));
    EXPECT_FALSE(root->AddBracket(open, true));
    EXPECT_EQ(Values(root->GetBrackets()), (Values_{"(", ")"}));
    EXPECT_TRUE(root->GetWithBracket());
    EXPECT_EQ(open->GetParent(), nullptr);

    // Levels count edges from the root, so g under a under r is at level 2. The leftmost leaf
    // follows first children down from r to g.
    CSyntaxTreeNode* grandchild = Node("g");
    a->Add(grandchild);
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(grandchild->GetLevel(), 2);
    EXPECT_EQ(grandchild->GetRoot(), root.get());
    EXPECT_EQ(root->GetRoot(), root.get());
    EXPECT_EQ(root->GetLeftestLeafNode(), grandchild);
    EXPECT_FALSE(root->IsLogicalOperation() || root->IsRelationalOperation() || root->IsAssignOperation());
}

TEST(QxSyntaxTreeTests, CloneCopyAndCompare)
{
    // Builds == over a and +(1,2), wrapped in one bracket pair, with a cut type and a return value
    // of 4.
    Tree tree(Join(Node("=="), {Node("a"), Join(Node("+"), {Node("1"), Node("2")})}, 1));
    tree->SetCutType(QuixaLanugage::CUT_RESULT);
    tree->SetReturnData(new CBasicData(4));

    // Clone copies the node alone: its brackets, its cut type and a separate copy of its return
    // data, but no children.
    Tree clone(tree->Clone());
    EXPECT_TRUE(clone->GetChilds().empty());
    EXPECT_EQ(Values(clone->GetBrackets()), (Values_{"(", ")"}));
    EXPECT_EQ(clone->GetCutType(), QuixaLanugage::CUT_RESULT);
    ASSERT_NE(clone->GetBasicData(), tree->GetBasicData());
    EXPECT_EQ(clone->GetBasicData()->ToString(), "4");

    // Copy takes the whole subtree. The copy's root has no parent, and its children point at the
    // copy rather than at the source.
    Tree copy(tree->Copy());
    EXPECT_TRUE(copy->IsEquals(tree.get()));
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetChilds()[1]->GetParent(), copy.get());
    EXPECT_EQ(copy->ToInfoString(), tree->ToInfoString());

    tree.reset();
    EXPECT_EQ(copy->GetChilds()[1]->GetChilds()[0]->GetToken()->GetTokenValue(), "1") << "copies outlive the source";

    // Same shape and token values, but other rule-language values and no brackets. Setting the
    // leaf 2 to 3 then breaks equality.
    Tree other(Join(Node("==", "等于"), {Node("a", "x"), Join(Node("+"), {Node("1"), Node("2")})}));
    EXPECT_TRUE(copy->IsEquals(other.get())) << "basic values and brackets are not compared";
    other->GetChilds()[1]->GetChilds()[1]->GetToken()->SetTokenValue("3");
    EXPECT_FALSE(copy->IsEquals(other.get()));
    EXPECT_TRUE(copy->IsEquals(copy.get()));
    EXPECT_FALSE(copy->IsEquals(nullptr));
}

TEST(QxSyntaxTreeTests, TraversalsListNodesInTheirOrder)
{
    // r(a(c, d), b)
    Tree tree(Join(Node("r"), {Join(Node("a"), {Node("c"), Node("d")}), Node("b")}));
    // For a node with several children, in-order lists the first child's subtree, then the node,
    // then the remaining children, which gives c a d r b. GetAllNodes lists the nodes level by
    // level.
    CSyntaxTreeVistor visitor;
    Nodes pre, post, in;
    visitor.PreOrder(tree.get(), pre);
    visitor.PostOrder(tree.get(), post);
    visitor.InOrder(tree.get(), in);
    EXPECT_EQ(Values(pre), (Values_{"r", "a", "c", "d", "b"}));
    EXPECT_EQ(Values(post), (Values_{"c", "d", "a", "b", "r"}));
    EXPECT_EQ(Values(in), (Values_{"c", "a", "d", "r", "b"}));
    EXPECT_EQ(Values(visitor.GetAllNodes(tree.get())), (Values_{"r", "a", "b", "c", "d"}));

    // LevelOrder appends one list per depth, so this tree gives three lists and the deepest holds
    // c and d.
    std::vector<Nodes> levels;
    visitor.LevelOrder(tree.get(), levels);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(Values(levels[2]), (Values_{"c", "d"}));

    // A null root adds nothing and leaves an existing level list as it was.
    Nodes none;
    visitor.PreOrder(nullptr, none);
    visitor.PostOrder(nullptr, none);
    visitor.InOrder(nullptr, none);
    visitor.LevelOrder(nullptr, levels);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(levels.size(), 3u);

    // GetIndex gives -1 for a node not in the list, and Remove erases the given node from the
    // list.
    EXPECT_EQ(visitor.GetIndex(pre, pre[2]), 2);
    EXPECT_EQ(visitor.GetIndex(pre, nullptr), -1);
    visitor.Remove(pre, pre[0]);
    EXPECT_EQ(Values(pre), (Values_{"a", "c", "d", "b"}));

    // Each line names one level and lists each node's value followed by its parent's value in
    // brackets, with the root showing Parent:NULL.
    EXPECT_EQ(tree->ToInfoString(), "树层序0:  r(Parent:NULL)  \n树层序1:  a(r)  b(r)  \n树层序2:  c(a)  d(a)  \n");
    Tree single(Node("x"));
    EXPECT_EQ(single->ToInfoString(), "树层序0:  x(Parent:NULL)  \n");
    // A phrase is shown as a record shows the user's text.
    Tree escaped(Join(Node("\x1b[2J"), {Node("a\nb")}));
    // Control bytes in a value are written as \x followed by two upper-case hex digits, so the
    // newline becomes \x0A. The same escaping applies where the value appears as a child's parent.
    EXPECT_EQ(escaped->ToInfoString(), "树层序0:  \\x1B[2J(Parent:NULL)  \n树层序1:  a\\x0Ab(\\x1B[2J)  \n");
}

TEST(QxSyntaxTreeTests, RebuildsStatementTexts)
{
    CSyntaxTreeVistor visitor;
    // Seeds the text with » to show that InOrderStr appends to what it is given. It writes
    // rule-language values and lists the visited nodes in in-order.
    const auto basicText = [&](CSyntaxTreeNode* node, Values_* listed = nullptr) {
        Nodes nodes;
        std::string text = "»";
        visitor.InOrderStr(node, nodes, text);
        if (listed)
            *listed = Values(nodes);
        return text;
    };
    // Writes token values instead, starting from an empty string.
    const auto tokenText = [&](CSyntaxTreeNode* node) {
        Nodes nodes;
        std::string text;
        visitor.InOrderTokenStr(node, nodes, text);
        return text;
    };

    // A binary node with a bracket pair writes its left child, its own text and its right child
    // inside the pair: (a==1) in the rule-language walk, (a等于1) in the token walk.
    Tree compare(Join(Node("等于", "=="), {Node("a"), Node("1")}, 1));
    Values_ listed;
    EXPECT_EQ(basicText(compare.get(), &listed), "»(a==1)");
    EXPECT_EQ(listed, (Values_{"a", "等于", "1"}));
    EXPECT_EQ(tokenText(compare.get()), "(a等于1)");

    // Nested brackets around one operand: one pair from the rule-language walk,
    // every pair from the token walk.
    Tree nested(Join(Node("或", "||"), {Join(Node("a"), {}, 2), Node("b")}));
    EXPECT_EQ(basicText(nested.get()), "»(a)||b");
    EXPECT_EQ(tokenText(nested.get()), "((a))或b");

    // A call with one argument is its name and the argument in brackets.
    Tree call(Join(Node("开灯", "open"), {Join(Node("加", "+"), {Node("x"), Node("1")})}, 1));
    EXPECT_EQ(basicText(call.get(), &listed), "»open(x+1)");
    EXPECT_EQ(listed, (Values_{"开灯", "x", "加", "1"}));
    EXPECT_EQ(tokenText(call.get()), "开灯(x加1)");
    // With two pairs on f, one pair holds the argument and the other wraps the whole call: (f(y)).
    Tree wrapped(Join(Node("f"), {Node("y")}, 2));
    EXPECT_EQ(tokenText(wrapped.get()), "(f(y))");
    // A one-child node with no brackets of its own still gets brackets around its argument in the
    // rule-language walk: !(z).
    Tree bare(Join(Node("not", "!"), {Node("z")}));
    EXPECT_EQ(basicText(bare.get()), "»!(z)");

    // Children after the second are not written.
    Tree wide(Join(Node(","), {Node("p"), Node("q"), Node("s")}));
    EXPECT_EQ(tokenText(wide.get()), "p,q");
}

TEST(QxSyntaxTreeTests, DeepTreesAreWalkedAndFreedWithoutRecursion)
{
    // Each level holds a chained n and a leaf m, so the tree has 2*depth+1 nodes and lies 200000
    // edges deep. A walk that recursed once per level would need that many stack frames.
    const int depth = 200000;
    CSyntaxTreeNode* root = Node("n");
    CSyntaxTreeNode* tip = root;
    for (int i = 0; i < depth; ++i) {
        CSyntaxTreeNode* next = Node("n");
        tip->Add(next);
        tip->Add(Node("m"));
        tip = next;
    }
    Tree tree(root);
    CSyntaxTreeVistor visitor;
    Nodes nodes;
    std::string text;
    visitor.InOrderTokenStr(tree.get(), nodes, text);
    EXPECT_EQ(nodes.size(), static_cast<size_t>(2 * depth + 1));
    nodes.clear();
    visitor.PostOrder(tree.get(), nodes);
    EXPECT_EQ(nodes.back(), root);
    // Copy, IsEquals and GetLevel have to cope with this depth too, and the unique_ptr deletes the
    // whole chain at the end.
    Tree copy(tree->Copy());
    EXPECT_TRUE(copy->IsEquals(tree.get()));
    EXPECT_EQ(tip->GetLevel(), depth);
}

TEST(QxSyntaxTreeTests, ReleaseTakesWholeTrees)
{
    // Releasing a list frees each tree, skips the null entry and empties the list. The single-node
    // form accepts both null and a whole tree.
    std::vector<CSyntaxTreeNode*> trees{Join(Node("a"), {Node("b")}, 1), nullptr, Node("c")};
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    EXPECT_TRUE(trees.empty());
    CSyntaxTreeNode::ReleaseSyntaxNode(static_cast<CSyntaxTreeNode*>(nullptr));
    CSyntaxTreeNode::ReleaseSyntaxNode(Join(Node("d"), {Node("e")}));
}

} // namespace
