/*
 * Turns one compiler log record into a cJSON object holding six numbers, its message and a
 * keywords object. Convert2Json does this for the record the view points at, with texts unchanged.
 * RecordJson does it for any record, with an optional text recoding.
 */
#include "qxcompiler-jni-native/JniLog.h"

#include "qxcompiler/data/JsonView.h"
#include "termweave/CheckedJson.h"

using namespace QuixaLanugage;
using TERMWEAVE::CheckedJson;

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
    // The owner deletes the object if a later add throws; release at the end hands it to the
    // caller.
    OwnedJson json(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    // Keys are added in this table's order, so the JSON lists LogicNo first and Pos last.
    const struct {
        const char* key;
        int value;
    } numbers[] = {
        {"LogicNo", record.GetLogicNo()}, {"Code", record.GetCode()},   {"Module", record.GetModule()},
        {"Level", record.GetLevel()},     {"RowNo", record.GetRowNo()}, {"Pos", record.GetPos()},
    };
    for (const auto& number : numbers)
        CheckedJson::AddNumber(json.get(), number.key, number.value);
    CheckedJson::AddString(json.get(), "Message", text(record.GetMessageInfo()));
    cJSON* keywords = CheckedJson::Add(json.get(), "Keywords", cJSON_CreateObject());
    // A keyword's name is the record's own: cJSON copies it.
    for (const auto& [name, value] : record.GetKeywords())
        CheckedJson::Made(cJSON_AddStringToObject(keywords, text(name).c_str(), text(value).c_str()));
    return json.release();
}
