/*
 * Routes a compile's log records. Both Logout overloads go through log, which builds a
 * CCompileLogInfo and passes it to emit. emit drops records below the set level and sends the rest
 * to the callback, with the source id and user data, or else prints them as a line to standard
 * output. Error records are made on the heap and kept as the last error, replacing and deleting
 * the one before, whether or not they were emitted. GetErr lends that record and ClearErr deletes
 * it.
 */
#include "language/LanguageLogger.h"

#include <cstdio>

#include "language/ErrorCode.h"
#include "termweave/RecordText.h"

namespace LanugageV4 {

class CLanguageLoggerPrivate {
public:
    CompileLogCallBack callback = nullptr;
    // This is the source id that the default constructor leaves in place.
    std::string sourceId = "default";
    CCompileLogInfo* lastErr = nullptr;
    CompileLogLevel level = LEVEL_ERROR;
    void* userData = nullptr;

    // A record passes when its level compares at or above the set level, in the order of the
    // CompileLogLevel enum.
    bool emitted(CompileLogLevel recordLevel) const { return recordLevel >= level; }

    void emit(const CCompileLogInfo& record)
    {
        if (!emitted(record.GetLevel()))
            return;
        if (callback)
            callback(sourceId, &record, userData);
        else
            std::printf("%s\n", record.ToString().c_str());
    }

    // Only an Error record outlives its call, as the last error; the others are
    // made on the stack.
    void log(CompileLogLevel recordLevel, CompileModule module, const std::string& message, int code, int rowNo,
             int pos, const std::map<std::string, std::string>& keywords)
    {
        // A filtered-out record that is not an Error is never built.
        if (recordLevel != LEVEL_ERROR) {
            if (emitted(recordLevel))
                emit(CCompileLogInfo(recordLevel, message, module, code, rowNo, pos, keywords));
            return;
        }
        CCompileLogInfo* record = new CCompileLogInfo(recordLevel, message, module, code, rowNo, pos, keywords);
        // The record is emitted before it becomes the last error, so the callback's pointer stays
        // valid after the call.
        emit(*record);
        replaceLastError(record);
    }

    void replaceLastError(CCompileLogInfo* record)
    {
        // Deleting the previous record makes any pointer that GetErr returned earlier dangle.
        delete lastErr;
        lastErr = record;
    }
};

CLanguageLogger::CLanguageLogger() : d(new CLanguageLoggerPrivate) {}

CLanguageLogger::CLanguageLogger(const std::string& sourceId, CompileLogLevel level, CompileLogCallBack callback,
                                 void* userData)
    : d(new CLanguageLoggerPrivate)
{
    d->callback = callback;
    d->sourceId = sourceId;
    d->level = level;
    d->userData = userData;
}

CLanguageLogger::~CLanguageLogger()
{
    // The private part's destructor does not free the last error, so it is freed here, before the
    // private part goes.
    delete d->lastErr;
    delete d;
}

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module, const std::string& message)
{
    // A caller that checks the code must never take a failure for a success.
    if (level == LEVEL_ERROR)
        d->log(level, module, std::string(), ErrorCode::OtherError, -1, -1,
               {{kReasonKey, std::string(TERMWEAVE::RecordText::withoutLineEnd(message))}});
    else
        d->log(level, module, message, 0, -1, -1, {});
}

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos,
                             const std::map<std::string, std::string>& keywords)
{
    // The message is left empty; the coded record carries only the code, the place and the
    // keywords.
    d->log(level, module, std::string(), code, rowNo, pos, keywords);
}

CCompileLogInfo* CLanguageLogger::GetErr() const
{
    return d->lastErr;
}

void CLanguageLogger::ClearErr()
{
    d->replaceLastError(nullptr);
}

CompileLogCallBack CLanguageLogger::GetCallBack() const
{
    return d->callback;
}

void CLanguageLogger::SetCallBack(CompileLogCallBack callback)
{
    d->callback = callback;
}

CompileLogLevel CLanguageLogger::GetLogLevel() const
{
    return d->level;
}

bool CLanguageLogger::IsEmitted(CompileLogLevel level) const
{
    return d->emitted(level);
}

void CLanguageLogger::SetLogLevel(CompileLogLevel level)
{
    d->level = level;
}

const std::string& CLanguageLogger::GetSourceId() const
{
    return d->sourceId;
}

void CLanguageLogger::SetSourceId(const std::string& sourceId)
{
    d->sourceId = sourceId;
}

void CLanguageLogger::SetUserdata(void* userData)
{
    d->userData = userData;
}

} // namespace LanugageV4
