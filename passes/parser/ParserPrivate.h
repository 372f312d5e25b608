#ifndef PASSES_PARSERPRIVATE_H
#define PASSES_PARSERPRIVATE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CompileLogInfo.h"
#include "SyntaxTreeNode.h"
#include "Token.h"

namespace LanugageV4 {

class CLanguageData;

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

    // The statement tree of one row (owned by the caller), or null.
    CSyntaxTreeNode* ParseRow(const std::vector<CToken*>& row);

    int index = 0;
    int count = 0;
    std::vector<CToken*> tokens;
    CLanguageData* data;

private:
    // Depth of every inner node built for the current row; leaves are not listed.
    std::unordered_map<const CSyntaxTreeNode*, int> depths;
    // Per token of the row: its priority as a binary operator, NotBinary when it
    // is none, Unknown until asked. Climbing asks for the same token several times.
    std::vector<int> binaryPriorities;
    int level = 0; // expressions being parsed inside one another

    using Node = std::unique_ptr<CSyntaxTreeNode>;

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
    int PeekBinaryPriority();
    bool PeekIsBinary();
    int Depth(const CSyntaxTreeNode* node) const;
    bool TooDeep(CSyntaxTreeNode* node);

    void SyntaxError(const CToken* token, CompileModule module = MODULE_PARSER);
    void Fail(const std::string& message);
};

} // namespace LanugageV4

#endif
