#ifndef QXCOMPILER_MODEL_SYNTAXTREENODE_H
#define QXCOMPILER_MODEL_SYNTAXTREENODE_H

#include <string>
#include <vector>

#include "qxcompiler/text/CommonMethod.h"

namespace QuixaLanugage {

class CToken;
class CBasicData;

// The side of the statement's "@" on which a node lies.
enum CutType : int { CUT_UNSET = -1, CUT_CONDITION = 0, CUT_RESULT = 1 };

// One node of a statement part's tree: an operator with its operands, a call with
// its arguments, or a leaf. Parentheses live on as bracket nodes, opening ones
// first, which have no parent and no children. A node owns its token, its value,
// its children and its bracket nodes; a tree is released through its root.
class CSyntaxTreeNode {
public:
    // A null token is replaced by a new empty one. The node does not add itself to
    // the parent's children.
    CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* value);
    CSyntaxTreeNode(const CSyntaxTreeNode&) = delete;
    CSyntaxTreeNode& operator=(const CSyntaxTreeNode&) = delete;
    ~CSyntaxTreeNode();

    static void ReleaseSyntaxNode(std::vector<CSyntaxTreeNode*>& nodes);
    static void ReleaseSyntaxNode(CSyntaxTreeNode* node);

    std::vector<CSyntaxTreeNode*>& GetChilds();
    std::vector<CSyntaxTreeNode*>& GetBrackets();
    CSyntaxTreeNode* GetParent() const;
    CToken* GetToken() const;
    DataType GetReturnType() const;
    CutType GetCutType() const;
    CBasicData* GetBasicData() const;
    bool GetWithBracket() const;

    void SetParent(CSyntaxTreeNode* parent);
    void SetCutType(CutType cutType);
    void SetReturnType(DataType type);
    // The node takes the value over; it is meant for nodes that hold none.
    void SetReturnData(CBasicData* value);

    // Each refuses null and a node already held; Remove neither deletes the child
    // nor clears its parent.
    bool Add(CSyntaxTreeNode* child);
    bool Insert(int index, CSyntaxTreeNode* child);
    bool Remove(CSyntaxTreeNode* child);
    bool AddBracket(CSyntaxTreeNode* bracket, bool front);

    int GetLevel() const;
    CSyntaxTreeNode* GetRoot();
    CSyntaxTreeNode* GetLeftestLeafNode();
    bool IsLogicalOperation() const;
    bool IsRelationalOperation() const;
    bool IsAssignOperation() const;

    // This node alone, without parent and children, with copies of its brackets.
    CSyntaxTreeNode* Clone() const;
    // A new tree equal to this subtree.
    CSyntaxTreeNode* Copy() const;
    // Equal token values and child counts node for node, breadth-first.
    bool IsEquals(CSyntaxTreeNode* other) const;
    // "树层序<i>:  value(parent value)  ..." one line per level.
    std::string ToInfoString();

private:
    CSyntaxTreeNode* parent;
    std::vector<CSyntaxTreeNode*> childs;
    std::vector<CSyntaxTreeNode*> brackets;
    CToken* token;
    DataType returnType;
    CBasicData* value;
    CutType cutType;
};

} // namespace QuixaLanugage

#endif
