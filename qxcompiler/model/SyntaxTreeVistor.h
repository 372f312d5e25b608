#ifndef QXCOMPILER_MODEL_SYNTAXTREEVISTOR_H
#define QXCOMPILER_MODEL_SYNTAXTREEVISTOR_H

#include <string>
#include <vector>

namespace QuixaLanugage {

class CSyntaxTreeNode;

// Walks of a statement tree. Each appends to the list or text it is given; bracket
// nodes are never listed. The walks keep their own work list, so a tree as deep as
// its statement is long cannot exhaust the stack.
class CSyntaxTreeVistor {
public:
    // The node, then each child's subtree.
    void PreOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes);
    // Each child's subtree, then the node.
    void PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes);
    // The first child's subtree, the node, then the other children's subtrees.
    void InOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes);
    // One list per depth, each left to right.
    void LevelOrder(CSyntaxTreeNode* node, std::vector<std::vector<CSyntaxTreeNode*>>& levels);
    // Breadth-first.
    std::vector<CSyntaxTreeNode*> GetAllNodes(CSyntaxTreeNode* node);

    // The statement text rebuilt from the tokens' rule-language texts: an inner
    // node is an operator between its first two children, one pair of brackets
    // stands for any number of them, and a node with one child is written as a
    // call, its name followed by the argument in brackets.
    void InOrderStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes, std::string& text);
    // The same from the token values, with half of a node's bracket nodes opening
    // before it and the rest closing after it.
    void InOrderTokenStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes, std::string& text);

    int GetIndex(const std::vector<CSyntaxTreeNode*>& nodes, CSyntaxTreeNode* node);
    // Takes the first occurrence out of the list without deleting it.
    void Remove(std::vector<CSyntaxTreeNode*>& nodes, CSyntaxTreeNode* node);
};

} // namespace QuixaLanugage

#endif
