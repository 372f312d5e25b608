#ifndef QXCOMPILER_JNI_NATIVE_JSONARRAYOUTPUTBUFFER_H
#define QXCOMPILER_JNI_NATIVE_JSONARRAYOUTPUTBUFFER_H

#include "qxcompiler-jni-native/AbsOutputBuffer.h"

// Caches JsonSerializable items and hands them on as one JSON array text: records
// A and B, held as ",A,B", go out as "[A,B]".
class JsonArrayOutputBuffer : public AbsOutputBuffer {
public:
    explicit JsonArrayOutputBuffer(unsigned int size);

protected:
    // "," followed by the item's JSON.
    char* fmtin(void* item) override;
    // The text with its leading "," turned into "[" and a "]" behind it.
    char* beforeflush(char* text) override;
};

#endif
