#include "qxcompiler-jni-native/JsonSerializable.h"

#include "qxcompiler-jni-native/CJsonUtil.h"

char* JsonSerializable::Convert2JsonStr()
{
    cJSON* json = Convert2Json();
    char* block = CJsonUtil::PrintBlock(json);
    cJSON_Delete(json);
    return block;
}
