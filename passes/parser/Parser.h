#ifndef PASSES_PARSER_H
#define PASSES_PARSER_H

#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CParserPrivate;
class CSyntaxTreeNode;
class CToken;

// Turns each token row of the lexer into one statement tree:
//   event condition [ ? participating condition ] @ true actions [ : false actions ] !
// The root is "@" over the condition and the result; a "?" node holds the two
// conditions, a ":" node the two branches, ";" nodes the action lists. Calls carry
// their brackets, bracketed expressions the brackets written around them, and a
// sign before a number is merged into one constant.
class CParser {
public:
    explicit CParser(CLanguageData* data);
    virtual ~CParser();
    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // False for an empty row list. Otherwise appends one root per row, null for a
    // row that failed (its errors are logged), and returns true. The rows keep
    // their tokens; only the types of names are set on them.
    bool Analyze(std::vector<std::vector<CToken*>>& rows, std::vector<CSyntaxTreeNode*>& trees);
    // As Analyze, but the tree of a row that parses is built from the row's own
    // tokens instead of copies: their slots in the row are left null. A row that
    // fails keeps all its tokens. For a caller that has no further use of the rows.
    bool AnalyzeTakingTokens(std::vector<std::vector<CToken*>>& rows, std::vector<CSyntaxTreeNode*>& trees);

private:
    CParserPrivate* d;
};

} // namespace LanugageV4

#endif
