#ifndef QXCOMPILER_MODEL_COMPILELOG_H
#define QXCOMPILER_MODEL_COMPILELOG_H

#include <map>
#include <string>

#include "qxcompiler/model/SLogInfo.h"

namespace QuixaLanugage {

// Makes log records and delivers each to the callback, or prints its line on
// standard output when none is set. It filters nothing and keeps nothing: the
// returned record belongs to the caller.
class CCompileLog {
public:
    CCompileLog();
    CCompileLog(const CCompileLog&) = delete;
    CCompileLog& operator=(const CCompileLog&) = delete;
    ~CCompileLog();

    void setCallBack(QXLogCallBack callback);
    QXLogCallBack getCallBack() const;

    QXCompileLogInfo* Logout(const std::string& name, QXCompileLogLevel level, QXCompileModule module, int code,
                             int row, int pos, const std::map<std::string, std::string>& keywords, void* user,
                             int logicNo);
    QXCompileLogInfo* Logout(const std::string& name, QXCompileLogLevel level, QXCompileModule module,
                             const std::string& message, void* user, int logicNo);

private:
    class CCompileLogPrivate;
    CCompileLogPrivate* d;
};

} // namespace QuixaLanugage

#endif
