#ifndef LANGUAGE_SYNTAXTREEVISTOR_H
#define LANGUAGE_SYNTAXTREEVISTOR_H

#include <string>
#include <vector>

#include "SyntaxTreeNode.h"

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
    std::vector<CSyntaxTreeNode*> SplitNode(CSyntaxTreeNode* node, const std::string& op);
    void DownHighLevelOperator(CSyntaxTreeNode* root, const std::string& op1, const std::string& op2);

private:
    int GetIndex(const std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node);
    void Remove(std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node);

    void AppendPostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out);
    void WriteInOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text, bool withIds);
    bool NamesTwoVariables(CSyntaxTreeNode* node);
    CSyntaxTreeNode* FindRewrite(CSyntaxTreeNode* root, const std::string& op1, const std::string& op2,
                                 signed char op2Priority);
    CSyntaxTreeNode* Distribute(CSyntaxTreeNode* n);

    const COperatorData* operators;
};

} // namespace LanugageV4

#endif
