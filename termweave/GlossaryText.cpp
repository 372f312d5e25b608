#include "termweave/GlossaryText.h"

#include "termweave/CheckedJson.h"

namespace TERMWEAVE {

namespace {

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
    // A zero byte inside the text would end the parse early: that is no whole parse.
    if (text.find('\0') != std::string::npos)
        return nullptr;
    return CheckedJson::Parse(text.c_str());
}

bool GlossaryText::isPlain(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        size_t plain = RecordText::passingAt<isNotControl>(text, at);
        if (plain == 0)
            return false;
        at += plain;
    }
    return true;
}

} // namespace TERMWEAVE
