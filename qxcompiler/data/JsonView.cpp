#include "qxcompiler/data/JsonView.h"

#include <climits>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"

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
    return TERMWEAVE::CheckedJson::Parse(text);
}

// The parser skips one byte-order mark at the start and then every byte up to the blank.
bool JsonView::MayHoldItems(const std::string& text)
{
    size_t at = CStringUtil::SkipByteOrderMark(text);
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ' && text[at] != '\0')
        ++at;
    return at < text.size() && (text[at] == '[' || text[at] == '{');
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

namespace {

// An object or array being printed: the next of its values, and what ends it.
struct OpenContainer {
    const ZK_cJSON* next;
    bool object;
    bool first;
};

bool IsContainer(const ZK_cJSON* item)
{
    return cJSON_IsArray(item) || cJSON_IsObject(item);
}

// A member name, as cJSON writes it.
void AppendName(const char* name, std::string& text)
{
    const OwnedJson quoted(TERMWEAVE::CheckedJson::Made(cJSON_CreateStringReference(name)), cJSON_Delete);
    text += TERMWEAVE::CheckedJson::Print(quoted.get());
}

// Opens a container on the list, or writes any other value whole, as cJSON writes it.
void AppendValue(const ZK_cJSON* item, std::string& text, std::vector<OpenContainer>& open)
{
    if (!IsContainer(item)) {
        text += TERMWEAVE::CheckedJson::Print(item);
        return;
    }
    const bool object = cJSON_IsObject(item);
    text += object ? '{' : '[';
    open.push_back({item->child, object, true});
}

// The item and everything below it, without recursion.
void AppendTree(const ZK_cJSON* item, std::string& text)
{
    std::vector<OpenContainer> open;
    AppendValue(item, text, open);
    while (!open.empty()) {
        OpenContainer& container = open.back();
        const ZK_cJSON* value = container.next;
        if (!value) {
            text += container.object ? '}' : ']';
            open.pop_back();
            continue;
        }
        container.next = value->next;
        if (!container.first)
            text += ',';
        container.first = false;
        if (container.object) {
            AppendName(value->string, text);
            text += ':';
        }
        AppendValue(value, text, open);
    }
}

} // namespace

std::string JsonView::Print(const ZK_cJSON* item)
{
    std::string text;
    if (item)
        AppendTree(item, text);
    return text;
}

// Each item's values are put in the list before the items behind it, so that the
// walk needs no list of its own: a release allocates nothing, and runs in destructors
// and where memory has run out.
void JsonView::Release(ZK_cJSON* item)
{
    while (item) {
        // A reference does not own what it points at, and cJSON leaves that alone.
        if (!(item->type & cJSON_IsReference) && item->child) {
            ZK_cJSON* last = item->child;
            while (last->next)
                last = last->next;
            last->next = item->next;
            item->next = item->child;
            item->child = nullptr;
        }
        ZK_cJSON* next = item->next;
        item->next = nullptr;
        item->prev = nullptr;
        cJSON_Delete(item);
        item = next;
    }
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
