#ifndef PASSES_PARSERPRIVATE_H
#define PASSES_PARSERPRIVATE_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/CompileLogInfo.h"
#include "language/StackGuard.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/lexer/TokenCutter.h"

namespace LanugageV4 {

class CLanguageData;
class COperator;
class COperatorData;

// A recursive-descent parser over one statement at a time, with one function per
// rule of the grammar and precedence climbing over the priorities of the operator
// table. It reads the statement's tokens one by one as its rules ask for them,
// from a row the caller cut or from the lexer, as Lua's parser calls luaX_next: a
// statement it refuses is read no further. A rule that fails returns null after
// logging; whatever it built is released on the way out.
class CParserPrivate {
public:
    explicit CParserPrivate(CLanguageData* data);
    virtual ~CParserPrivate();
    CParserPrivate(const CParserPrivate&) = delete;
    CParserPrivate& operator=(const CParserPrivate&) = delete;

    // The tree of a row the caller cut, built from copies of its tokens, or null.
    CSyntaxTreeNode* ParseRow(const std::vector<CToken*>& row);
    // The tree of a statement the lexer cuts as it is read, or null. The tree holds
    // the very tokens it was built from; the parser drops the rest.
    CSyntaxTreeNode* ParseStatement(std::string_view text, int rowNo);

    // The tokens of the current statement read so far, and the next to take.
    int index = 0;
    int count = 0;
    std::vector<CToken*> tokens;
    CLanguageData* data;

private:
    const COperatorData* operators;

    // Where the current statement's tokens come from.
    const std::vector<CToken*>* row = nullptr;
    size_t rowNext = 0;
    std::optional<CTokenCutter> cutter;
    bool readToEnd = false;
    // The parser owns what it cut: its nodes hold those tokens themselves, and hand
    // them back when a failed rule releases them, until the statement is done.
    bool owning = false;
    // Of those, the tokens no node holds (end marks, commas, a sign and its number),
    // and the tokens the parser made (a sign merged into its number).
    std::vector<CToken*> dropped;
    std::vector<CToken*> made;

    // Depth of the inner nodes built once the statement had more tokens than the
    // deepest allowed tree; leaves are not listed.
    std::unordered_map<const CSyntaxTreeNode*, int> depths;
    int level = 0;               // expressions being parsed inside one another
    bool nestingReached = false; // the current statement is nested too deep, and said so
    CStackGuard stack;           // the stack of the thread parsing the current statement

    // Releases a subtree under construction; while the parser owns the tokens its
    // nodes hold, they are handed back first.
    struct NodeRelease {
        const CParserPrivate* parser = nullptr;
        void operator()(CSyntaxTreeNode* node) const;
    };
    using Node = std::unique_ptr<CSyntaxTreeNode, NodeRelease>;

    CSyntaxTreeNode* Parse();
    void FinishStatement(CSyntaxTreeNode* tree);
    CToken* ReadFromSource();

    Node MakeNode(CToken* token);
    Node Leaf(CToken* token);
    Node Join(CToken* op, Node left, Node right);
    static void AddChild(CSyntaxTreeNode& parent, Node& child);
    static void AddBracket(CSyntaxTreeNode& parent, Node& bracket, bool atFront);
    void Drop(CToken* token);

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
    CToken* Peek();
    CToken* CurrentOrLast();
    bool PeekIs(std::string_view symbol);
    const COperator* PeekBinary();
    int Depth(const CSyntaxTreeNode* node) const;
    bool TooDeep(CSyntaxTreeNode* node);

    void NestingTooDeep(const CToken* token);
    void StackTooSmall(const CToken* token);
    void SyntaxError(const CToken* token, CompileModule module = MODULE_PARSER);
    void NoteMissing(const std::string& what);
};

} // namespace LanugageV4

#endif
