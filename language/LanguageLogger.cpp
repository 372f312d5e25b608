#include "LanguageLogger.h"

#include <cstdio>

namespace LanugageV4 {

class CLanguageLoggerPrivate {
public:
    CompileLogCallBack callback = nullptr;
    std::string sourceId = "default";
    CCompileLogInfo* lastErr = nullptr;
    CompileLogLevel level = LEVEL_ERROR;
    void* userData = nullptr;

    bool emitted(CompileLogLevel recordLevel) const { return recordLevel >= level; }

    // Whether a record of this level is made at all: an Error record is always
    // kept as the last error, even when the level hides it from the output.
    bool wanted(CompileLogLevel recordLevel) const
    {
        return emitted(recordLevel) || recordLevel == LEVEL_ERROR;
    }

    void emit(CCompileLogInfo* record)
    {
        if (emitted(record->GetLevel())) {
            if (callback)
                callback(sourceId, record, userData);
            else
                std::printf("%s\n", record->ToString().c_str());
        }
        if (record->GetLevel() == LEVEL_ERROR)
            replaceLastError(record);
        else
            delete record;
    }

    void replaceLastError(CCompileLogInfo* record)
    {
        delete lastErr;
        lastErr = record;
    }
};

CLanguageLogger::CLanguageLogger() : d(new CLanguageLoggerPrivate) {}

CLanguageLogger::CLanguageLogger(const std::string& sourceId, CompileLogLevel level,
                                 CompileLogCallBack callback, void* userData)
    : d(new CLanguageLoggerPrivate)
{
    d->callback = callback;
    d->sourceId = sourceId;
    d->level = level;
    d->userData = userData;
}

CLanguageLogger::~CLanguageLogger()
{
    delete d->lastErr;
    delete d;
}

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module,
                             const std::string& message)
{
    if (d->wanted(level))
        d->emit(new CCompileLogInfo(level, message, module, 0, -1, -1, {}));
}

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module, int code, int rowNo,
                             int pos, const std::map<std::string, std::string>& keywords)
{
    if (d->wanted(level))
        d->emit(new CCompileLogInfo(level, "", module, code, rowNo, pos, keywords));
}

CCompileLogInfo* CLanguageLogger::GetErr() const { return d->lastErr; }

void CLanguageLogger::ClearErr() { d->replaceLastError(nullptr); }

CompileLogCallBack CLanguageLogger::GetCallBack() const { return d->callback; }

void CLanguageLogger::SetCallBack(CompileLogCallBack callback) { d->callback = callback; }

CompileLogLevel CLanguageLogger::GetLogLevel() const { return d->level; }

bool CLanguageLogger::IsEmitted(CompileLogLevel level) const { return d->emitted(level); }

void CLanguageLogger::SetLogLevel(CompileLogLevel level) { d->level = level; }

const std::string& CLanguageLogger::GetSourceId() const { return d->sourceId; }

void CLanguageLogger::SetSourceId(const std::string& sourceId) { d->sourceId = sourceId; }

void CLanguageLogger::SetUserdata(void* userData) { d->userData = userData; }

} // namespace LanugageV4
