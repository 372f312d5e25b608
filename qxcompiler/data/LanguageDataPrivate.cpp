// The data object's private part: its state, the request load, the token-list statement and the log.
#include "qxcompiler/data/LanguageDataPrivate.h"

#include <utility>

#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/data/QxConfig.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/GlossaryCover.h"
#include "termweave/GlossaryText.h"
#include "termweave/RecordText.h"

namespace QuixaLanugage {

namespace {

template <typename Map>
void DeleteValues(Map& map)
{
    for (const auto& entry : map)
        delete entry.second;
    map.clear();
}

// A constant of a product's value description, read as the property's type; null
// for a type that gives no constant or a text that is none.
CBasicData* ConstantOf(DataType type, const ZK_cJSON* value)
{
    switch (type) {
    case TYPE_BOOL:
        return new CBasicData(JsonView::Double(value) != 0);
    case TYPE_INT8:
        return new CBasicData(static_cast<signed char>(JsonView::Integer(value)));
    case TYPE_INT16:
        return new CBasicData(static_cast<short>(JsonView::Integer(value)));
    case TYPE_INT32:
        return new CBasicData(JsonView::Integer(value));
    case TYPE_INT64:
        return new CBasicData(static_cast<long>(JsonView::Integer(value)));
    case TYPE_FLOAT:
        return new CBasicData(static_cast<float>(JsonView::Double(value)));
    case TYPE_DOUBLE:
        return new CBasicData(JsonView::Double(value));
    case TYPE_STRING:
        return JsonView::Text(value) ? new CBasicData(std::string(JsonView::Text(value))) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

QXLanguageData::QXLanguageDataPrivate::QXLanguageDataPrivate()
    : conditionFlag(0),
      readLogics(true),
      textCeiling(kDefaultTextCeiling),
      glossary(new TERMWEAVE::GlossaryCover),
      glossaryModule(QXELanguageData),
      glossaryLogicNo(-1),
      userData(nullptr),
      logName("0"),
      lastError(nullptr),
      logSink(new CCompileLog),
      logLevel(Info),
      systemDefine(new SystemDefine),
      logicCounter(0)
{
    glossary->setLogout(logName, &QXLanguageDataPrivate::GlossaryMessage, this);
}

QXLanguageData::QXLanguageDataPrivate::~QXLanguageDataPrivate()
{
    delete lastError;
    delete logSink;
    delete systemDefine;
    delete glossary;
    DeleteValues(variables);
    DeleteValues(logics);
    DeleteValues(constants);
    for (CAdaptSceneInfo* scene : adaptScenes)
        delete scene;
}

bool QXLanguageData::QXLanguageDataPrivate::LoadData(bool compileMode,
                                                     const std::map<QX_INTFILE_TYPE, std::string>& texts)
{
    readLogics = compileMode;
    bool loaded = false;
    // The settings and the output groups come first, whatever the map's order: the
    // user text's checks depend on them.
    const auto project = texts.find(QX_FILE_TYPE_PROJECT);
    if (project != texts.end() && !(loaded = LoadProjectData(project->second)))
        return false;
    for (const auto& [kind, text] : texts) {
        if (kind == QX_FILE_TYPE_USER)
            loaded = LoadUserData(text);
        else if (kind == QX_FILE_TYPE_SYSTEM)
            loaded = LoadSystemData(text);
        if (!loaded)
            return false;
    }
    GloosaryInit();
    return loaded && !HasErr();
}

void QXLanguageData::QXLanguageDataPrivate::CreateLogic(const std::string& eventCondition,
                                                        const std::string& partCondition, const std::string& trueResult,
                                                        const std::string& falseResult)
{
    DeleteValues(logics);
    // A part longer than any statement the rule-language compiler takes, that a zero
    // byte would cut short, or that holds bytes that are no UTF-8, is answered for
    // nothing: it is not even cut into tokens, whose lists would cost many times its size.
    const std::string* parts[kStatementPartCount] = {};
    parts[QX_EVENT_CONDITION] = &eventCondition;
    parts[QX_PART_CONDITION] = &partCondition;
    parts[QX_TRUE_RESULT] = &trueResult;
    parts[QX_FALSE_RESULT] = &falseResult;
    // The rule-language compiler's longest statement, as the project hands it down; 0 for none.
    const int limit = systemDefine->configInfo->basicConfig->maxLogicSegBytes;
    const char* body = nullptr;
    for (int part = 0; part < kStatementPartCount; ++part) {
        const std::string& text = *parts[part];
        const char* title = kStatementPartTitles[part];
        if ((limit > 0 && !WithinPartLimit(text, title, kMaxLogicSegBytesKey, static_cast<size_t>(limit))) ||
            !AcceptText(text, title, &body) || !AcceptStatementBytes(text, title, -1))
            return;
    }
    const std::string result = trueResult.empty() ? OperatorDefine::Placeholder : trueResult;
    const bool hasEvent = !eventCondition.empty();
    const bool hasPart = !partCondition.empty();
    std::string condition;
    if (hasEvent && hasPart)
        condition = eventCondition + OperatorDefine::ConditionSplit + partCondition;
    else
        condition = hasEvent ? eventCondition : hasPart ? partCondition : OperatorDefine::Placeholder;
    conditionFlag = (hasEvent ? 0 : 1) + (hasPart ? 0 : 2);
    std::string text = condition + OperatorDefine::At + result + OperatorDefine::Tailed;
    CStringUtil::trimBlanks(text);
    logics[1] = new CLogicInfo(-1, std::move(text), eventCondition, trueResult, LOGIC_GLOSSARY);
}

bool QXLanguageData::QXLanguageDataPrivate::AnalysisProduct(ZK_cJSON* products)
{
    if (!products)
        return false;
    const ZK_cJSON* product = nullptr;
    cJSON_ArrayForEach(product, products)
    {
        const ZK_cJSON* attributes = JsonView::Item(product, "productAttributeInfo");
        if (!JsonView::Item(product, "productName") || !attributes)
            return false;
        const ZK_cJSON* attribute = nullptr;
        cJSON_ArrayForEach(attribute, attributes)
        {
            const char* typeName = JsonView::Text(JsonView::Item(attribute, "dataType"));
            const DataType type = CCommonMethod::StringTodataType(typeName ? typeName : "");
            const ZK_cJSON* element = nullptr;
            cJSON_ArrayForEach(element, JsonView::Item(attribute, "valueDescription"))
            {
                const char* name = JsonView::Text(JsonView::Item(element, "name"));
                if (!name || constants.count(name))
                    continue;
                if (CBasicData* value = ConstantOf(type, JsonView::Item(element, "value")))
                    constants.emplace(name, value);
            }
        }
    }
    return true;
}

// An Error is a failure, and a caller that checks the code must never take it for
// a success: told in words of its own, it carries the code of other errors and
// keeps its words as a keyword.
void QXLanguageData::QXLanguageDataPrivate::Logout(QXCompileLogLevel level, QXCompileModule module,
                                                   const std::string& message, int logicNo)
{
    if (level == Error)
        Logout(level, module, LanugageV4::ErrorCode::OtherError, -1, -1,
               {{LanugageV4::kReasonKey, std::string(TERMWEAVE::RecordText::withoutLineEnd(message))}}, logicNo);
    else if (level >= logLevel)
        Keep(logSink->Logout(logName, level, module, message, userData, logicNo));
}

// What a coded record names (a phrase, a name, a cell, a statement, a message of
// the script) is the user's text or the script's: it is shown as the script's text
// always is, escaped and cut, so that a record is one line of bounded length that
// moves no terminal, whatever it quotes.
void QXLanguageData::QXLanguageDataPrivate::Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row,
                                                   int pos, const std::map<std::string, std::string>& keywords,
                                                   int logicNo)
{
    if (level < logLevel)
        return;
    std::map<std::string, std::string> shown;
    for (const auto& [key, value] : keywords)
        shown.emplace(TERMWEAVE::GlossaryText::forRecord(key), TERMWEAVE::GlossaryText::forRecord(value));
    Keep(logSink->Logout(logName, level, module, code, row, pos, shown, userData, logicNo));
}

void QXLanguageData::QXLanguageDataPrivate::Keep(QXCompileLogInfo* record)
{
    if (record->GetLevel() != Error) {
        delete record;
        return;
    }
    delete lastError;
    lastError = record;
}

bool QXLanguageData::QXLanguageDataPrivate::LoadError(int code, const std::string& key, const std::string& value,
                                                      int row, int pos)
{
    Logout(Error, QXELanguageData, code, row, pos, {{key, value}}, -1);
    return false;
}

void QXLanguageData::QXLanguageDataPrivate::SetLogout(const std::string& name, QXLogCallBack callback, void* user)
{
    logName = name;
    logSink->setCallBack(callback);
    userData = user;
}

bool QXLanguageData::QXLanguageDataPrivate::WithinPartLimit(const std::string& part, const std::string& partTitle,
                                                            const std::string& limitName, size_t limit)
{
    if (part.size() <= limit)
        return true;
    Logout(Error, QXELanguageData, LanugageV4::ErrorCode::StatementItemTooLong, -1, -1,
           {{limitName, std::to_string(limit)}, {"名称", partTitle}, {"字节数", std::to_string(part.size())}}, -1);
    return false;
}

bool QXLanguageData::QXLanguageDataPrivate::AcceptStatementBytes(const std::string& text, const std::string& name,
                                                                 int row)
{
    const size_t bad = CStringUtil::FindNonUtf8(text);
    if (bad == std::string::npos)
        return true;
    Logout(Error, QXELanguageData, QXError::DataContentError, row, -1,
           {{"名称", name}, {"非UTF-8字节偏移", std::to_string(bad)}}, -1);
    return false;
}

bool QXLanguageData::QXLanguageDataPrivate::ShowableName(const std::string& key, const std::string& name, int row,
                                                         int pos)
{
    return CStringUtil::ShowsAsWritten(name) ||
        LoadError(QXError::UnshowableName, key, CStringUtil::WithEscapes(name), row, pos);
}

bool QXLanguageData::QXLanguageDataPrivate::AcceptText(const std::string& text, const std::string& fileName,
                                                       const char** body)
{
    const size_t start = CStringUtil::SkipByteOrderMark(text);
    const size_t zero = text.find('\0', start);
    if (zero != std::string::npos) {
        Logout(Error, QXELanguageData, QXError::DataContentError, -1, -1,
               {{"名称", fileName}, {"零字节偏移", std::to_string(zero)}}, -1);
        return false;
    }
    *body = text.c_str() + start;
    return true;
}

} // namespace QuixaLanugage
