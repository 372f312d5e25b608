#ifndef PASSES_LEXER_H
#define PASSES_LEXER_H

#include <map>
#include <string>
#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CToken;

// Cuts statement texts into rows of tokens: operator symbols (type 3), runs of
// other characters, string literals in double quotes (unclassified, 255) and
// blanks, which go to a separate row of skipped tokens. Positions count the
// characters of the statement, not its bytes.
class CLexer {
public:
    explicit CLexer(CLanguageData* data);
    virtual ~CLexer();
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // One token row and one skipped row per statement, in row order; the rows of
    // a failing statement are appended too. False as soon as the data object
    // holds an Error record. The caller owns and releases every token.
    bool Analyze(std::map<int, std::string>& statements, std::vector<std::vector<CToken*>>& rows,
                 std::vector<std::vector<CToken*>>& skippedRows);
    // As above; the skipped blanks are released.
    bool Analyze(std::map<int, std::string>& statements, std::vector<std::vector<CToken*>>& rows);
    // Cuts the current text of one token, with its rows, into tokens (positions
    // start at 0); the skipped blanks are released.
    bool Analyze(CToken* token, std::vector<CToken*>& tokens);

private:
    class CLexerPrivate;
    CLexerPrivate* d;
};

} // namespace LanugageV4

#endif
