#ifndef QXCOMPILER_JNI_NATIVE_YCOMPILERLOGOB_H
#define QXCOMPILER_JNI_NATIVE_YCOMPILERLOGOB_H

#include "qxcompiler-jni-native/JniUtil.h"
#include "qxcompiler-jni-native/JsonArrayOutputBuffer.h"

// The log buffer of one request: its records go to the request's listener as JSON
// array batches, when the next record would not fit, right after an Error record
// and at the end of the request.
class CompilerLogOB : public JsonArrayOutputBuffer {
public:
    // The source id goes back to the listener as the very string the request was
    // given (a local reference of its native call), or as the default when it is
    // null. The binding stays the caller's; without a bound listener the batches are
    // dropped.
    CompilerLogOB(jstring sourceId, _CallbackJava* binding, unsigned int size);
    ~CompilerLogOB() override;

protected:
    // True after an Error record.
    bool aftercache(void* item) override;
    // Calls the listener's batchLogout(sourceId, batch) with the environment of the
    // request's thread. A listener that throws gets no further batches of this
    // request; its exception is cleared, and the request goes on to its answer.
    void doflush(char* text) override;

private:
    jstring m_sourceId;
    _CallbackJava* m_binding;
    bool m_silenced;
};

#endif
