#ifndef TERMWEAVE_CHECKEDJSON_H
#define TERMWEAVE_CHECKEDJSON_H

#include <memory>
#include <string>

struct cJSON;

namespace TERMWEAVE {

// A JSON value deleted with its owner (constructed with cJSON_Delete, or with a
// function that deletes without recursion).
using OwnedJson = std::unique_ptr<cJSON, void (*)(cJSON*)>;

// cJSON's calls that make something, each telling memory that ran out by throwing
// std::bad_alloc. cJSON's allocator is the host's: the libraries set no hooks of
// their own, and every block cJSON makes for them goes back to cJSON within the
// request that made it. Where cJSON found no memory it answers null, as it does for
// a text that is no JSON: a call that makes a value answers null for nothing else,
// and a parse does only for a text that JsonSyntax takes.
class CheckedJson {
public:
    CheckedJson() = delete;

    // What a cJSON call made (cJSON_CreateObject(), cJSON_AddArrayToObject(...));
    // throws for null.
    static cJSON* Made(cJSON* made);
    // `item`, which a cJSON call made, as the last member of the object under `key`,
    // or as the last element of the array; throws for a null item. The object holds
    // the key itself, not a copy: a literal or a name of a static table.
    static cJSON* Add(cJSON* object, const char* key, cJSON* item);
    static cJSON* Append(cJSON* array, cJSON* item);
    // A string or a number made and added so, under a key held as `Add` holds it.
    static cJSON* AddString(cJSON* object, const char* key, const std::string& text);
    static cJSON* AddNumber(cJSON* object, const char* key, double number);
    // The whole zero-terminated text as one JSON value, which the caller deletes;
    // null when anything but white space follows the value or the text is no JSON.
    static cJSON* Parse(const char* text);
    // A non-null item printed unformatted by cJSON, which recurses into its values.
    static std::string Print(const cJSON* item);
};

} // namespace TERMWEAVE

#endif
