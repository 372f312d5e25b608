#include "qxcompiler/data/JsonView.h"

#include <climits>
#include <cmath>

namespace QuixaLanugage {

ZK_cJSON* JsonView::Parse(const char* text)
{
    return text ? cJSON_ParseWithOpts(text, nullptr, true) : nullptr;
}

ZK_cJSON* JsonView::Item(const ZK_cJSON* object, const char* key)
{
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

int JsonView::Integer(const ZK_cJSON* item)
{
    if (cJSON_IsTrue(item))
        return 1;
    if (!cJSON_IsNumber(item))
        return 0;
    const double number = std::trunc(item->valuedouble);
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}

double JsonView::Double(const ZK_cJSON* item)
{
    if (cJSON_IsTrue(item))
        return 1;
    return cJSON_IsNumber(item) ? item->valuedouble : 0;
}

const char* JsonView::Text(const ZK_cJSON* item)
{
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

std::string JsonView::Print(const ZK_cJSON* item)
{
    char* printed = item ? cJSON_PrintUnformatted(item) : nullptr;
    const std::string text = printed ? printed : "";
    cJSON_free(printed);
    return text;
}

} // namespace QuixaLanugage
