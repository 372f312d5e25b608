#ifndef QXCOMPILER_PASSES_QXSENSECHECK_H
#define QXCOMPILER_PASSES_QXSENSECHECK_H

#include <vector>

#include "qxcompiler/model/SyntaxTreeNode.h"

namespace QuixaLanugage {

class CToken;
class QXLanguageData;

// Converts every glossary phrase of a statement's trees into rule-language text
// through the glossary engine; each token keeps its conversion as its basic value.
// Success is read from the data object: it holds an Error record after a failure.
class QxSenseCheck {
public:
    class QxSenseCheckPrivate;

    explicit QxSenseCheck(QXLanguageData* data);
    QxSenseCheck(const QxSenseCheck&) = delete;
    QxSenseCheck& operator=(const QxSenseCheck&) = delete;
    virtual ~QxSenseCheck();

    // For a compile: marks each node as condition or result side, turns the first
    // "且" into the condition split, converts with the logic rules and puts behind
    // each tree the statements its conversions ask for. The caller owns every
    // tree, the added ones included.
    void Analyze(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);
    // For an editor's token list: moves positions to count within the parts given,
    // and converts with the token rules. The tree list is left as it is.
    void AnalyzeTokenList(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                          std::vector<std::vector<CToken*>>& blankLists);
    // Whether each of the phrases converts with the logic rules, on the side of the
    // statement given, as Analyze would convert it. Nothing is kept and no failure
    // is reported: a phrase that fails ends the reading.
    bool Converts(const std::vector<CToken*>& phrases, CutType side);

private:
    QxSenseCheckPrivate* d;
};

} // namespace QuixaLanugage

#endif
