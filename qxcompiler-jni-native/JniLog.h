#ifndef QXCOMPILER_JNI_NATIVE_JNILOG_H
#define QXCOMPILER_JNI_NATIVE_JNILOG_H

#include <functional>
#include <string>

#include "qxcompiler-jni-native/JsonSerializable.h"
#include "qxcompiler/model/SLogInfo.h"

// A view of one compiler record while its callback runs, as the listener reads it.
class JniLog : public JsonSerializable {
public:
    // Turns one text of a record (its message, a keyword's name or value) into what
    // the JSON carries.
    using TextRecode = std::function<std::string(const std::string& text)>;

    explicit JniLog(const QuixaLanugage::QXCompileLogInfo* record);

    QuixaLanugage::QXCompileLogLevel GetPriority() const;
    // {"LogicNo","Code","Module","Level","RowNo","Pos","Message","Keywords"}
    cJSON* Convert2Json() const override;

    // The same object for any record, with every text passed through `recode` on its
    // way in (an empty one keeps the texts as they are); the answers of the bridge
    // build their log-info object with it.
    static cJSON* RecordJson(const QuixaLanugage::QXCompileLogInfo& record, const TextRecode& recode);

private:
    const QuixaLanugage::QXCompileLogInfo* m_record;
};

#endif
