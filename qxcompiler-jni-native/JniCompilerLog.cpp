/*
 * Holds a priority and a text, and turns them into a new cJSON object on request.
 */
#include "qxcompiler-jni-native/JniCompilerLog.h"

#include "qxcompiler/data/JsonView.h"
#include "termweave/CheckedJson.h"

using namespace QuixaLanugage;
using TERMWEAVE::CheckedJson;

JniCompilerLog::JniCompilerLog(QXCompileLogLevel priority, const std::string& log) : m_priority(priority), m_log(log) {}

QXCompileLogLevel JniCompilerLog::GetPriority() const
{
    return m_priority;
}

cJSON* JniCompilerLog::Convert2Json() const
{
    OwnedJson json(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    CheckedJson::AddNumber(json.get(), "priority", m_priority);
    CheckedJson::AddString(json.get(), "log", m_log);
    // The caller now owns the object; the owner frees it only if an add threw first.
    return json.release();
}
