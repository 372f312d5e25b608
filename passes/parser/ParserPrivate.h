#ifndef PASSES_PARSERPRIVATE_H
#define PASSES_PARSERPRIVATE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/CompileLogInfo.h"
#include "language/StackGuard.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"

namespace LanugageV4 {

class CLanguageData;
class COperator;
class COperatorData;

// A recursive-descent parser over one token row at a time, with one function per
// rule of the grammar and precedence climbing over the priorities of the operator
// table. A rule that fails returns null after logging; whatever it built is
// released on the way out.
class CParserPrivate {
public:
    explicit CParserPrivate(CLanguageData* data);
    virtual ~CParserPrivate();
    CParserPrivate(const CParserPrivate&) = delete;
    CParserPrivate& operator=(const CParserPrivate&) = delete;

    // The statement tree of one row (owned by the caller), or null. With
    // takeTokens a tree is built from the row's own tokens, whose slots are then
    // left null; a row that fails keeps every token.
    CSyntaxTreeNode* ParseRow(std::vector<CToken*>& row, bool takeTokens);
    // One root per row, null for a row that failed; false for no rows at all.
    bool ParseRows(std::vector<std::vector<CToken*>>& rows, std::vector<CSyntaxTreeNode*>& trees, bool takeTokens);

    int index = 0;
    int count = 0;
    std::vector<CToken*> tokens;
    CLanguageData* data;

private:
    const COperatorData* operators;
    // Depth of every inner node built for the current row; leaves are not listed.
    std::unordered_map<const CSyntaxTreeNode*, int> depths;
    int level = 0;               // expressions being parsed inside one another
    bool nestingReached = false; // the current row is nested too deep, and said so
    CStackGuard stack; // the stack of the thread parsing the current row
    // Nodes point at the row's own tokens rather than at copies of them.
    bool borrowing = false;
    // Tokens the parser made itself for the current row (a sign merged into its number).
    std::vector<const CToken*> madeTokens;

    // Releases a subtree; while the row still owns the tokens it borrowed, they are
    // handed back first.
    struct NodeRelease {
        const CParserPrivate* parser = nullptr;
        void operator()(CSyntaxTreeNode* node) const;
    };
    using Node = std::unique_ptr<CSyntaxTreeNode, NodeRelease>;

    Node MakeNode(CToken* token);
    Node Leaf(CToken* token);
    Node Join(CToken* op, Node left, Node right);
    void GiveTreeTheTokens(CSyntaxTreeNode* root, std::vector<CToken*>& row);
    // Room reused by every row that gives its tokens to its tree.
    std::vector<CSyntaxTreeNode*> treeNodes;
    std::vector<const CToken*> heldTokens;

    Node Statement();
    Node Condition(bool& withPart);
    Node Result(bool allowFalse);
    bool EndMark();
    Node Actions();
    Node Expression();
    Node Climb(int minPriority, Node left);
    Node Primary();
    Node Constant();
    Node NameOrCall();
    Node Bracketed();

    CToken* Next();
    CToken* Peek() const;
    CToken* CurrentOrLast() const;
    bool PeekIs(const std::string& symbol) const;
    const COperator* PeekBinary() const;
    int Depth(const CSyntaxTreeNode* node) const;
    bool TooDeep(CSyntaxTreeNode* node);

    void NestingTooDeep(const CToken* token);
    void StackTooSmall(const CToken* token);
    void SyntaxError(const CToken* token, CompileModule module = MODULE_PARSER);
    void NoteMissing(const std::string& what);
};

} // namespace LanugageV4

#endif
