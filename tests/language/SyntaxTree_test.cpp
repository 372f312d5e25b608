/*
 * Checks how CSyntaxTreeNode adopts and detaches children and brackets, measures depth, copies
 * shallowly or deeply, compares, prints level by level and is released. Trees are built with the
 * treefixture helpers Op, Var, Const, Call and Bracket. Prefix and Values read them back as
 * strings like "+(a,b)" for the assertions to compare. Each test frees the heap nodes it builds
 * through ReleaseSyntaxNode, and the SyntaxTreeCopy fixture builds and releases its source tree
 * around each of its tests.
 */
#include <gtest/gtest.h>

#include "language/SyntaxTreeNode.h"
#include "tests/support/TreeFixture.h"

using namespace LanugageV4;
using namespace treefixture;

TEST(SyntaxTreeNode, NullTokenGivesAnEmptyUnclassifiedToken)
{
    // Given no token, the node still makes an empty one of type TOKEN_UNKNOWN, so GetToken can be
    // dereferenced without a null check.
    CSyntaxTreeNode node(nullptr, nullptr, nullptr);
    ASSERT_NE(node.GetToken(), nullptr);
    EXPECT_EQ(node.GetToken()->GetSrcValue(), "");
    EXPECT_EQ(node.GetToken()->GetTokenValue(), "");
    EXPECT_EQ(node.GetToken()->GetTokenType(), TOKEN_UNKNOWN);
    EXPECT_EQ(node.GetReturnType(), TYPE_UNKNOW);
    EXPECT_EQ(node.GetBasicData(), nullptr);
    EXPECT_FALSE(node.GetWithBracket());
}

TEST(SyntaxTreeNode, ConstructorRecordsParentWithoutAdopting)
{
    CSyntaxTreeNode parent(new CToken("@"), nullptr, nullptr);
    // Naming a parent in the constructor only sets the back-pointer; the parent's child list stays
    // empty until Add is called.
    CSyntaxTreeNode child(new CToken("a"), &parent, nullptr);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_TRUE(parent.GetChilds().empty());
}

TEST(SyntaxTreeNode, AddAndInsertRefuseNullDuplicatesAndIndicesOutsideTheList)
{
    CSyntaxTreeNode* root = Op("+", {});
    CSyntaxTreeNode* a = Var("a");
    CSyntaxTreeNode* b = Var("b");
    CSyntaxTreeNode* c = Var("c");
    EXPECT_FALSE(root->Add(nullptr));
    EXPECT_TRUE(root->Add(b));
    EXPECT_FALSE(root->Add(b));
    // Insert accepts indices from 0 to the current child count inclusive: with two children, 2
    // appends while 3 and -1 fail. A node already in the list is refused by both Add and Insert.
    EXPECT_TRUE(root->Insert(0, a));
    EXPECT_FALSE(root->Insert(1, a));
    EXPECT_FALSE(root->Insert(3, c));
    EXPECT_FALSE(root->Insert(-1, c));
    EXPECT_FALSE(root->Insert(0, nullptr));
    EXPECT_EQ(Prefix(root), "+(a,b)");
    EXPECT_TRUE(root->Insert(2, c));
    EXPECT_EQ(Prefix(root), "+(a,b,c)");
    // A node made with the parent already named is not among its children yet.
    CSyntaxTreeNode* d = new CSyntaxTreeNode(new CToken("d"), root, nullptr);
    EXPECT_TRUE(root->Add(d));
    EXPECT_FALSE(root->Insert(0, d));
    EXPECT_EQ(Prefix(root), "+(a,b,c,d)");
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}

TEST(SyntaxTreeNode, BracketsGoFrontOrBackAndKeepTheirParent)
{
    CSyntaxTreeNode* node = Var("a");
    CSyntaxTreeNode* open = Bracket("(");
    CSyntaxTreeNode* close = Bracket(")");
    CSyntaxTreeNode* outer = Bracket("[");
    // The second argument picks the end: false appends and true puts the bracket first, so "["
    // added last is still listed before "( )". A bracket already held, or null, is refused.
    EXPECT_TRUE(node->AddBracket(open, false));
    EXPECT_TRUE(node->AddBracket(close, false));
    EXPECT_FALSE(node->AddBracket(close, true));
    EXPECT_FALSE(node->AddBracket(nullptr, true));
    EXPECT_TRUE(node->AddBracket(outer, true));
    EXPECT_EQ(Values(node->GetBrackets()), "[ ( )");
    // Brackets are kept apart from the children and get no parent pointer.
    EXPECT_EQ(open->GetParent(), nullptr);
    EXPECT_TRUE(node->GetWithBracket());
    EXPECT_TRUE(node->GetChilds().empty());
    CSyntaxTreeNode::ReleaseSyntaxNode(node);
}

