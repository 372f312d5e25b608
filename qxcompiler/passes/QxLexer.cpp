/*
 * Forwards both Analyze overloads to a private object that the constructor creates and the
 * destructor deletes. Copying is deleted, so only one lexer ever deletes that object.
 */
#include "qxcompiler/passes/QxLexer.h"

#include "qxcompiler/passes/QxLexerPrivate.h"

namespace QuixaLanugage {

QxLexer::QxLexer(QXLanguageData* data) : d(new QxLexerPrivate(data)) {}

QxLexer::~QxLexer()
{
    delete d;
}

bool QxLexer::Analyze(int logicNo, CLogicInfo* logic, std::vector<std::vector<CToken*>>& tokenLists,
                      std::vector<std::vector<CToken*>>& blankLists)
{
    return d->Analyze(logicNo, logic, tokenLists, blankLists);
}

bool QxLexer::Analyze(int logicNo, CLogicInfo* logic, const Joints& joints,
                      std::vector<std::vector<CToken*>>& tokenLists, std::vector<std::vector<CToken*>>& blankLists)
{
    return d->Analyze(logicNo, logic, joints, tokenLists, blankLists);
}

} // namespace QuixaLanugage
