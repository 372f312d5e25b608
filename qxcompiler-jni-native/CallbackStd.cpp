#include "CallbackStd.h"

#include "JniLog.h"
#include "LogUtil.h"
#include "YCompilerLogOB.h"

void CallbackStd::Logout(const std::string&, QuixaLanugage::QXCompileLogInfo* record, void*)
{
    if (!g_pThreadLocalLogOB || !record)
        return;
    JniLog log(record);
    g_pThreadLocalLogOB->cache(&log);
}