TEST(SyntaxTreeNode, RemoveTakesOutWithoutDeletingOrClearingTheParent)
{
    CSyntaxTreeNode* a = Var("a");
    CSyntaxTreeNode* root = Op("+", {a, Var("b")});
    CSyntaxTreeNode* stranger = Var("x");
    // Remove only unlinks: the node is not deleted and still points at root, so it must be
    // released on its own later.
    EXPECT_TRUE(root->Remove(a));
    EXPECT_FALSE(root->Remove(a));
    EXPECT_FALSE(root->Remove(stranger));
    EXPECT_FALSE(root->Remove(nullptr));
    EXPECT_EQ(a->GetParent(), root);
    EXPECT_EQ(Prefix(root), "+(b)");

    CNodeList list;
    for (CSyntaxTreeNode* node : {stranger, a, stranger})
        list.push_back(node);
    // The static overload removes only the first matching entry and leaves the later duplicate in
    // place.
    EXPECT_TRUE(CSyntaxTreeNode::Remove(list, stranger));
    EXPECT_EQ(std::vector<CSyntaxTreeNode*>(list.begin(), list.end()), (std::vector<CSyntaxTreeNode*>{a, stranger}));
    for (CSyntaxTreeNode* node : {a, stranger, root})
        CSyntaxTreeNode::ReleaseSyntaxNode(node);
}

TEST(SyntaxTreeNode, RootLevelAndLeftestLeaf)
{
    CSyntaxTreeNode* a = Var("a");
    CSyntaxTreeNode* plus = Op("+", {a, Const("1")});
    CSyntaxTreeNode* root = Op("@", {plus, Var("b")});
    // GetLevel counts the steps up to the root, so a, under + under @, is at 2. GetLeftestLeafNode
    // follows first children downward, and a leaf returns itself.
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(a->GetLevel(), 2);
    EXPECT_EQ(a->GetRoot(), root);
    EXPECT_EQ(root->GetRoot(), root);
    EXPECT_EQ(root->GetLeftestLeafNode(), a);
    EXPECT_EQ(a->GetLeftestLeafNode(), a);
    EXPECT_FALSE(root->IsAssignOperation() || root->IsLogicalOperation() || root->IsRelationalOperation());
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}

// A node of two children with one bracket, a result type and a result value.
class SyntaxTreeCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = Op("+", {Op("*", {Var("a"), Var("b")}), Const("2")});
        source->AddBracket(Bracket("("), false);
        source->SetReturnType(TYPE_INT32);
        source->SetReturnData(new CBasicData(7));
    }
    void TearDown() override { CSyntaxTreeNode::ReleaseSyntaxNode(source); }

    CSyntaxTreeNode* source = nullptr;
};

TEST_F(SyntaxTreeCopy, CloneCopiesTheNodeAloneWithItsBracketsAndValue)
{
    // Clone makes new token, bracket and data objects with the same contents, but takes neither
    // children nor parent.
    CSyntaxTreeNode* clone = source->Clone();
    EXPECT_TRUE(clone->GetChilds().empty());
    EXPECT_EQ(clone->GetParent(), nullptr);
    ASSERT_EQ(clone->GetBrackets().size(), 1u);
    EXPECT_NE(clone->GetBrackets()[0], source->GetBrackets()[0]);
    EXPECT_EQ(clone->GetBrackets()[0]->GetToken()->GetTokenValue(), "(");
    EXPECT_NE(clone->GetToken(), source->GetToken());
    EXPECT_EQ(clone->GetToken()->GetTokenType(), TOKEN_OPERATOR);
    EXPECT_EQ(clone->GetReturnType(), TYPE_INT32);
    ASSERT_NE(clone->GetBasicData(), nullptr);
    EXPECT_NE(clone->GetBasicData(), source->GetBasicData());
    EXPECT_EQ(clone->GetBasicData()->GetInt32(), 7);
    CSyntaxTreeNode::ReleaseSyntaxNode(clone);
}

TEST_F(SyntaxTreeCopy, CopyIsADeepIndependentTreeInTheSameOrder)
{
    // Copy duplicates the whole subtree and re-points every child at its copied parent; releasing
    // the copy must leave the source intact.
    CSyntaxTreeNode* copy = source->Copy();
    EXPECT_EQ(Prefix(copy), "+(*(a,b),2)");
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_NE(copy->GetChilds()[0], source->GetChilds()[0]);
    // every copied child hangs under the copy of its parent, not under the source
    CSyntaxTreeNode* product = copy->GetChilds()[0];
    EXPECT_EQ(product->GetParent(), copy);
    EXPECT_EQ(copy->GetChilds()[1]->GetParent(), copy);
    EXPECT_EQ(product->GetChilds()[0]->GetParent(), product);
    EXPECT_EQ(product->GetChilds()[1]->GetParent(), product);
    EXPECT_EQ(copy->GetBrackets().size(), 1u);
    EXPECT_TRUE(copy->IsEquals(source));
    CSyntaxTreeNode::ReleaseSyntaxNode(copy);
    EXPECT_EQ(Prefix(source), "+(*(a,b),2)");
}

