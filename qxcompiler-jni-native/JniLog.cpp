#include "qxcompiler-jni-native/JniLog.h"

using namespace QuixaLanugage;

JniLog::JniLog(const QXCompileLogInfo* record) : m_record(record) {}

QXCompileLogLevel JniLog::GetPriority() const
{
    return m_record->GetLevel();
}

cJSON* JniLog::Convert2Json() const
{
    return RecordJson(*m_record, nullptr);
}

cJSON* JniLog::RecordJson(const QXCompileLogInfo& record, const TextRecode& recode)
{
    const auto text = [&recode](const std::string& value) { return recode ? recode(value) : value; };
    cJSON* json = cJSON_CreateObject();
    cJSON_AddNumberToObject(json, "LogicNo", record.GetLogicNo());
    cJSON_AddNumberToObject(json, "Code", record.GetCode());
    cJSON_AddNumberToObject(json, "Module", record.GetModule());
    cJSON_AddNumberToObject(json, "Level", record.GetLevel());
    cJSON_AddNumberToObject(json, "RowNo", record.GetRowNo());
    cJSON_AddNumberToObject(json, "Pos", record.GetPos());
    cJSON_AddStringToObject(json, "Message", text(record.GetMessageInfo()).c_str());
    cJSON* keywords = cJSON_AddObjectToObject(json, "Keywords");
    for (const auto& [name, value] : record.GetKeywords())
        cJSON_AddStringToObject(keywords, text(name).c_str(), text(value).c_str());
    return json;
}
