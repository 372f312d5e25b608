/*
 * Wraps cJSON's building, parsing and printing so that a null answer caused by exhausted memory
 * becomes std::bad_alloc, while a parse of text that is no JSON still answers null.
 */
#include "termweave/CheckedJson.h"

#include <memory>
#include <new>

#include <cjson/cJSON.h>

#include "termweave/JsonSyntax.h"

namespace TERMWEAVE {

cJSON* CheckedJson::Made(cJSON* made)
{
    if (!made)
        throw std::bad_alloc();
    return made;
}

// Adding a made item takes no memory: the key is not copied, and a list only links.
cJSON* CheckedJson::Add(cJSON* object, const char* key, cJSON* item)
{
    cJSON_AddItemToObjectCS(object, key, Made(item));
    return item;
}

cJSON* CheckedJson::Append(cJSON* array, cJSON* item)
{
    cJSON_AddItemToArray(array, Made(item));
    return item;
}

cJSON* CheckedJson::AddString(cJSON* object, const char* key, const std::string& text)
{
    return Add(object, key, cJSON_CreateString(text.c_str()));
}

cJSON* CheckedJson::AddNumber(cJSON* object, const char* key, double number)
{
    return Add(object, key, cJSON_CreateNumber(number));
}

cJSON* CheckedJson::Parse(const char* text)
{
    if (!text)
        return nullptr;
    cJSON* root = cJSON_ParseWithOpts(text, nullptr, true);
    // A refused text that JsonSyntax reads as one value ending at the terminator was valid JSON,
    // so the null can only mean memory ran out.
    const char* end = root ? nullptr : JsonSyntax::ValueEnd(text);
    if (end && *end == '\0')
        throw std::bad_alloc();
    return root;
}

std::string CheckedJson::Print(const cJSON* item)
{
    // cJSON_free releases the printed buffer after it is copied into the returned string, even if
    // that copy throws.
    const std::unique_ptr<char, void (*)(void*)> printed(cJSON_PrintUnformatted(item), cJSON_free);
    if (!printed)
        throw std::bad_alloc();
    return printed.get();
}

} // namespace TERMWEAVE
