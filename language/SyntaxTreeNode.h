#ifndef LANGUAGE_SYNTAXTREENODE_H
#define LANGUAGE_SYNTAXTREENODE_H

#include <cstddef>
#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/NodeList.h"
#include "language/Token.h"

namespace LanugageV4 {

// One node of a statement tree. A node owns its token, its result value, its
// children and its bracket nodes, so releasing a root releases the statement. A
// compile keeps every node of every statement until it has packed them all, so a
// node is a record of its own fields, 56 bytes, and the brackets that most nodes
// lack are held apart.
class CSyntaxTreeNode {
public:
    CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* value);
    ~CSyntaxTreeNode();

    CSyntaxTreeNode(const CSyntaxTreeNode&) = delete;
    CSyntaxTreeNode& operator=(const CSyntaxTreeNode&) = delete;
    // From a pool of their own: a compile makes them by the hundred thousand.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    bool Add(CSyntaxTreeNode* child);
    bool Insert(int index, CSyntaxTreeNode* child);
    bool AddBracket(CSyntaxTreeNode* bracket, bool atFront);
    bool Remove(CSyntaxTreeNode* child);
    static bool Remove(CNodeList& list, CSyntaxTreeNode* node);

    CNodeList& GetChilds();
    // Brackets are added with AddBracket only.
    const CNodeList& GetBrackets();
    bool GetWithBracket();

    CToken* GetToken();
    // Hands the token to the caller, who then owns it; the node is left without one
    // and is fit only to be released.
    CToken* TakeToken();
    CSyntaxTreeNode* GetParent();
    void SetParent(CSyntaxTreeNode* parent);
    DataType GetReturnType();
    void SetReturnType(DataType type);
    CBasicData* GetBasicData();
    void SetReturnData(CBasicData* value);

    CSyntaxTreeNode* GetRoot();
    int GetLevel();
    CSyntaxTreeNode* GetLeftestLeafNode();

    CSyntaxTreeNode* Clone();
    CSyntaxTreeNode* Copy();
    bool IsEquals(CSyntaxTreeNode* other);

    bool IsAssignOperation();
    bool IsLogicalOperation();
    bool IsRelationalOperation();

    std::string ToInfoString();

    static void ReleaseSyntaxNode(std::vector<CSyntaxTreeNode*>& list);
    static void ReleaseSyntaxNode(CSyntaxTreeNode* node);
    // Releases the bracket nodes of every node of the trees, for a caller that keeps
    // them past the last reader of their brackets.
    static void ReleaseBrackets(const std::vector<CSyntaxTreeNode*>& roots);

private:
    void ReleaseBelow();
    bool IsLeaf() const { return childs.empty() && !brackets; }

    CSyntaxTreeNode* parent;
    CNodeList childs;
    CNodeList* brackets = nullptr; // owned; null while there are none
    CToken* token;
    CBasicData* returnData;
    DataType returnType = TYPE_UNKNOW;
};

} // namespace LanugageV4

#endif
