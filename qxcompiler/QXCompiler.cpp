#include "qxcompiler/QXCompiler.h"

#include "qxcompiler/QXCompilerPrivate.h"

#include <exception>
#include <new>

#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/text/ErrorCode.h"
#include "termweave/HostMemory.h"

namespace QuixaLanugage {

QXCompiler::QXCompiler() : d(new QXCompilerPrivate) {}

QXCompiler::~QXCompiler()
{
    delete d;
}

namespace {

// The record of a request that a throw ended. It may itself fail to allocate: then
// it is lost.
void LogEnd(QXCompiler::QXCompilerPrivate* d, int code)
{
    try {
        d->languageData->Logout(Error, QXEGlobal, code, -1, -1, {}, -1);
    } catch (const std::exception&) {
    }
}

// Memory that ran out is told once: a stage that met it may have told it already.
void LogOutOfMemory(QXCompiler::QXCompilerPrivate* d)
{
    const QXCompileLogInfo* last = d->GetErr();
    if (!last || last->GetCode() != QXError::OutOfMemory)
        LogEnd(d, QXError::OutOfMemory);
}

// The host sees a failed request with its record, never a throw. Memory that ran
// out is told as such, where C code that cannot throw met it too: what the request
// held is given back by then, so that the record has room.
template <typename Result, typename Request>
Result Guarded(QXCompiler::QXCompilerPrivate* d, Result failed, Request request)
{
    try {
        const TERMWEAVE::HostMemory::Watch memory;
        Result result = request();
        memory.check();
        return result;
    } catch (const std::bad_alloc&) {
        LogOutOfMemory(d);
    } catch (const std::exception&) {
        LogEnd(d, LanugageV4::ErrorCode::OtherError);
    }
    return failed;
}

} // namespace

bool QXCompiler::QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                           std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles)
{
    return Guarded(d, false, [&] { return d->QXCompile(files, outFiles); });
}

std::string QXCompiler::GetTokenList(const std::map<QX_INTFILE_TYPE, std::string>& files,
                                     const std::string& eventCondition, const std::string& partCondition,
                                     const std::string& trueResult, const std::string& falseResult)
{
    return Guarded(d, std::string(),
                   [&] { return d->GetTokenList(files, eventCondition, partCondition, trueResult, falseResult); });
}

void QXCompiler::SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData)
{
    d->SetLogout(sourceId, callback, userData);
}

void QXCompiler::SetIgnoredMembers(const std::vector<std::string>& names)
{
    d->SetIgnoredMembers(names);
}

bool QXCompiler::SetTextCeiling(size_t bytes)
{
    return d->SetTextCeiling(bytes);
}

QXCompileLogInfo* QXCompiler::GetErr()
{
    return d->GetErr();
}

} // namespace QuixaLanugage
