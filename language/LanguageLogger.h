#ifndef LANGUAGE_LANGUAGELOGGER_H
#define LANGUAGE_LANGUAGELOGGER_H

#include <map>
#include <string>

#include "language/CompileLogInfo.h"
#include "language/Version.h"

namespace LanugageV4 {

// Receives every emitted record; the record is valid during the call only
// (an Error record stays valid as the logger's last error).
typedef void (*CompileLogCallBack)(const std::string& sourceId, const CCompileLogInfo* record, void* userData);

class CLanguageLoggerPrivate;

// The log sink of one compile. Records below the level are not emitted; without a
// callback a record's line goes to standard output. Every Error record becomes the
// last error, even one below the level, so that a failure is never lost.
class CLanguageLogger {
public:
    CLanguageLogger();
    CLanguageLogger(const std::string& sourceId, CompileLogLevel level, CompileLogCallBack callback, void* userData);
    ~CLanguageLogger();
    CLanguageLogger(const CLanguageLogger&) = delete;
    CLanguageLogger& operator=(const CLanguageLogger&) = delete;

    // A free-text record: code 0, row -1, position -1, no keywords. An Error is a
    // failure and has a code: it is a record of OtherError whose kReasonKey holds
    // the text, without the line breaks that end it.
    void Logout(CompileLogLevel level, CompileModule module, const std::string& message);
    // A coded record; its message comes from the error-code table.
    void Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos,
                const std::map<std::string, std::string>& keywords);

    // The last Error record or null; it stays owned by the logger.
    CCompileLogInfo* GetErr() const;
    void ClearErr();

    CompileLogCallBack GetCallBack() const;
    void SetCallBack(CompileLogCallBack callback);
    CompileLogLevel GetLogLevel() const;
    // Whether a record of this level reaches the callback or standard output; costly
    // log texts are built only when it does.
    bool IsEmitted(CompileLogLevel level) const;
    void SetLogLevel(CompileLogLevel level);
    const std::string& GetSourceId() const;
    void SetSourceId(const std::string& sourceId);
    void SetUserdata(void* userData);

private:
    CLanguageLoggerPrivate* d;
};

} // namespace LanugageV4

#endif
