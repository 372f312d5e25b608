#include "QXCompiler.h"

#include "QXCompilerPrivate.h"

#include <exception>

#include "data/LanguageData.h"
#include "text/ErrorCode.h"

namespace QuixaLanugage {

QXCompiler::QXCompiler() : d(new QXCompilerPrivate) {}

QXCompiler::~QXCompiler()
{
    delete d;
}

bool QXCompiler::QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                           std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles)
{
    try {
        return d->QXCompile(files, outFiles);
    } catch (const std::exception&) {
        // Only exhausted memory gets here: the host sees a failed compile with its
        // record, never a throw. The record itself may fail to allocate: then it is lost.
        try {
            d->languageData->Logout(Error, QXEGlobal, LanugageV4::ErrorCode::OtherError, -1, -1, {}, -1);
        } catch (const std::exception&) {
        }
        return false;
    }
}

void QXCompiler::SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData)
{
    d->SetLogout(sourceId, callback, userData);
}

QXCompileLogInfo* QXCompiler::GetErr()
{
    return d->GetErr();
}

} // namespace QuixaLanugage
