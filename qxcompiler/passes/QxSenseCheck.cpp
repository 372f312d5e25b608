/*
 * Hands each call, with its arguments as they stand, to a private object made with the language
 * data and deleted with the wrapper. Analyze and AnalyzeTokenList pass the trees and the token and
 * blank lists by reference, so the private object may change them.
 */
#include "qxcompiler/passes/QxSenseCheck.h"

#include "qxcompiler/passes/QxSenseCheckPrivate.h"

namespace QuixaLanugage {

QxSenseCheck::QxSenseCheck(QXLanguageData* data) : d(new QxSenseCheckPrivate(data)) {}

QxSenseCheck::~QxSenseCheck()
{
    // Copying is deleted, so each private object has one owner and is deleted once.
    delete d;
}

void QxSenseCheck::Analyze(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                           std::vector<std::vector<CToken*>>& blankLists)
{
    d->Analyze(trees, tokenLists, blankLists);
}

void QxSenseCheck::AnalyzeTokenList(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                                    std::vector<std::vector<CToken*>>& blankLists)
{
    d->AnalyzeTokenList(trees, tokenLists, blankLists);
}

bool QxSenseCheck::Converts(const std::vector<CToken*>& phrases, CutType side)
{
    return d->Converts(phrases, side);
}

} // namespace QuixaLanugage
