// The reader that tells a text cJSON refused for want of memory from one that is no
// JSON: every text it takes, cJSON reads; where the two differ, it is the stricter.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>

#include "termweave/JsonSyntax.h"

namespace {

using TERMWEAVE::JsonSyntax;

// What the reader makes of a text: no value at its start, a value and more behind it
// (which cJSON_Parse reads and cJSON_ParseWithOpts refuses when it must end the text),
// or one value and white space.
enum class Reading { None, Prefix, Whole };

Reading ReadingOf(const std::string& text)
{
    const char* end = JsonSyntax::ValueEnd(text.c_str());
    if (!end)
        return Reading::None;
    return *end == '\0' ? Reading::Whole : Reading::Prefix;
}

bool CJsonReads(const std::string& text, Reading reading)
{
    cJSON* root = cJSON_ParseWithOpts(text.c_str(), nullptr, reading == Reading::Whole);
    cJSON_Delete(root);
    return root != nullptr;
}

struct Row {
    std::string text;
    Reading reading;
};

void CheckRows(const std::initializer_list<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(ReadingOf(row.text), row.reading);
        if (row.reading != Reading::None) {
            EXPECT_TRUE(CJsonReads(row.text, row.reading));
        }
    }
}

std::string Nested(int depth, const std::string& inner)
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonSyntax, ReadsTheJsonOfRfc8259AsCJsonDoes)
{
    CheckRows({
        {"0", Reading::Whole},
        {"-0", Reading::Whole},
        {"-3.25", Reading::Whole},
        {"1e5", Reading::Whole},
        {"2E-3", Reading::Whole},
        {"0.25e+10", Reading::Whole},
        {"1e400", Reading::Whole},
        {"\"\"", Reading::Whole},
        {R"("\u00e9\uD83D\uDE00\"\\\/\b\f\n\r\t")", Reading::Whole},
        {R"("\u0000")", Reading::Whole},
        {"\"\xE4\xB8\xAD\"", Reading::Whole},
        {"true", Reading::Whole},
        {"false", Reading::Whole},
        {"null", Reading::Whole},
        {"[]", Reading::Whole},
        {"{ }", Reading::Whole},
        {" [1, [2 ,{\"a\" : null}], \"x\"]\r\n", Reading::Whole},
        {R"({"a":1,"a":2})", Reading::Whole},
        {"\t{\"\":{\"b\":[true,false]}}\n", Reading::Whole},
    });
}

// Where cJSON takes more than RFC 8259, or less.
TEST(JsonSyntax, FollowsCJsonWhereItDiffersFromRfc8259)
{
    CheckRows({
        // Any byte inside a string, control characters and bytes that are no UTF-8 too.
        {"\"a\tb\x01\x1F\"", Reading::Whole},
        {"\"\xFF\xFE\"", Reading::Whole},
        // One byte-order mark before the value, and only there.
        {"\xEF\xBB\xBF {}", Reading::Whole},
        {" \xEF\xBB\xBF{}", Reading::None},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", Reading::None},
        {"\xEF\xBB\xBF", Reading::None},
        // A surrogate escape only as a pair, high before low.
        {R"("\uDBFF\uDFFF")", Reading::Whole},
        {R"("\uD800")", Reading::None},
        {R"("\uD800x")", Reading::None},
        {R"("\uDC00")", Reading::None},
        {R"("\uDC00\uD800")", Reading::None},
        {R"("\uD800\uD800")", Reading::None},
        {R"("\uD800\u0041")", Reading::None},
        {R"("\uD83D\\uDE00")", Reading::None},
        {R"({"\uDC00":1})", Reading::None},
        // cJSON_Parse reads what begins with a value, whatever follows it.
        {"[1] x", Reading::Prefix},
        {"1 2", Reading::Prefix},
        {"{}}", Reading::Prefix},
        {"nullx", Reading::Prefix},
        {"0x10", Reading::Prefix},
        {"01", Reading::Prefix},
    });
}

// Texts that cJSON reads and this reader does not: were cJSON refused a block as it
// reads one, the text is told as no JSON.
TEST(JsonSyntax, IsStricterThanCJsonInPlaces)
{
    const std::string longest(JsonSyntax::kLongestNumber, '1');
    CheckRows({
        {"[" + longest + "]", Reading::Whole},
        {"[1" + longest + "]", Reading::None},
        {"[01]", Reading::None},
        {"[1.]", Reading::None},
        {"[-.5]", Reading::None},
        {"[1.e5]", Reading::None},
        {R"("\u12G4")", Reading::None},
        {"[\x01" "1]", Reading::None},
        {"[1]\x0B", Reading::Prefix},
    });
}

TEST(JsonSyntax, RefusesWhatIsNoJson)
{
    CheckRows({
        {"", Reading::None},
        {" \n", Reading::None},
        {"[1,]", Reading::None},
        {"[,1]", Reading::None},
        {"[1 2]", Reading::None},
        {"[1", Reading::None},
        {"]", Reading::None},
        {R"({"a":1,})", Reading::None},
        {"{a:1}", Reading::None},
        {"{1:1}", Reading::None},
        {R"({"a"})", Reading::None},
        {R"({"a":})", Reading::None},
        {R"({"a"::1})", Reading::None},
        {R"({"a":1 "b":2})", Reading::None},
        {R"(["a":1])", Reading::None},
        {"'a'", Reading::None},
        {"+1", Reading::None},
        {".5", Reading::None},
        {"-", Reading::None},
        {"[1e]", Reading::None},
        {"[1e+]", Reading::None},
        {"[-inf]", Reading::None},
        {"NULL", Reading::None},
        {"tru", Reading::None},
        {"\"abc", Reading::None},
        {"\"abc\\", Reading::None},
        {R"("\q")", Reading::None},
        {R"("\x41")", Reading::None},
        {R"("\u12")", Reading::None},
        {R"("\U0041")", Reading::None},
        {"/*c*/1", Reading::None},
    });
}

// cJSON reads values nested CJSON_NESTING_LIMIT deep, arrays and objects alike, and
// no deeper; the reader keeps no list and takes no stack to follow them.
TEST(JsonSyntax, NestsAsDeepAsCJsonAndNoDeeper)
{
    const int limit = CJSON_NESTING_LIMIT;
    std::string objects;
    for (int i = 0; i < limit; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(limit, '}');
    CheckRows({
        {Nested(limit, ""), Reading::Whole},
        {Nested(limit - 1, "{}"), Reading::Whole},
        {objects, Reading::Whole},
        {Nested(limit + 1, ""), Reading::None},
        {Nested(limit, "{}"), Reading::None},
        {"[" + objects + "]", Reading::None},
        {std::string(1 << 20, '['), Reading::None},
    });
}

} // namespace
