#ifndef QXCOMPILER_EMIT_QXBASICCOMPILE_H
#define QXCOMPILER_EMIT_QXBASICCOMPILE_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "passes/ycompile/Compiler.h"
#include "qxcompiler/api/QxStatementPart.h"

namespace QuixaLanugage {

class QXLanguageData;
class QxBasicCompilePrivate;
class QxLogicData;
class QxTokenTrees;

// The road from this compiler to the rule-language compiler: each output group's
// text is compiled by a lower compiler of its own, whose progress texts reach
// the upper log callback as they come and whose final error is logged again
// against the user statement and row it came from. An editor's token list of a
// statement in the rule language takes the same road to the semantic tokens.
class QxBasicCompile {
public:
    explicit QxBasicCompile(QXLanguageData* data);
    QxBasicCompile(const QxBasicCompile&) = delete;
    QxBasicCompile& operator=(const QxBasicCompile&) = delete;
    virtual ~QxBasicCompile();

    // Once before the groups: the name the lower compiler logs under, its
    // configuration, the lines before the statements of every group text, and
    // which statements each user statement generated (the caller's, map and
    // records, which must outlive the group compiles).
    void SetInit(const std::string& sourceId, const std::map<YConfigType, std::string>& config, int beginRow,
                 std::map<int, std::vector<QxLogicData*>>& logicMap);
    // Asked, before a group's failure is logged against the user statement (its
    // number and source row) that the lower compiler's error came from, whether
    // that statement's failure is told otherwise: true when the teller logged it,
    // and the lower record is then not logged. A token list asks it of its statement
    // (-1, -1) where the statement has no tokens, and where the statement's tokens hold
    // a word of no kind, which a compile refuses (6003) once they are read.
    using FailureTeller = std::function<bool(int logicNo, int srcRow, int code)>;
    void SetFailureTeller(FailureTeller teller);
    // Compiles the text of the group of that id. The YLC bytes and the MONI list
    // replace the vectors' content when the lower compiler hands them back.
    bool BasicCompileToYlc(const std::string& group, const std::vector<int>& logicNos, const std::string& text,
                           std::vector<unsigned char>& ylc, std::vector<unsigned char>& moni);
    // The token list of a rule-language statement given as its four parts, read
    // after the declaration tables of partialInput: one JSON object with a token
    // tree per part, whose positions count within the parts written one after
    // another. Empty when the statement has no tokens; the reason is logged.
    std::string BaseicGetSemanticTokens(const std::string& partialInput, const std::string& eventCondition,
                                        const std::string& partCondition, const std::string& trueResult,
                                        const std::string& falseResult);
    // The same trees set in the answer; false when the statement has no tokens, or
    // when the failure teller told it.
    bool SemanticTokenTrees(const std::string& partialInput, const QxStatementTexts& parts, QxTokenTrees& answer);

private:
    QxBasicCompilePrivate* d;
};

} // namespace QuixaLanugage

#endif
