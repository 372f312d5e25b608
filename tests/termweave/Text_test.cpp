// The engine's own text tools: splitting, base64, character counts, whole-text JSON.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include "termweave/GlossaryText.h"

using TERMWEAVE::GlossaryText;

TEST(TermweaveText, SplitKeepsLeadingAndInnerEmptyPieces)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},     {"甲、乙", {"甲", "乙"}}, {"甲、", {"甲"}}, {"、乙", {"", "乙"}}, {"甲、、乙", {"甲", "", "乙"}},
        {"、", {""}}, {"甲", {"甲"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(GlossaryText::split(c.first, "、"), c.second);
    }
    EXPECT_EQ(GlossaryText::join({"a", "", "b"}, "、"), "a、、b");
}

TEST(TermweaveText, Base64StopsAtPaddingOrForeignCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {"aGVsbG8=", "hello"},    {"aGVsbG8", "hello"}, {"aGVsbA==", "hell"},  {"aGVs", "hel"},
        {"aGVsb", "hel"},         {"=aGVs", ""},        {"aGVs\nbG8=", "hel"}, {"", ""},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(GlossaryText::decodeBase64(c.first), c.second);
    }
}

TEST(TermweaveText, CharactersAreCodePoints)
{
    EXPECT_EQ(GlossaryText::countChars(""), 0u);
    EXPECT_EQ(GlossaryText::countChars("ab"), 2u);
    EXPECT_EQ(GlossaryText::countChars("打开客厅灯、"), 6u);
    EXPECT_EQ(GlossaryText::countChars("a\xF0\x9F\x98\x80"), 2u); // four bytes, one character
}

TEST(TermweaveText, JsonMustFillTheWholeText)
{
    for (const char* text : {"[1]", " {\"a\":1} ", "5", "\"s\""}) {
        cJSON* root = GlossaryText::parseJson(text);
        EXPECT_NE(root, nullptr) << text;
        cJSON_Delete(root);
    }
    for (const std::string& text : {std::string("[1] x"), std::string("[1][2]"), std::string("error"), std::string(""),
                                    std::string("[1]\0[2]", 7)})
        EXPECT_EQ(GlossaryText::parseJson(text), nullptr) << text;
}
