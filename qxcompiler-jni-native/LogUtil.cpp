/*
 * Keeps the process-wide defaults for new requests. It also routes the bridge's own records into
 * the log buffer of the request on the calling thread, dropping them when this thread runs none.
 */
#include "qxcompiler-jni-native/LogUtil.h"

#include <atomic>

#include "language/ErrorCode.h"
#include "qxcompiler-jni-native/JniLog.h"
#include "qxcompiler-jni-native/YCompilerLogOB.h"
#include "qxcompiler/api/QxInputLimit.h"

// Each thread sees its own pair, so requests on different threads never share a buffer.
thread_local JNIEnv* g_pThreadLocalEvn = nullptr;
thread_local CompilerLogOB* g_pThreadLocalLogOB = nullptr;

namespace {

// Requests on any thread read them when they start.
std::atomic<unsigned int> gDefaultBufferSize{5120};
std::atomic<size_t> gTextCeiling{QuixaLanugage::kDefaultTextCeiling};

} // namespace

unsigned int y_get_default_buf_size()
{
    return gDefaultBufferSize.load();
}

void y_set_default_buf_size(unsigned int size)
{
    gDefaultBufferSize.store(size);
}

size_t y_get_text_ceiling()
{
    return gTextCeiling.load();
}

void y_set_text_ceiling(size_t bytes)
{
    gTextCeiling.store(bytes);
}

std::unique_ptr<QuixaLanugage::QXCompileLogInfo> y_jni_record(QuixaLanugage::QXCompileLogLevel level, int code,
                                                              const std::map<std::string, std::string>& keywords)
{
    return std::make_unique<QuixaLanugage::QXCompileLogInfo>(-1, level, "", QuixaLanugage::QXEGlobal, code, -1, -1,
                                                             keywords);
}

void y_jni_log_ex(QuixaLanugage::QXCompileLogLevel level, int code, const std::string& text)
{
    // This is checked before the record is built, so nothing is allocated outside a request.
    if (!g_pThreadLocalLogOB)
        return;
    y_jni_log_record(*y_jni_record(level, code, {{LanugageV4::kReasonKey, text}}));
}

void y_jni_log_record(const QuixaLanugage::QXCompileLogInfo& record)
{
    if (!g_pThreadLocalLogOB)
        return;
    // The view lives only for this call, and it holds just a pointer to the caller's record.
    JniLog log(&record);
    g_pThreadLocalLogOB->cache(&log);
}
