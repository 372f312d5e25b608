/*
 * Reads, prints and builds cJSON values for the bridge. Every typed read goes through Member,
 * which looks a name up only in an object and drops a member of the wrong kind. A missing member,
 * a member of the wrong kind and a non-object all give the zero default and a cleared found flag.
 * Printing goes through JsonView, and PrintBlock copies that text into a Calloc block.
 */
#include "qxcompiler-jni-native/CJsonUtil.h"

#include <cstring>

#include "qxcompiler-jni-native/YSysDep.h"
#include "qxcompiler/data/JsonView.h"
#include "termweave/CheckedJson.h"

namespace {

// The member of that name when `isKind` accepts it, else null; `found` tells which.
const cJSON* Member(const cJSON* object, const char* name, cJSON_bool (*isKind)(const cJSON*), bool* found)
{
    // Null and non-objects are never searched, and the lookup is case-sensitive, so "version" does
    // not find "Version".
    const cJSON* item = cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, name) : nullptr;
    if (item && !isKind(item))
        item = nullptr;
    if (found)
        *found = item != nullptr;
    return item;
}

} // namespace

std::string CJsonUtil::MakeVersionJsonStr(const char* version, const char* jniVersion)
{
    // The owner deletes the object on every exit, also when an add throws.
    const QuixaLanugage::OwnedJson json(TERMWEAVE::CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    TERMWEAVE::CheckedJson::AddString(json.get(), "Version", version);
    TERMWEAVE::CheckedJson::AddString(json.get(), "jniNativeVersion", jniVersion);
    return Print(json.get());
}

std::string CJsonUtil::Print(const cJSON* item)
{
    return QuixaLanugage::JsonView::Print(item);
}

char* CJsonUtil::PrintBlock(const cJSON* item)
{
    const std::string printed = Print(item);
    // Print has already thrown, if it throws at all, before this block exists; the extra byte
    // stays untouched as the terminator.
    auto* block = static_cast<char*>(YSysDep::Calloc(static_cast<unsigned int>(printed.size() + 1)));
    if (block)
        std::memcpy(block, printed.data(), printed.size());
    return block;
}

int CJsonUtil::GetArraySize(const cJSON* json)
{
    return cJSON_IsArray(json) ? cJSON_GetArraySize(json) : 0;
}

int CJsonUtil::CJsonWrapperReadInt(const cJSON* object, const char* name, bool* found)
{
    const cJSON* item = Member(object, name, cJSON_IsNumber, found);
    // Here valueint is cJSON's truncated int, so 2.7 reads as 2.
    return item ? item->valueint : 0;
}

double CJsonUtil::CJsonWrapperReadDouble(const cJSON* object, const char* name, bool* found)
{
    const cJSON* item = Member(object, name, cJSON_IsNumber, found);
    return item ? item->valuedouble : 0;
}

std::string CJsonUtil::CJsonWrapperReadString(const cJSON* object, const char* name, bool* found)
{
    const cJSON* item = Member(object, name, cJSON_IsString, found);
    return item ? item->valuestring : "";
}

bool CJsonUtil::CJsonWrapperReadBool(const cJSON* object, const char* name, bool* found)
{
    const cJSON* item = Member(object, name, cJSON_IsBool, found);
    return item ? cJSON_IsTrue(item) : false;
}
