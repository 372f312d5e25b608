#ifndef QXCOMPILER_PASSES_QXPARSERPRIVATE_H
#define QXCOMPILER_PASSES_QXPARSERPRIVATE_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/StackGuard.h"

namespace QuixaLanugage {

class CSyntaxTreeNode;
class CToken;
class GlossaryDefineData;
class QXLanguageData;

// A recursive-descent parser over one statement's tokens, one function per rule
// of the grammar, with precedence climbing over the levels of the glossary's
// operator words. Every node holds a copy of its token. A rule that fails returns
// null after logging, and whatever it built is released on the way out.
class QxParserPrivate {
public:
    explicit QxParserPrivate(QXLanguageData* data);
    QxParserPrivate(const QxParserPrivate&) = delete;
    QxParserPrivate& operator=(const QxParserPrivate&) = delete;
    virtual ~QxParserPrivate();

    CSyntaxTreeNode* Analyze(std::vector<CToken*>& tokens);

    int index = 0;
    int count = 0;
    std::vector<CToken*> tokens;
    QXLanguageData* data;
    // Whether the statement is a token list's, whose records name places in its parts.
    bool namesParts = false;

private:
    using Node = std::unique_ptr<CSyntaxTreeNode>;

    CToken* GetToken() const;
    CToken* LookToken() const;
    CToken* EatToken();
    bool LookIs(const char* text) const;

    Node ParseStatement();
    Node ParseCondition();
    Node ParseResult();
    Node ParseResultExpression();
    Node ParseExpression();
    Node ParseOpreatorRHS(int minPriority, Node left);
    Node ParsePrimary();
    Node ParseParenExpression();
    Node ParseIdentifierExpression();
    Node StructureWhereAPhraseIsDue(const CToken* token);
    bool ConditionCellIsWhole();
    int NextBoundary(int from, int end) const;
    int PartEnd(int from) const;
    bool IsNotEqual(int at, int end) const;
    bool EmptyBrackets();
    int ResultEnd() const;
    bool ReadToTheEnd();
    void RefuseUnread(int from, size_t offset, int to);

    const GlossaryDefineData* Definition(const std::string& name) const;
    int Priority(const CToken* op);
    bool BindsTighterNext(int priority) const;

    Node MakeNode(const CToken* token) const;
    Node Join(const CToken* op, Node left, Node right);
    bool Enter();
    bool TooDeep(CSyntaxTreeNode* node);
    void NestingTooDeep(const CToken* token);
    void StackTooSmall(const CToken* token);
    void SyntaxError(const CToken* token);

    // What a record about a token names, and where.
    struct Place {
        const CToken* token;
        int pos;
    };
    Place PlaceOf(const CToken* token) const;
    bool IsComposed(int at) const;
    // An Error record naming the token under `key`, with the keywords given.
    void LogAt(int code, const CToken* token, const char* key, std::map<std::string, std::string> keywords = {});

    int level = 0;         // expressions being parsed inside one another
    bool inResult = false; // the statement's "@" is read
    int openBrackets = 0;  // brackets opened and not yet closed where the parser reads
    // One record said why the statement was refused: the rules that give up with
    // it log nothing more.
    bool refused = false;
    LanugageV4::CStackGuard stack; // the stack of the thread parsing the current statement
    // Depth of every inner node built for the current statement; leaves are not listed.
    std::unordered_map<const CSyntaxTreeNode*, int> depths;
};

} // namespace QuixaLanugage

#endif
