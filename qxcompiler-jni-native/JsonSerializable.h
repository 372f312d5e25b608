#ifndef QXCOMPILER_JNI_NATIVE_JSONSERIALIZABLE_H
#define QXCOMPILER_JNI_NATIVE_JSONSERIALIZABLE_H

#include <cjson/cJSON.h>

// A record that the log buffers can cache as JSON.
class JsonSerializable {
public:
    // The record's JSON without white space, in a block of YSysDep::Calloc that the
    // caller releases with YSysDep::Free; null when the memory is exhausted.
    virtual char* Convert2JsonStr();
    virtual ~JsonSerializable() = default;

    // The record's JSON object, which the caller deletes; throws std::bad_alloc when
    // the memory is exhausted.
    virtual cJSON* Convert2Json() const = 0;
};

#endif
