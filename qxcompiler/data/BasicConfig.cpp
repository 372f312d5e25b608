/*
 * Reads a project's BasicConfig object: the file type as an integer, then four text settings from
 * a table of keys and member pointers, noting each setting that is not a text.
 */
#include "qxcompiler/data/BasicConfig.h"

namespace QuixaLanugage {

namespace {

const std::pair<const char*, std::string BasicConfig::*> kTextSettings[] = {
    {"Y_CONFIG_VM_FILE_VERSION", &BasicConfig::vmFileVersion},
    {"Y_CONFIG_VM_FILE_VAR", &BasicConfig::vmFileVar},
    {"Y_CONFIG_VM_FILE_FUN", &BasicConfig::vmFileFun},
    {"Y_CONFIG_LOGIC_NO", &BasicConfig::logicNo},
};

const char kFileTypeKey[] = "Y_CONFIG_VM_FILE_TYPE";

} // namespace

bool BasicConfig::SetConfig(ZK_cJSON* basicConfig)
{
    // Cleared first so that the answer and the map cover only this call's keys.
    errorMap.clear();
    if (const ZK_cJSON* fileType = JsonView::Item(basicConfig, kFileTypeKey))
        vmFileType = JsonView::Integer(fileType);
    for (const auto& [key, field] : kTextSettings) {
        const ZK_cJSON* item = JsonView::Item(basicConfig, key);
        if (!item)
            continue;
        // A value of another kind leaves the field as it was and records the key with the value as
        // printed.
        if (const char* text = JsonView::Text(item))
            this->*field = text;
        else
            errorMap.emplace(key, JsonView::Print(item));
    }
    return errorMap.empty();
}

} // namespace QuixaLanugage
