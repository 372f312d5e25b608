#ifndef QXCOMPILER_EMIT_QXBASICCOMPILEPRIVATE_H
#define QXCOMPILER_EMIT_QXBASICCOMPILEPRIVATE_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "passes/ycompile/Compiler.h"
#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/emit/QxBasicUserData.h"

#include "qxcompiler/data/JsonView.h"

namespace LanugageV4 {
class CCompileLogInfo;
class CSemanticToken;
} // namespace LanugageV4

namespace QuixaLanugage {

class QxTokenTrees;

class QxBasicCompilePrivate {
public:
    explicit QxBasicCompilePrivate(QXLanguageData* data);
    QxBasicCompilePrivate(const QxBasicCompilePrivate&) = delete;
    QxBasicCompilePrivate& operator=(const QxBasicCompilePrivate&) = delete;
    virtual ~QxBasicCompilePrivate();

    void SetInit(const std::string& id, const std::map<YConfigType, std::string>& config, int beginRow,
                 std::map<int, std::vector<QxLogicData*>>& logicMap);
    bool BasicCompileToYlc(const std::string& group, const std::vector<int>& logicNos, const std::string& text,
                           std::vector<unsigned char>& ylc, std::vector<unsigned char>& moni);
    std::string BaseicGetSemanticTokens(const std::string& partialInput, const std::string& eventCondition,
                                        const std::string& partCondition, const std::string& trueResult,
                                        const std::string& falseResult);
    bool SemanticTokenTrees(const std::string& partialInput, const QxStatementTexts& parts, QxTokenTrees& answer);

    // The lower compiler's log callback; user is the QxBasicUserData. Free-text
    // records go on straight to the upper callback: they are progress, not
    // findings, and the upper level does not filter them. A coded Warning is
    // logged again against its user statement; other coded records wait for the
    // compile's end, which tells its last error.
    static void BasicCallBack(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record, void* user);

    std::map<YConfigType, std::string> configMap;
    std::string sourceId;
    QxBasicUserData* userData;
    // Which parts of the token-list statement being answered were given empty.
    bool eventEmpty = false;
    bool partEmpty = false;
    bool trueEmpty = false;
    bool falseEmpty = false;

private:
    // The rule-language statement of four parts; an empty part stands as "1", so
    // that the statement always has its shape, and is marked empty.
    std::string GetLogic(const std::string& eventCondition, const std::string& partCondition,
                         const std::string& trueResult, const std::string& falseResult);
    // The provider's error against the place in the parts where the statement breaks.
    void ReportInParts(const LanugageV4::CCompileLogInfo& error, const QxStatementTexts& parts) const;
    // Moves the token and all below it back by shift characters.
    static void setAllPos(LanugageV4::CSemanticToken* token, int shift);
    static const char* GetTokenType(int tokenType);
    // {} for a null token.
    // Tokens whose objects are made and whose "Children" are still to be filled.
    using UnfilledTokens = std::vector<std::pair<LanugageV4::CSemanticToken*, ZK_cJSON*>>;
    static ZK_cJSON* ConditionToJsonString(LanugageV4::CSemanticToken* token);
    static ZK_cJSON* TokenObject(LanugageV4::CSemanticToken* token, UnfilledTokens& unfilled);
};

} // namespace QuixaLanugage

#endif
