#ifndef QXCOMPILER_PASSES_QXPARSER_H
#define QXCOMPILER_PASSES_QXPARSER_H

#include <vector>

namespace QuixaLanugage {

class CSyntaxTreeNode;
class CToken;
class QXLanguageData;
class QxParserPrivate;

// Turns the token list of one glossary statement into its tree; operator words
// bind by the levels of their glossary definitions.
class QxParser {
public:
    explicit QxParser(QXLanguageData* data);
    QxParser(const QxParser&) = delete;
    QxParser& operator=(const QxParser&) = delete;
    virtual ~QxParser();

    // The root (the caller's, released with CSyntaxTreeNode::ReleaseSyntaxNode),
    // or null for an empty list or after logging a syntax error. Sets the type of
    // every operand token of the list: 1 for a call name, 0 for a plain operand.
    CSyntaxTreeNode* Analyze(std::vector<CToken*>& tokens);
    // For a token list, whose statement the compiler composed of the four parts: a
    // record names the user's own text where the statement breaks, never what the
    // compiler put between the parts, at its place in the parts written one after
    // another without blanks.
    void NameTheParts();

private:
    QxParserPrivate* d;
};

} // namespace QuixaLanugage

#endif
