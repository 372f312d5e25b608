#ifndef LANGUAGE_SYNTAXTREEVISTOR_H
#define LANGUAGE_SYNTAXTREEVISTOR_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "language/SyntaxTreeNode.h"

namespace LanugageV4 {

class COperatorData;

// Walks, prints and rewrites statement trees. It consults the shared operator
// table for priorities.
class CSyntaxTreeVistor {
public:
    CSyntaxTreeVistor();
    ~CSyntaxTreeVistor();

    CSyntaxTreeVistor(const CSyntaxTreeVistor&) = delete;
    CSyntaxTreeVistor& operator=(const CSyntaxTreeVistor&) = delete;

    void PreOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out);
    void PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out);
    void InOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out);
    void InOrder(CSyntaxTreeNode* node, int* low, int* high);
    void InOrderStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text);
    void InOrderIDStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text);
    void LevelOrder(CSyntaxTreeNode* node, std::vector<std::vector<CSyntaxTreeNode*>>& levels);
    std::vector<CSyntaxTreeNode*> GetAllNodes(CSyntaxTreeNode* node);

    std::vector<CSyntaxTreeNode*> Split(CSyntaxTreeNode* node);
    std::vector<CSyntaxTreeNode*> SplitNode(CSyntaxTreeNode* node, std::string_view op);
    // Whether Split cuts a condition below this node: a condition topped by anything
    // else is one part.
    bool SplitsBelow(CSyntaxTreeNode* node);
    void DownHighLevelOperator(CSyntaxTreeNode* root, const std::string& op1, const std::string& op2);
    // The parts that Split gives for a statement root over a copy of the condition once
    // DownHighLevelOperator(root, "||", "&&") has run, handed to each in Split's order.
    // The rewrite can multiply the condition, so each part is built only when its turn
    // comes, and belongs to each; false from each ends the walk and is returned.
    bool SplitDistributed(CSyntaxTreeNode* condition, const std::function<bool(CSyntaxTreeNode*)>& each);
    // How many parts the rewrite makes of the condition where Split cuts it, counted on
    // the condition as it stands; any count above cap is given as cap + 1. It is the
    // count of SplitDistributed for a condition of two variables or more; one of a
    // single variable stays one part, as large as all of them together.
    std::size_t CountDistributedParts(CSyntaxTreeNode* condition, std::size_t cap);
    // Whether the last of the three rewrites above gave up because the thread's stack
    // ran low: its parts and count are then no answer, and the caller fails.
    bool StackRanOut() const { return stackRanOut; }

private:
    int GetIndex(const CNodeList& list, CSyntaxTreeNode* node);

    void WriteInOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text, bool withIds);
    template <typename Enter, typename Before, typename Leave>
    void DepthFirst(CSyntaxTreeNode* root, Enter enter, Before before, Leave leave);
    template <typename Walk>
    static void Descend(CSyntaxTreeNode* node, Walk& walk, std::size_t depth);
    template <typename Walk>
    [[gnu::cold]] static void DescendByPath(CSyntaxTreeNode* root, Walk& walk);
    bool NamesTwoVariables(CSyntaxTreeNode* node);

    // A node on the way down a walk, its children, and the next of them to take.
    struct PathStep {
        CSyntaxTreeNode* node;
        CSyntaxTreeNode* const* childs;
        std::size_t next;
        std::size_t count;
    };

    const COperatorData* operators;
    bool stackRanOut = false;
    std::vector<PathStep> path;
};

} // namespace LanugageV4

#endif
