/*
 * Reads the group array into YlcFileInfoData records appended to fileInfoList, which owns them
 * until the destructor deletes them.
 */
#include "qxcompiler/data/YlcFileInfo.h"

#include <cmath>
#include <memory>

#include "qxcompiler/data/JsonFields.h"

namespace QuixaLanugage {

YlcFileInfo::~YlcFileInfo()
{
    for (YlcFileInfoData* group : fileInfoList)
        delete group;
}

std::pair<std::string, std::string> YlcFileInfo::SetYlcFileInfoConfig(ZK_cJSON* groups)
{
    const ZK_cJSON* element = nullptr;
    cJSON_ArrayForEach(element, groups)
    {
        // Held by a unique_ptr so that a group rejected midway is freed; only a fully read group
        // is released into the list.
        auto group = std::make_unique<YlcFileInfoData>();
        if (const char* missing = JsonFields(element).Text("ylcId", group->ylcId).Present("logicNoList").Missing())
            return {"format", missing};
        const ZK_cJSON* number = nullptr;
        cJSON_ArrayForEach(number, JsonView::Item(element, "logicNoList"))
        {
            // 2.5 names no statement; read as 2 it would pack another one than meant.
            if (cJSON_IsNumber(number) && number->valuedouble != std::floor(number->valuedouble))
                return {"data", "logicNoList:" + JsonView::Print(number)};
            group->logicNoList.push_back(JsonView::Integer(number));
        }
        fileInfoList.push_back(group.release());
    }
    return {};
}

} // namespace QuixaLanugage
