/*
 * Wraps each compiler record in a stack JniLog and caches it in this thread's request log buffer.
 */
#include "qxcompiler-jni-native/CallbackStd.h"

#include "qxcompiler-jni-native/JniLog.h"
#include "qxcompiler-jni-native/LogUtil.h"
#include "qxcompiler-jni-native/YCompilerLogOB.h"

void CallbackStd::Logout(const std::string&, QuixaLanugage::QXCompileLogInfo* record, void*)
{
    if (!g_pThreadLocalLogOB || !record)
        return;
    JniLog log(record);
    g_pThreadLocalLogOB->cache(&log);
}
