#ifndef PASSES_PARSER_H
#define PASSES_PARSER_H

#include <vector>

#include "seedtables/LanguageData.h"

namespace LanugageV4 {

class CParserPrivate;
class CSyntaxTreeNode;
class CToken;

// Turns each statement into one statement tree:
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
    // As above for statements the parser has the lexer cut as it reads them, after
    // the lexer's Scan passed them: a statement that fails is read no further. The
    // trees own the tokens they hold.
    bool Analyze(const StatementMap& statements, std::vector<CSyntaxTreeNode*>& trees);

private:
    CParserPrivate* d;
};

} // namespace LanugageV4

#endif