TEST_F(SyntaxTreeCopy, IsEqualsComparesTokenValuesAndShapesOnly)
{
    CSyntaxTreeNode* other = Op("+", {Op("*", {Var("a"), Var("b")}), Const("2")});
    // IsEquals walks both trees comparing token values and child counts; a null argument gives
    // false.
    EXPECT_TRUE(source->IsEquals(other)); // brackets, types and values differ
    other->GetChilds()[0]->GetChilds()[1]->GetToken()->SetTokenValue("c");
    EXPECT_FALSE(source->IsEquals(other));
    EXPECT_FALSE(source->IsEquals(nullptr));
    CSyntaxTreeNode* shorter = Op("+", {Op("*", {Var("a")}), Const("2")});
    EXPECT_FALSE(source->IsEquals(shorter));
    CSyntaxTreeNode::ReleaseSyntaxNode(other);
    CSyntaxTreeNode::ReleaseSyntaxNode(shorter);
}

TEST(SyntaxTreeNode, InfoStringDumpsLevelByLevel)
{
    CSyntaxTreeNode* statement = Op("@", {Var("a"), Var("b")});
    // Each level gets one line listing its nodes left to right across the whole level. Each node
    // is written as its value followed by its parent's value in brackets, or Parent:NULL at the
    // top, with two spaces between and after entries.
    EXPECT_EQ(statement->ToInfoString(),
              "树层序0:  @(Parent:NULL)  \n"
              "树层序1:  a(@)  b(@)  \n");
    CSyntaxTreeNode::ReleaseSyntaxNode(statement);

    CSyntaxTreeNode* cond = Op(">", {Var("x"), Const("1")});
    CSyntaxTreeNode* deeper = Op("@", {cond, Op("=", {Var("y"), Call("f", {})})});
    EXPECT_EQ(deeper->ToInfoString(),
              "树层序0:  @(Parent:NULL)  \n"
              "树层序1:  >(@)  =(@)  \n"
              "树层序2:  x(>)  1(>)  y(=)  f(=)  \n");
    // A subtree names the parent of its top node.
    EXPECT_EQ(cond->ToInfoString(),
              "树层序0:  >(@)  \n"
              "树层序1:  x(>)  1(>)  \n");
    CSyntaxTreeNode::ReleaseSyntaxNode(deeper);
}

TEST(SyntaxTreeNode, ReleaseListSkipsNullEntriesAndEmptiesTheList)
{
    std::vector<CSyntaxTreeNode*> list = {Op("+", {Var("a"), Var("b")}), nullptr, Var("c")};
    // Each non-null entry is freed together with its subtree, then the vector is cleared; a lone
    // null node is ignored.
    CSyntaxTreeNode::ReleaseSyntaxNode(list);
    EXPECT_TRUE(list.empty());
    CSyntaxTreeNode::ReleaseSyntaxNode(static_cast<CSyntaxTreeNode*>(nullptr));
}

// A tree kept past the last reader of its brackets loses them at every depth and
// keeps everything else.
TEST(SyntaxTreeNode, ReleaseBracketsEmptiesEveryBracketListBelow)
{
    CSyntaxTreeNode* leaf = Var("a");
    leaf->AddBracket(Bracket("("), false);
    leaf->AddBracket(Bracket(")"), false);
    CSyntaxTreeNode* root = Op("+", {leaf, Var("b")});
    CSyntaxTreeNode* lowest = nullptr;
    // 3000 nested "*" nodes above "+(a,b)" put 3002 nodes on the leftmost path, each carrying
    // brackets, so ReleaseBrackets must reach every depth. lowest keeps the first "*" to show the
    // structure itself survives.
    for (int i = 0; i < 3000; ++i) {
        root = Op("*", {root, Var("c")});
        root->AddBracket(Bracket("("), true);
        root->AddBracket(Bracket(")"), false);
        if (!lowest)
            lowest = root;
    }
    // The null entry in the list is skipped.
    CSyntaxTreeNode::ReleaseBrackets({root, nullptr});
    int nodes = 0;
    for (CSyntaxTreeNode* node = root; node; node = node->GetChilds().empty() ? nullptr : node->GetChilds()[0]) {
        EXPECT_FALSE(node->GetWithBracket());
        EXPECT_TRUE(node->GetBrackets().empty());
        ++nodes;
    }
    EXPECT_EQ(nodes, 3002);
    EXPECT_EQ(Prefix(lowest), "*(+(a,b),c)");
    CSyntaxTreeNode::ReleaseSyntaxNode(root);
}
