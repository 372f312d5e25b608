#ifndef QXCOMPILER_PASSES_QXLEXER_H
#define QXCOMPILER_PASSES_QXLEXER_H

#include <vector>

namespace QuixaLanugage {

class CLogicInfo;
class CToken;
class QXLanguageData;

// Cuts one statement into tokens at "@", "?", "!", blanks and the operator words
// of the glossary, then joins each quoted string back into one token. A quoted
// text, from a double quote to the next one not behind a backslash in the same
// part of the statement, is text: nothing in it cuts.
class QxLexer {
public:
    class QxLexerPrivate;

    // Where the compiler put the "?" between a statement's two conditions and the
    // "@" before its result, in characters of the statement; -1 where it put none.
    struct Joints {
        int split = -1;
        int join = -1;
    };

    // The joints of a user statement, its 条件 and 结果 cells joined by "@".
    static Joints CellJoints(const CLogicInfo& logic);

    explicit QxLexer(QXLanguageData* data);
    QxLexer(const QxLexer&) = delete;
    QxLexer& operator=(const QxLexer&) = delete;
    virtual ~QxLexer();

    // Appends one list of the statement's tokens and one of its blanks, both in
    // text order, also when it fails; the caller owns every token. False when the
    // data object holds an Error record afterwards.
    bool Analyze(int logicNo, CLogicInfo* logic, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);
    // The same for a statement the compiler composed of parts at the joints given,
    // as a token list's; the one above finds the joints of a user statement's cells.
    bool Analyze(int logicNo, CLogicInfo* logic, const Joints& joints, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);

private:
    QxLexerPrivate* d;
};

} // namespace QuixaLanugage

#endif
