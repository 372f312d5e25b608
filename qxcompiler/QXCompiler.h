#ifndef QXCOMPILER_QXCOMPILER_H
#define QXCOMPILER_QXCOMPILER_H

#include <map>
#include <string>
#include <vector>

#include "QXFileType.h"
#include "emit/QXFileInfo.h"
#include "model/SLogInfo.h"

namespace QuixaLanugage {

// The home-automation compiler. One object answers one request: its data is
// never cleared, so a second request would meet the tables and the kept error
// of the first.
class QXCompiler {
public:
    class QXCompilerPrivate;

    QXCompiler();
    QXCompiler(const QXCompiler&) = delete;
    QXCompiler& operator=(const QXCompiler&) = delete;
    virtual ~QXCompiler();

    // Compiles the user, project and system texts into one YLC file per output
    // group, and in the Debug model also its rule-language text (TXT) and its
    // list of variables and functions (MONI). Hand in an empty map: every record
    // put into it is the caller's to delete; a null entry stands for a group that
    // failed, at the same index in every list. True only when every group
    // compiled, fitted its limits and no Error record was logged.
    bool QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                   std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    // Where the records of the request go, before the request. The source id also
    // names the rule-language compiler's records.
    void SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData);
    // The last Error record, owned by the compiler; null when none was logged.
    QXCompileLogInfo* GetErr();

private:
    QXCompilerPrivate* d;
};

} // namespace QuixaLanugage

#endif
