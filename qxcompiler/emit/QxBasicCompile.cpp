/*
 * Forwards every public call unchanged to a QxBasicCompilePrivate, which it creates from the
 * language data and deletes on destruction.
 */
#include "qxcompiler/emit/QxBasicCompile.h"

#include <utility>

#include "qxcompiler/emit/QxBasicCompilePrivate.h"

namespace QuixaLanugage {

QxBasicCompile::QxBasicCompile(QXLanguageData* data) : d(new QxBasicCompilePrivate(data)) {}

QxBasicCompile::~QxBasicCompile()
{
    delete d;
}

// Only stores the settings and the map's address; they take effect in the group compiles and token
// requests that follow.
void QxBasicCompile::SetInit(const std::string& sourceId, const std::map<YConfigType, std::string>& config,
                             int beginRow, std::map<int, std::vector<QxLogicData*>>& logicMap)
{
    d->SetInit(sourceId, config, beginRow, logicMap);
}

// The teller lives in the shared user data, so every later compile and token request asks it until
// it is replaced.
void QxBasicCompile::SetFailureTeller(FailureTeller teller)
{
    d->userData->failureTeller = std::move(teller);
}

bool QxBasicCompile::BasicCompileToYlc(const std::string& group, const std::vector<int>& logicNos,
                                       const std::string& text, std::vector<unsigned char>& ylc,
                                       std::vector<unsigned char>& moni)
{
    return d->BasicCompileToYlc(group, logicNos, text, ylc, moni);
}

std::string QxBasicCompile::BaseicGetSemanticTokens(const std::string& partialInput, const std::string& eventCondition,
                                                    const std::string& partCondition, const std::string& trueResult,
                                                    const std::string& falseResult)
{
    return d->BaseicGetSemanticTokens(partialInput, eventCondition, partCondition, trueResult, falseResult);
}

// BaseicGetSemanticTokens runs the same code and prints the answer, or gives an empty text when
// this returns false.
bool QxBasicCompile::SemanticTokenTrees(const std::string& partialInput, const QxStatementTexts& parts,
                                        QxTokenTrees& answer)
{
    return d->SemanticTokenTrees(partialInput, parts, answer);
}

} // namespace QuixaLanugage
