#ifndef QXCOMPILER_JNI_NATIVE_CALLBACKSTD_H
#define QXCOMPILER_JNI_NATIVE_CALLBACKSTD_H

#include <string>

#include "qxcompiler/model/SLogInfo.h"

// The log callback that a request installs on its compiler.
class CallbackStd {
public:
    CallbackStd() = delete;

    // Caches the record in the log buffer of the request running on this thread,
    // which carries its own source id; dropped outside a request.
    static void Logout(const std::string& sourceId, QuixaLanugage::QXCompileLogInfo* record, void* user);
};

#endif
