#include "termweave/GlossaryText.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>

#include "termweave/UnsafeCharacters.h"

namespace TERMWEAVE {

namespace {

// The lead bytes of UTF-8 with the range their second byte must lie in; later
// bytes continue a sequence (0x80 to 0xBF). The ranges leave out overlong
// forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
    unsigned char first;
    unsigned char last;
    size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

// The most bytes a character takes.
constexpr size_t kLongestCharacter = 4;

const Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the UTF-8 character at the offset, or 0 when none begins there.
size_t characterAt(std::string_view text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    for (const Utf8Lead& row : kUtf8Leads) {
        if (lead < row.first || lead > row.last)
            continue;
        if (text.size() - at < row.length)
            return 0;
        unsigned char second = static_cast<unsigned char>(text[at + 1]);
        if (second < row.secondLow || second > row.secondHigh)
            return 0;
        for (size_t i = 2; i < row.length; ++i)
            if (!GlossaryText::continuesCharacter(text[at + i]))
                return 0;
        return row.length;
    }
    return 0;
}

// The code point of the whole UTF-8 character of `length` bytes at the offset.
char32_t codePointAt(std::string_view text, size_t at, size_t length)
{
    static const unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

// C0 but the tab, DEL, and C1 (U+0080 to U+009F): each may move a terminal or
// begin a line. What a conversion may not hold.
bool isControl(char32_t character)
{
    return (character < 0x20 && character != '\t') || (character >= 0x7F && character <= 0x9F);
}

bool isNotControl(char32_t character)
{
    return !isControl(character);
}

// What a record shows as it is: the tab stays, so that printed columns do.
bool showsAsItIs(char32_t character)
{
    return character == '\t' || !isUnsafeToShow(character);
}

// The characters of the lead bytes E3 to EC (U+3000 to U+CFFF: the CJK blocks, the
// most of a text past ASCII) are none of them a control or unsafe to show.
constexpr unsigned char kPlainLeadFirst = 0xE3;
constexpr unsigned char kPlainLeadLast = 0xEC;
constexpr bool plainLeadsHoldNothingUnsafe()
{
    for (const CodePointRange& range : kUnsafeToShow)
        if (range.last >= 0x3000 && range.first <= 0xCFFF)
            return false;
    return true;
}
static_assert(plainLeadsHoldNothingUnsafe(), "a character of the plain lead bytes is unsafe to show");

// How many bytes of the text from the offset pass as they are: a whole
// character that `passes` takes; 0 for a byte to escape or refuse.
template <bool (*passes)(char32_t)>
size_t passingAt(std::string_view text, size_t at)
{
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) // the common case, at once
        return 1;
    if (byte >= kPlainLeadFirst && byte <= kPlainLeadLast && text.size() - at >= 3 &&
        GlossaryText::continuesCharacter(text[at + 1]) && GlossaryText::continuesCharacter(text[at + 2]))
        return 3;
    size_t length = characterAt(text, at);
    return length > 0 && passes(codePointAt(text, at, length)) ? length : 0;
}

// Value of a base64 character, or -1 outside the alphabet.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

size_t GlossaryText::countChars(const std::string& text)
{
    size_t count = 0;
    for (char c : text)
        if (!continuesCharacter(c))
            ++count;
    return count;
}

std::string GlossaryText::decodeBase64(const std::string& text)
{
    std::string out;
    unsigned int bits = 0;
    int held = 0;
    for (unsigned char c : text) {
        int value = base64Value(c);
        if (value < 0)
            break;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    return out;
}

std::vector<std::string> GlossaryText::split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

std::string GlossaryText::join(const std::vector<std::string>& pieces, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += separator;
        out += pieces[i];
    }
    return out;
}

cJSON* GlossaryText::parseJson(const std::string& text)
{
    const char* end = nullptr;
    cJSON* root = cJSON_ParseWithOpts(text.c_str(), &end, 1);
    // A zero byte inside the text would end the parse early: that is no whole parse.
    if (root != nullptr && end != text.c_str() + text.size()) {
        cJSON_Delete(root);
        return nullptr;
    }
    return root;
}

// A run of characters that show as they are goes in at once, then the byte that
// ends it as its escape.
std::string GlossaryText::forRecord(std::string_view text, size_t limit)
{
    std::string shown;
    shown.reserve(std::min(text.size(), limit) + sizeof kCutMark);
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        size_t plain = 0;
        while (end < text.size() && (plain = passingAt<showsAsItIs>(text, end)) > 0 &&
               end + plain - at <= limit - shown.size())
            end += plain;
        shown.append(text, at, end - at);
        if (end == text.size())
            break;
        char escaped[sizeof "\\xHH"];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[end]));
        if (plain > 0 || sizeof escaped - 1 > limit - shown.size())
            return shown + kCutMark;
        shown += escaped;
        at = end + 1;
    }
    return shown;
}

// Every byte read shows as one byte or more, so the cut falls at a character that
// begins within the limit.
std::string_view GlossaryText::shownPart(std::string_view text, size_t limit)
{
    return text.substr(0, limit + kLongestCharacter);
}

bool GlossaryText::isPlain(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        size_t plain = passingAt<isNotControl>(text, at);
        if (plain == 0)
            return false;
        at += plain;
    }
    return true;
}

} // namespace TERMWEAVE
