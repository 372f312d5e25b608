#ifndef QXCOMPILER_MODEL_SLOGINFO_H
#define QXCOMPILER_MODEL_SLOGINFO_H

#include <map>
#include <string>

namespace QuixaLanugage {

// Severity of a record; the data object drops records below its level.
enum QXCompileLogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The stage that logged a record.
enum QXCompileModule : int {
    QXEGlobal = 0,
    QXELanguageData = 1,
    QXEPreCompile = 2,
    QXELexer = 3,
    QXEParser = 4,
    QXESenseCheck = 5,
    QXETransferTxt = 6,
    QXECompiler = 7
};

class QXCompileLogInfo;

// Receives every record that passes: the log name of the data object, the record
// (valid during the call only) and the caller's pointer.
typedef void (*QXLogCallBack)(const std::string& sourceId, QXCompileLogInfo* record, void* userData);

// One log record. A coded record (code above 0) shows its code's message; a
// free-text record has code 0 and shows its own text.
class QXCompileLogInfo {
public:
    QXCompileLogInfo(int logicNo, QXCompileLogLevel level, const std::string& message, QXCompileModule module, int code,
                     int row, int pos, const std::map<std::string, std::string>& keywords);
    QXCompileLogInfo(const QXCompileLogInfo&) = delete;
    QXCompileLogInfo& operator=(const QXCompileLogInfo&) = delete;
    virtual ~QXCompileLogInfo();

    QXCompileLogLevel GetLevel() const;
    int GetCode() const;
    int GetRowNo() const;
    int GetPos() const;
    QXCompileModule GetModule() const;
    int GetLogicNo() const;
    const std::map<std::string, std::string>& GetKeywords() const;
    // For a code above 0 the message of that code in this layer's table or its
    // copy of the lower table (empty for a code found in neither).
    const std::string& GetMessageInfo() const;
    // "语句编号:n;模块名:M;行号:r;位置:p;日志等级:L;错误码:c;key:value;...message"
    std::string LogToString() const;

private:
    class SCompileLogInfoPrivate;
    SCompileLogInfoPrivate* d;
};

} // namespace QuixaLanugage

#endif
