#ifndef QXCOMPILER_PASSES_QXLEXER_H
#define QXCOMPILER_PASSES_QXLEXER_H

#include <vector>

namespace QuixaLanugage {

class CLogicInfo;
class CToken;
class QXLanguageData;

// Cuts one statement into tokens at "@", "?", "!", blanks and the operator words
// of the glossary, then joins each quoted string back into one token.
class QxLexer {
public:
    class QxLexerPrivate;

    explicit QxLexer(QXLanguageData* data);
    QxLexer(const QxLexer&) = delete;
    QxLexer& operator=(const QxLexer&) = delete;
    virtual ~QxLexer();

    // Appends one list of the statement's tokens and one of its blanks, both in
    // text order, also when it fails; the caller owns every token. False when the
    // data object holds an Error record afterwards.
    bool Analyze(int logicNo, CLogicInfo* logic, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);

private:
    QxLexerPrivate* d;
};

} // namespace QuixaLanugage

#endif
