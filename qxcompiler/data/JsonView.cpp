#include "qxcompiler/data/JsonView.h"

#include <climits>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace QuixaLanugage {

namespace {

// The escape of the zero character behind its backslash. "\\u0000" is an escaped
// backslash before plain text: each backslash found starts an escape of two
// characters at least, so the search goes on behind it.
constexpr std::string_view kZeroEscape = "u0000";

// One object or array on the way from the root down to the item looked at: the next
// of its items and the member names seen so far.
struct NameLevel {
    const ZK_cJSON* next;
    std::unordered_set<std::string_view> names;
};

} // namespace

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

bool JsonView::IsWholeNumber(const ZK_cJSON* item, double least, double most)
{
    if (!cJSON_IsNumber(item))
        return false;
    const double number = item->valuedouble;
    return number == std::floor(number) && number >= least && number <= most;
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

size_t JsonView::ZeroEscapeAt(const std::string& text, size_t from)
{
    for (size_t at = text.find('\\', from); at != std::string::npos; at = text.find('\\', at + 2))
        if (text.compare(at + 1, kZeroEscape.size(), kZeroEscape) == 0)
            return at;
    return std::string::npos;
}

const char* JsonView::DuplicateKey(const ZK_cJSON* root)
{
    // One walk in text order, a set of names per object, and no recursion however
    // deeply the text nests.
    std::vector<NameLevel> path;
    if (root)
        path.push_back({root->child, {}});
    while (!path.empty()) {
        NameLevel& level = path.back();
        const ZK_cJSON* item = level.next;
        if (!item) {
            path.pop_back();
            continue;
        }
        level.next = item->next;
        if (item->string && !level.names.insert(item->string).second)
            return item->string;
        if (item->child)
            path.push_back({item->child, {}});
    }
    return nullptr;
}

} // namespace QuixaLanugage
