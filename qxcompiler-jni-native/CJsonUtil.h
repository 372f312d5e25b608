#ifndef QXCOMPILER_JNI_NATIVE_CJSONUTIL_H
#define QXCOMPILER_JNI_NATIVE_CJSONUTIL_H

#include <cjson/cJSON.h>

#include <string>

// JSON helpers of the bridge: reading members by kind, printing, and the version
// text of its answers.
class CJsonUtil {
public:
    CJsonUtil() = delete;

    // {"Version":version,"jniNativeVersion":jniVersion}; throws std::bad_alloc when the
    // memory is exhausted.
    static std::string MakeVersionJsonStr(const char* version, const char* jniVersion);
    // The item printed without white space, empty for none; throws std::bad_alloc
    // when the memory is exhausted.
    static std::string Print(const cJSON* item);
    // The same in a zero-terminated block of YSysDep::Calloc, null when there is no
    // memory for the block; throws std::bad_alloc when cJSON found none.
    static char* PrintBlock(const cJSON* item);
    // The element count of an array, 0 for anything else.
    static int GetArraySize(const cJSON* json);

    // The member of that name when it is of the kind read, with found set; else
    // 0, 0, the empty text or false with found cleared. Found may be null.
    static int CJsonWrapperReadInt(const cJSON* object, const char* name, bool* found);
    static double CJsonWrapperReadDouble(const cJSON* object, const char* name, bool* found);
    static std::string CJsonWrapperReadString(const cJSON* object, const char* name, bool* found);
    static bool CJsonWrapperReadBool(const cJSON* object, const char* name, bool* found);
};

#endif
