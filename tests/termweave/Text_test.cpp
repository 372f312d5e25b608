// The engine's own text tools: splitting, base64, character counts, whole-text JSON,
// script text in a record.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include "termweave/GlossaryCover.h"
#include "termweave/GlossaryText.h"
#include "termweave/RecordText.h"
#include "tests/termweave/GlossaryFixture.h"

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

// One line of UTF-8 that moves no terminal: control characters and bytes that
// are no part of UTF-8 are escaped, the tab stays, and the cut falls between
// characters with at most 4 KiB shown.
TEST(TermweaveText, ScriptTextInARecordIsOneBoundedLineOfUtf8)
{
    const std::string full(4096, 'a');
    const struct {
        std::string text;
        std::string shown;
        bool plain;
    } cases[] = {
        {"", "", true},
        {"tab\tstays 我", "tab\tstays 我", true},
        {"\n\r\x1b[2J\x7f", "\\x0A\\x0D\\x1B[2J\\x7F", false},
        {std::string("nul\0end", 7), "nul\\x00end", false},
        // C1 controls, a CSI among them, are escaped byte by byte; U+00A0 is not one.
        {"\xc2\x9b"
         "2J\xc2\x85\xc2\xa0",
         "\\xC2\\x9B2J\\xC2\\x85\xc2\xa0", false},
        // A lone continuation byte, a truncated sequence, an overlong form, a
        // surrogate and a code point past U+10FFFF.
        {"\x80|\xe6\x88|\xc0\xaf|\xed\xa0\x80|\xf4\x90\x80\x80",
         "\\x80|\\xE6\\x88|\\xC0\\xAF|\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80", false},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", true},
        {full, full, true},
        {full + "b", full + "…(cut)", true},
        // A character that would pass the limit is left out whole, and so is an escape.
        {std::string(4094, 'a') + "我", std::string(4094, 'a') + "…(cut)", true},
        {std::string(4093, 'a') + "\n", std::string(4093, 'a') + "…(cut)", false},
        {std::string(4092, 'a') + "\n", std::string(4092, 'a') + "\\x0A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(GlossaryText::forRecord(c.text), c.shown);
        // A record of a long text copies no more of it than it shows.
        EXPECT_EQ(GlossaryText::forRecord(GlossaryText::shownPart(c.text)), c.shown);
        EXPECT_EQ(GlossaryText::isPlain(c.text), c.plain);
    }
    EXPECT_EQ(GlossaryText::forRecord(std::string(1 << 20, '\n')).size(), 4096 + sizeof "…(cut)" - 1);
    for (const std::string& longer : {std::string(4093, 'a') + "\xf0\x9f\x98\x80" + std::string(20, 'b'),
                                      std::string(4095, 'a') + "我我我我我我", std::string(5000, '\n')}) {
        SCOPED_TRACE(longer.size());
        EXPECT_EQ(GlossaryText::forRecord(GlossaryText::shownPart(longer)), GlossaryText::forRecord(longer));
        EXPECT_LT(GlossaryText::shownPart(longer).size(), longer.size());
    }
}

// Each end of each range of characters unsafe to show, and a neighbour just
// outside it: a record writes every byte of the first as \xHH, the tab aside.
// A conversion is refused for control characters only: the rule language keeps
// an invisible or direction character as the script wrote it.
TEST(TermweaveText, InvisibleAndDirectionCharactersAreEscapedInARecordOnly)
{
    const struct {
        const char* text;
        const char* shown;
        bool plain;
    } cases[] = {
        {"\x1F", "\\x1F", false},
        {"\t", "\t", true},
        {" ", " ", true},
        {"~", "~", true},
        {"\x7F", "\\x7F", false},
        {"\xC2\x80", "\\xC2\\x80", false},
        {"\xC2\x9F", "\\xC2\\x9F", false},
        {"\xC2\xA0", "\xC2\xA0", true},
        {"\xC2\xAC", "\xC2\xAC", true}, // U+00AC
        {"\xC2\xAD", "\\xC2\\xAD", true},
        {"\xC2\xAE", "\xC2\xAE", true},
        {"\xCD\x8E", "\xCD\x8E", true}, // U+034E
        {"\xCD\x8F", "\\xCD\\x8F", true},
        {"\xCD\x90", "\xCD\x90", true},
        {"\xD8\x9B", "\xD8\x9B", true}, // U+061B
        {"\xD8\x9C", "\\xD8\\x9C", true},
        {"\xD8\x9D", "\xD8\x9D", true},
        {"\xE1\x85\x9E", "\xE1\x85\x9E", true}, // U+115E
        {"\xE1\x85\x9F", "\\xE1\\x85\\x9F", true},
        {"\xE1\x85\xA0", "\\xE1\\x85\\xA0", true},
        {"\xE1\x85\xA1", "\xE1\x85\xA1", true},
        {"\xE1\x9E\xB3", "\xE1\x9E\xB3", true}, // U+17B3
        {"\xE1\x9E\xB4", "\\xE1\\x9E\\xB4", true},
        {"\xE1\x9E\xB5", "\\xE1\\x9E\\xB5", true},
        {"\xE1\x9E\xB6", "\xE1\x9E\xB6", true},
        {"\xE1\xA0\x8A", "\xE1\xA0\x8A", true}, // U+180A
        {"\xE1\xA0\x8B", "\\xE1\\xA0\\x8B", true},
        {"\xE1\xA0\x8F", "\\xE1\\xA0\\x8F", true},
        {"\xE1\xA0\x90", "\xE1\xA0\x90", true},
        {"\xE2\x80\x8A", "\xE2\x80\x8A", true}, // U+200A
        {"\xE2\x80\x8B", "\\xE2\\x80\\x8B", true},
        {"\xE2\x80\x8F", "\\xE2\\x80\\x8F", true},
        {"\xE2\x80\x90", "\xE2\x80\x90", true},
        {"\xE2\x80\xA7", "\xE2\x80\xA7", true}, // U+2027
        {"\xE2\x80\xA8", "\\xE2\\x80\\xA8", true},
        {"\xE2\x80\xAE", "\\xE2\\x80\\xAE", true},
        {"\xE2\x80\xAF", "\xE2\x80\xAF", true},
        {"\xE2\x81\x9F", "\xE2\x81\x9F", true}, // U+205F
        {"\xE2\x81\xA0", "\\xE2\\x81\\xA0", true},
        {"\xE2\x81\xA9", "\\xE2\\x81\\xA9", true},
        {"\xE2\x81\xAF", "\\xE2\\x81\\xAF", true},
        {"\xE2\x81\xB0", "\xE2\x81\xB0", true},
        {"\xE2\x9F\xBF", "\xE2\x9F\xBF", true}, // U+27FF
        {"\xE2\xA0\x80", "\\xE2\\xA0\\x80", true},
        {"\xE2\xA0\x81", "\xE2\xA0\x81", true},
        {"\xE3\x80\x82", "\xE3\x80\x82", true}, // U+3002, of the Hangul filler's lead byte
        {"\xE3\x85\xA3", "\xE3\x85\xA3", true}, // U+3163
        {"\xE3\x85\xA4", "\\xE3\\x85\\xA4", true},
        {"\xE3\x85\xA5", "\xE3\x85\xA5", true},
        {"\xEF\xB7\xBF", "\xEF\xB7\xBF", true}, // U+FDFF
        {"\xEF\xB8\x80", "\\xEF\\xB8\\x80", true},
        {"\xEF\xB8\x8F", "\\xEF\\xB8\\x8F", true},
        {"\xEF\xB8\x90", "\xEF\xB8\x90", true},
        {"\xEF\xBB\xBE", "\xEF\xBB\xBE", true}, // U+FEFE
        {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF", true},
        {"\xEF\xBC\x80", "\xEF\xBC\x80", true},
        {"\xEF\xBE\x9F", "\xEF\xBE\x9F", true}, // U+FF9F
        {"\xEF\xBE\xA0", "\\xEF\\xBE\\xA0", true},
        {"\xEF\xBE\xA1", "\xEF\xBE\xA1", true},
        {"\xEF\xBF\xAF", "\xEF\xBF\xAF", true}, // U+FFEF
        {"\xEF\xBF\xB0", "\\xEF\\xBF\\xB0", true},
        {"\xEF\xBF\xBB", "\\xEF\\xBF\\xBB", true},
        {"\xEF\xBF\xBC", "\xEF\xBF\xBC", true},
        {"\xF0\x93\x90\xAF", "\xF0\x93\x90\xAF", true}, // U+1342F
        {"\xF0\x93\x90\xB0", "\\xF0\\x93\\x90\\xB0", true},
        {"\xF0\x93\x90\xBF", "\\xF0\\x93\\x90\\xBF", true},
        {"\xF0\x93\x91\x80", "\xF0\x93\x91\x80", true},
        {"\xF0\x96\xBF\xA3", "\xF0\x96\xBF\xA3", true}, // U+16FE3
        {"\xF0\x96\xBF\xA4", "\\xF0\\x96\\xBF\\xA4", true},
        {"\xF0\x96\xBF\xA5", "\xF0\x96\xBF\xA5", true},
        {"\xF0\x9B\xB2\x9F", "\xF0\x9B\xB2\x9F", true}, // U+1BC9F
        {"\xF0\x9B\xB2\xA0", "\\xF0\\x9B\\xB2\\xA0", true},
        {"\xF0\x9B\xB2\xA3", "\\xF0\\x9B\\xB2\\xA3", true},
        {"\xF0\x9B\xB2\xA4", "\xF0\x9B\xB2\xA4", true},
        {"\xF0\x9D\x85\xB2", "\xF0\x9D\x85\xB2", true}, // U+1D172
        {"\xF0\x9D\x85\xB3", "\\xF0\\x9D\\x85\\xB3", true},
        {"\xF0\x9D\x85\xBA", "\\xF0\\x9D\\x85\\xBA", true},
        {"\xF0\x9D\x85\xBB", "\xF0\x9D\x85\xBB", true},
        {"\xF3\x9F\xBF\xBF", "\xF3\x9F\xBF\xBF", true}, // U+DFFFF
        {"\xF3\xA0\x80\x80", "\\xF3\\xA0\\x80\\x80", true},
        {"\xF3\xA0\xBF\xBF", "\\xF3\\xA0\\xBF\\xBF", true},
        {"\xF3\xA1\x80\x80", "\xF3\xA1\x80\x80", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(GlossaryText::forRecord(std::string("a") + c.text + "b"), std::string("a") + c.shown + "b");
        EXPECT_EQ(GlossaryText::isPlain(std::string("a") + c.text + "b"), c.plain);
    }
    // An escape counts as shown: 4092 bytes and 12 of escape fill the record.
    const std::string lead(4084, 'a');
    EXPECT_EQ(GlossaryText::forRecord(lead + "\xE2\x80\xAE" + "b"), lead + "\\xE2\\x80\\xAE…(cut)");
}

// A run of ASCII is read a word of eight bytes at a time: a byte to escape is found at
// any place of a word, and the bytes around it show as they are.
TEST(TermweaveText, AByteToEscapeIsFoundAnywhereInARunOfAscii)
{
    const std::pair<char, std::string> bytes[] = {
        {'\x01', "\\x01"}, {'\x1F', "\\x1F"}, {'\x7F', "\\x7F"}, {'\x80', "\\x80"}, {'\xFF', "\\xFF"},
    };
    for (const auto& [byte, escaped] : bytes) {
        for (size_t place = 0; place < 24; ++place) {
            SCOPED_TRACE(escaped + " at " + std::to_string(place));
            std::string text(24, 'a');
            text[place] = byte;
            EXPECT_EQ(GlossaryText::forRecord(text), std::string(place, 'a') + escaped + std::string(23 - place, 'a'));
        }
    }
    EXPECT_EQ(GlossaryText::forRecord(" ~ !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}"),
              " ~ !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}");
}

// A record shows a text that a caller has shown already as it was: with words of
// the caller's around it, and cut or not, it is neither escaped nor cut again.
TEST(TermweaveText, ARecordShowsAShownTextAsItWas)
{
    using TERMWEAVE::RecordText;
    const std::string a4093(4093, 'a');
    const std::string texts[] = {
        "\x1b[2J\a\r\xE2\x80\xAE",              // escapes only
        a4093 + "\x1b" + std::string(100, 'b'), // cut three bytes short of the limit
        a4093 + std::string(100, 'b'),          // cut at the limit
        std::string(1364, '\x1b') + "我",       // cut at an escape
        std::string(1366, '\xE6') + "我我",     // bytes that are no UTF-8
        std::string(5000, '\n'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string shown = RecordText::forRecord(text);
        EXPECT_EQ(RecordText::forRecord(shown), shown);
        const std::string quoted = "前:" + shown + ";后";
        EXPECT_EQ(RecordText::forRecord(quoted, TERMWEAVE::kRecordFieldCeiling), quoted);
    }
    // Cut inside a mark it held, a text shows one mark, not the first bytes of one.
    const std::string a4090(4090, 'a');
    EXPECT_EQ(RecordText::forRecord(a4090 + "…(cut)" + std::string(100, 'b')), a4090 + "…(cut)");
    // A text is cut again where its mark does not end it.
    EXPECT_EQ(RecordText::forRecord(a4093 + "…(cut)b"), a4093 + "…(cut)");
    EXPECT_EQ(RecordText::forRecord(a4093 + "…(cut)", 4000), std::string(4000, 'a') + "…(cut)");
}

// What a script prints and the error it raises reach the host with those
// characters escaped.
TEST(TermweaveText, AScriptsPrintedLinesAndErrorsReachTheHostEscaped)
{
    using namespace glossary_fixture;
    TERMWEAVE::GlossaryCover engine;
    Capture capture(engine);
    ASSERT_TRUE(engine.Init({{DataSource(0), rules({rule(1, 0, "x", "x")})}},
                            scriptText("g_errorStr = ''\n"
                                       "print('file\\u{202E}txt.exe\\u{200B}')\n"
                                       "function LuaGlossary() error('a\\u{2066}b\\u{FEFF}c\\u{2028}', 0) end\n")));
    EXPECT_EQ(engine.takeScriptOutput(), std::vector<std::string>{"file\\xE2\\x80\\xAEtxt.exe\\xE2\\x80\\x8B"});
    std::string out;
    EXPECT_TRUE(engine.GlossaryAnalyze("x", out));
    const std::string error = "调用lua脚本的lua_pcall failed:a\\xE2\\x81\\xA6b\\xEF\\xBB\\xBFc\\xE2\\x80\\xA8";
    EXPECT_EQ(capture.messages, std::vector<std::string>{"test|" + error});
    EXPECT_EQ(lastError(engine), error);
}
