#include "qxcompiler-jni-native/JniCompilerLog.h"

using namespace QuixaLanugage;

JniCompilerLog::JniCompilerLog(QXCompileLogLevel priority, const std::string& log) : m_priority(priority), m_log(log) {}

QXCompileLogLevel JniCompilerLog::GetPriority() const
{
    return m_priority;
}

cJSON* JniCompilerLog::Convert2Json() const
{
    cJSON* json = cJSON_CreateObject();
    cJSON_AddNumberToObject(json, "priority", m_priority);
    cJSON_AddStringToObject(json, "log", m_log.c_str());
    return json;
}
