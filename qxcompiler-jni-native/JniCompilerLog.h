#ifndef QXCOMPILER_JNI_NATIVE_JNICOMPILERLOG_H
#define QXCOMPILER_JNI_NATIVE_JNICOMPILERLOG_H

#include <string>

#include "qxcompiler-jni-native/JsonSerializable.h"
#include "qxcompiler/model/SLogInfo.h"

// A plain text record with its priority, for a host that logs through the buffers
// without a compiler record.
class JniCompilerLog : public JsonSerializable {
public:
    JniCompilerLog(QuixaLanugage::QXCompileLogLevel priority, const std::string& log);

    QuixaLanugage::QXCompileLogLevel GetPriority() const;
    // {"priority":number,"log":text}
    cJSON* Convert2Json() const override;

private:
    QuixaLanugage::QXCompileLogLevel m_priority;
    std::string m_log;
};

#endif
