#ifndef PASSES_LEXER_H
#define PASSES_LEXER_H

#include <vector>

#include "seedtables/LanguageData.h"

namespace LanugageV4 {

class CToken;

// Cuts statement texts into rows of tokens: operator symbols (type 3), runs of
// other characters, string literals in double quotes (unclassified, 255) and
// blanks, which go to a separate row of skipped tokens. Positions count the
// characters of the statement, not its bytes. Each statement is cut by a
// CTokenCutter, which a parser may also read from directly.
class CLexer {
public:
    explicit CLexer(CLanguageData* data);
    virtual ~CLexer();
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // One token row and one skipped row per statement, in row order; the rows of
    // a failing statement are appended too. False as soon as the data object
    // holds an Error record. The caller owns and releases every token.
    bool Analyze(const StatementMap& statements, std::vector<std::vector<CToken*>>& rows,
                 std::vector<std::vector<CToken*>>& skippedRows);
    // As above; the skipped blanks are released.
    bool Analyze(const StatementMap& statements, std::vector<std::vector<CToken*>>& rows);
    // Cuts the current text of one token, with its rows, into tokens appended to
    // `tokens` (positions start at 0); the skipped blanks are released.
    bool Analyze(CToken* token, std::vector<CToken*>& tokens);
    // Logs for every statement what Analyze logs (an unclosed quote, the Info
    // listing of its tokens) and returns the same, keeping no token: a parser
    // then cuts each statement as it reads it.
    bool Scan(const StatementMap& statements);

private:
    class CLexerPrivate;
    CLexerPrivate* d;
};

} // namespace LanugageV4

#endif
