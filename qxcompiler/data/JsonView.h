#ifndef QXCOMPILER_DATA_JSONVIEW_H
#define QXCOMPILER_DATA_JSONVIEW_H

#include <cjson/cJSON.h>

#include <cstddef>
#include <string>

#include "termweave/CheckedJson.h"

namespace QuixaLanugage {

typedef cJSON ZK_cJSON;

using TERMWEAVE::OwnedJson;

// How the project and system files are read: one rule for numbers, texts and keys
// that every reader follows.
class JsonView {
public:
    JsonView() = delete;

    // The whole text as one JSON value; null when it does not parse or when
    // anything but white space follows the value. Throws std::bad_alloc when the
    // parser found no memory for it (TERMWEAVE::CheckedJson).
    static ZK_cJSON* Parse(const char* text);
    // False when Parse could give no array or object of the text, which holds no
    // items then: after a byte-order mark and white space it begins with neither
    // '[' nor '{'. Such a text need not be parsed to be read as no list.
    static bool MayHoldItems(const std::string& text);
    // The member of exactly that name, or null (also for a null or non-object item).
    static ZK_cJSON* Item(const ZK_cJSON* object, const char* key);
    // The integer part of a number (clamped to the int range), 1 for true and 0 for
    // anything else.
    static int Integer(const ZK_cJSON* item);
    // A number's value, 1 for true and 0 for anything else.
    static double Double(const ZK_cJSON* item);
    // Whether the item is a number without a fraction from least to most, which
    // Integer then reads as it is written: a text, null, true or 2.5 would be read
    // as another number, and one beyond the int range clamped.
    static bool IsWholeNumber(const ZK_cJSON* item, double least, double most);
    // The text of a JSON string; null for a missing item or one of another kind,
    // which the readers report as they report a missing key.
    static const char* Text(const ZK_cJSON* item);
    // The item printed unformatted, as cJSON_PrintUnformatted prints it; empty for
    // a null item. Throws std::bad_alloc where cJSON found no memory for a value.
    // Unlike cJSON it does not recurse into the values, so it prints a value of any
    // depth (a token tree is as deep as its statement nests).
    static std::string Print(const ZK_cJSON* item);
    // Deletes the item, its values and the items after it, as cJSON_Delete does,
    // but without recursion, at any depth, and without allocating.
    static void Release(ZK_cJSON* item);

    // Where the first escaped zero character ("\u0000") stands in a JSON text, at
    // or after `from`; npos when there is none. The parser would end the text that
    // holds one there, unseen, so the readers refuse such a text instead.
    static size_t ZeroEscapeAt(const std::string& text, size_t from);
    // The first member name that an object of the tree, at any depth, holds twice;
    // null when every name is unique within its object. The lookups find only the
    // first of two such members, so the second would be lost unseen.
    static const char* DuplicateKey(const ZK_cJSON* root);
};

} // namespace QuixaLanugage

#endif
