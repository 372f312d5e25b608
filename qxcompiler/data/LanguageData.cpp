/*
 * Forwards every public call of the compiler data object to its private part d, which the
 * constructor creates and the destructor deletes; the deleted copy operations keep one owner.
 * Loading, statement composition, product analysis and logging run in the private part. The
 * getters hand out its tables by reference, so callers edit the very maps that the glossary
 * engine's business data is later built from. The glossary stage setter only stores the module and
 * statement number that the engine's message callback and LogScriptOutput attach to their Debug
 * records.
 */
#include "qxcompiler/data/LanguageData.h"

#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"

namespace QuixaLanugage {

QXLanguageData::QXLanguageData() : d(new QXLanguageDataPrivate) {}

QXLanguageData::~QXLanguageData()
{
    // d is a raw owning pointer, so a copy of this object would free it twice.
    delete d;
}

void QXLanguageData::SetTextCeiling(size_t bytes)
{
    d->textCeiling = bytes;
}

size_t QXLanguageData::GetTextCeiling() const
{
    return d->textCeiling;
}

bool QXLanguageData::LoadData(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& texts)
{
    // LoadData fills the tables that the getters below return and starts the glossary engine, so
    // the getters see loaded data only after it returns.
    return d->LoadData(compileMode, texts);
}

void QXLanguageData::CreateLogic(const std::string& eventCondition, const std::string& partCondition,
                                 const std::string& trueResult, const std::string& falseResult)
{
    d->CreateLogic(eventCondition, partCondition, trueResult, falseResult);
}

bool QXLanguageData::WithinPartLimit(const std::string& part, const std::string& partTitle,
                                     const std::string& limitName, size_t limit)
{
    return d->WithinPartLimit(part, partTitle, limitName, limit);
}

int QXLanguageData::GetConditionFlag() const
{
    return d->conditionFlag;
}

SystemDefine* QXLanguageData::GetSystemDefine() const
{
    return d->systemDefine;
}

std::map<int, CVariableInfo*>& QXLanguageData::GetVariableDic()
{
    return d->variables;
}

std::map<std::string, std::string>& QXLanguageData::GetSceneDic()
{
    return d->scenes;
}

std::map<std::string, std::string>& QXLanguageData::GetTimeRangeDic()
{
    return d->timeRanges;
}

std::map<std::string, std::string>& QXLanguageData::GetAreaDic()
{
    return d->areas;
}

std::vector<CAdaptSceneInfo*>& QXLanguageData::GetAdaptSceneDic()
{
    return d->adaptScenes;
}

std::map<int, CLogicInfo*>& QXLanguageData::GetLogics()
{
    return d->logics;
}

std::map<std::string, CBasicData*>& QXLanguageData::GetConstDic()
{
    return d->constants;
}

TERMWEAVE::GlossaryCover* QXLanguageData::getGlossary() const
{
    return d->glossary;
}

std::string QXLanguageData::GetGlossayJson() const
{
    // Reads through systemDefine and its glossaryInfo without a check, so both must exist; a rule
    // text that was never set yields "[]" from DefineText.
    return d->systemDefine->glossaryInfo->DefineText();
}

std::map<QXConfigType, std::string>& QXLanguageData::GetLanguageConfig()
{
    return d->languageConfig;
}

std::map<int, std::string>& QXLanguageData::GetLuaConfig()
{
    return d->luaConfig;
}

bool QXLanguageData::AnalysisProduct(ZK_cJSON* products)
{
    return d->AnalysisProduct(products);
}

void QXLanguageData::Logout(QXCompileLogLevel level, QXCompileModule module, const std::string& message, int logicNo)
{
    d->Logout(level, module, message, logicNo);
}

void QXLanguageData::Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos,
                            const std::map<std::string, std::string>& keywords, int logicNo)
{
    d->Logout(level, module, code, row, pos, keywords, logicNo);
}

void QXLanguageData::Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos, int logicNo)
{
    // Gives the same record as the keyword form, with an empty keyword map.
    d->Logout(level, module, code, row, pos, {}, logicNo);
}

void QXLanguageData::LogoutInfo(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos,
                                const std::string& key, const std::string& value, int logicNo)
{
    // A single key and value become a one-entry keyword map: key "name" and value "x" give
    // {{"name","x"}}.
    d->Logout(level, module, code, row, pos, {{key, value}}, logicNo);
}

void QXLanguageData::SetGlossaryStage(QXCompileModule module, int logicNo)
{
    // Both fields take effect only on later engine calls: GlossaryMessage and LogScriptOutput read
    // them when they log, and GloosaryInit resets them to the data stage and -1 before it starts
    // the engine.
    d->glossaryModule = module;
    d->glossaryLogicNo = logicNo;
}

void QXLanguageData::LogScriptOutput()
{
    d->LogScriptOutput();
}

void QXLanguageData::SetLogout(const std::string& name, QXLogCallBack callback, void* user)
{
    d->SetLogout(name, callback, user);
}

QXLogCallBack QXLanguageData::GetLogout() const
{
    return d->logSink->getCallBack();
}

const std::string& QXLanguageData::GetSourceId() const
{
    return d->logName;
}

void* QXLanguageData::GetUserData() const
{
    return d->userData;
}

int QXLanguageData::GetLogLevel() const
{
    return d->logLevel;
}

QXCompileLogInfo* QXLanguageData::GetErr() const
{
    return d->lastError;
}

bool QXLanguageData::HasErr() const
{
    return d->HasErr();
}

} // namespace QuixaLanugage
