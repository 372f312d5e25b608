#include <gtest/gtest.h>

#include <vector>

#include "language/NodeList.h"
#include "language/SyntaxTreeNode.h"

using namespace LanugageV4;

namespace {

// Distinct addresses to list; the list never reads through them.
CSyntaxTreeNode* Fake(std::size_t n)
{
    static char places[64];
    return reinterpret_cast<CSyntaxTreeNode*>(places + n);
}

std::vector<CSyntaxTreeNode*> Items(const CNodeList& list)
{
    return {list.begin(), list.end()};
}

} // namespace

// A list grows from its pooled room for two to the heap's and keeps its order
// through inserts and erases at either end and in the middle.
TEST(NodeList, KeepsItsOrderAsItGrowsPastItsFirstRoom)
{
    CNodeList list;
    EXPECT_TRUE(list.empty());
    list.push_back(Fake(1));
    list.insert(list.begin(), Fake(0));
    EXPECT_EQ(list.capacity(), 2u);
    list.push_back(Fake(3));
    list.insert(list.begin() + 2, Fake(2));
    for (std::size_t i = 4; i < 40; ++i)
        list.push_back(Fake(i));
    ASSERT_EQ(list.size(), 40u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], Fake(i));

    list.erase(list.begin());
    list.erase(list.begin() + 1);
    list.pop_back();
    EXPECT_EQ(list.front(), Fake(1));
    EXPECT_EQ(list[1], Fake(3));
    EXPECT_EQ(list.back(), Fake(38));
    EXPECT_EQ(Items(list).size(), 37u);
    EXPECT_EQ(*list.rbegin(), Fake(38));

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
    list.push_back(Fake(5));
    EXPECT_EQ(Items(list), std::vector<CSyntaxTreeNode*>{Fake(5)});
}

// A list grows by a factor, so that a call of n arguments costs time in n: 10,000
// pushes grow it 14 times by doubling, and by any factor of 1.5 or more at most 24.
TEST(NodeList, GrowsByAFactor)
{
    CNodeList list;
    std::size_t growths = 0;
    for (std::size_t i = 0; i < 10000; ++i) {
        const std::size_t room = list.capacity();
        list.push_back(Fake(i % 64));
        growths += list.capacity() != room;
    }
    EXPECT_LE(growths, 24u);
}

// A compile keeps a node, and a list in it, for every part of every statement.
TEST(NodeList, ANodeAndItsListStaySmall)
{
    EXPECT_LE(sizeof(CNodeList), 16u);
    EXPECT_LE(sizeof(CSyntaxTreeNode), 56u);
}
