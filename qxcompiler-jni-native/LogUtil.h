#ifndef QXCOMPILER_JNI_NATIVE_LOGUTIL_H
#define QXCOMPILER_JNI_NATIVE_LOGUTIL_H

#include <jni.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "qxcompiler/model/SLogInfo.h"

class CompilerLogOB;

// The request running on this thread: the environment of its native call and its
// log buffer (null outside a request, when records have nowhere to go).
extern thread_local JNIEnv* g_pThreadLocalEvn;
extern thread_local CompilerLogOB* g_pThreadLocalLogOB;

// The texts the bridge logs itself.
namespace JniMessage {
constexpr const char kNullString[] = "jstring is null.";
constexpr const char kSmallBuffer[] = "buffer size must be more than 512 bytes!";
constexpr const char kSplitJson[] = "splitJson is not a json text.";
constexpr const char kSplitJsonZero[] = "splitJson holds a zero character.";
constexpr const char kSplitJsonNotObject[] = "splitJson is not a json object.";
constexpr const char kSplitJsonNotText[] = "splitJson has a part that is not a text.";
constexpr const char kSplitJsonDuplicate[] = "splitJson holds a member name twice.";
// Behind the name of a text that is larger than a request may carry, before the ceiling.
constexpr const char kLongerThan[] = " is longer than ";
constexpr const char kBytes[] = " bytes.";
// A ceiling on texts that no host may set: before the highest one and behind it.
constexpr const char kCeilingRange[] = "text ceiling must be from 1 to ";
constexpr const char kCeilingBytes[] = " bytes!";
// The keywords of a text refused as no UTF-16: which text, and the index of its
// first lone surrogate.
constexpr const char kTextName[] = "名称";
constexpr const char kLoneSurrogate[] = "孤立代理项偏移";
} // namespace JniMessage

// The source id of a request that gives none, or an empty one.
constexpr const char kDefaultSourceId[] = "global";

// The smallest log buffer a host may set; a request's records go out in batches
// of at most the buffer's size.
constexpr unsigned int kMinBufferSize = 512;

// The size of the log buffer of every request started from now on.
unsigned int y_get_default_buf_size();
void y_set_default_buf_size(unsigned int size);
// The ceiling on each text of every request started from now on.
size_t y_get_text_ceiling();
void y_set_text_ceiling(size_t bytes);

// A record of the bridge itself: of no statement, module QXEGlobal, and of no row
// or position (-1), as the compiler's records of a whole text. Its code says what
// failed: a host that checks the code never takes a failure for a success.
std::unique_ptr<QuixaLanugage::QXCompileLogInfo> y_jni_record(QuixaLanugage::QXCompileLogLevel level, int code,
                                                              const std::map<std::string, std::string>& keywords);
// A record of the bridge into the buffer of the request running on this thread,
// its text under the keyword kReasonKey; dropped outside a request.
void y_jni_log_ex(QuixaLanugage::QXCompileLogLevel level, int code, const std::string& text);
// The same for a record made whole.
void y_jni_log_record(const QuixaLanugage::QXCompileLogInfo& record);

#endif
