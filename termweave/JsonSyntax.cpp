#include "termweave/JsonSyntax.h"

#include <bitset>
#include <cstring>

#include <cjson/cJSON.h>

namespace TERMWEAVE {

namespace {

using Byte = unsigned char;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// The letters that follow a backslash on their own; \u takes four hex digits.
constexpr char kSimpleEscapes[] = "\"\\/bfnrt";
const char* const kLiterals[] = {"true", "false", "null"};

// A high surrogate stands only right before an escaped low one, a low one only there.
constexpr unsigned kHighSurrogate = 0xD800;
constexpr unsigned kLowSurrogate = 0xDC00;
constexpr unsigned kSurrogateEnd = 0xE000;
constexpr int kUnitDigits = 4;

bool IsBlank(Byte c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(Byte c)
{
    return c >= '0' && c <= '9';
}

const Byte* SkipBlanks(const Byte* at)
{
    while (IsBlank(*at))
        ++at;
    return at;
}

// One digit or more.
const Byte* DigitsEnd(const Byte* at)
{
    if (!IsDigit(*at))
        return nullptr;
    while (IsDigit(*at))
        ++at;
    return at;
}

int HexValue(Byte c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of an escape "\uXXXX" from its backslash on.
const Byte* UnitEnd(const Byte* at, unsigned& unit)
{
    if (at[0] != '\\' || at[1] != 'u')
        return nullptr;
    at += 2;
    unit = 0;
    for (int digits = 0; digits < kUnitDigits; ++digits, ++at) {
        const int digit = HexValue(*at);
        if (digit < 0)
            return nullptr;
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return at;
}

bool IsLowSurrogate(unsigned unit)
{
    return unit >= kLowSurrogate && unit < kSurrogateEnd;
}

// An escape from its backslash on.
const Byte* EscapeEnd(const Byte* at)
{
    if (at[1] != '\0' && std::strchr(kSimpleEscapes, at[1]))
        return at + 2;
    unsigned unit = 0;
    at = UnitEnd(at, unit);
    if (!at || IsLowSurrogate(unit))
        return nullptr;
    if (unit < kHighSurrogate || unit >= kLowSurrogate)
        return at;
    at = UnitEnd(at, unit);
    return at && IsLowSurrogate(unit) ? at : nullptr;
}

// A string from its opening quote on.
const Byte* StringEnd(const Byte* at)
{
    if (*at != '"')
        return nullptr;
    for (++at; at && *at != '"';) {
        if (*at == '\0')
            return nullptr;
        at = *at == '\\' ? EscapeEnd(at) : at + 1;
    }
    return at ? at + 1 : nullptr;
}

const Byte* NumberEnd(const Byte* start)
{
    const Byte* at = start + (*start == '-' ? 1 : 0);
    at = *at == '0' ? at + 1 : DigitsEnd(at);
    if (at && *at == '.')
        at = DigitsEnd(at + 1);
    if (at && (*at == 'e' || *at == 'E')) {
        ++at;
        at = DigitsEnd(*at == '+' || *at == '-' ? at + 1 : at);
    }
    return at && at - start <= JsonSyntax::kLongestNumber ? at : nullptr;
}

const Byte* LiteralEnd(const Byte* at)
{
    for (const char* literal : kLiterals) {
        const size_t length = std::strlen(literal);
        if (std::strncmp(reinterpret_cast<const char*>(at), literal, length) == 0)
            return at + length;
    }
    return nullptr;
}

// A value that holds no other.
const Byte* ScalarEnd(const Byte* at)
{
    if (*at == '"')
        return StringEnd(at);
    if (*at == '-' || IsDigit(*at))
        return NumberEnd(at);
    return LiteralEnd(at);
}

// A walk through the text, value after value, that keeps of the arrays and objects
// open around the place it reads only which are objects.
class Reader {
public:
    explicit Reader(const Byte* text) : at(text), depth(0) {}

    // The value at `at` and the blanks behind it; false where the text is no JSON.
    bool Read()
    {
        at = SkipBlanks(at);
        for (;;) {
            if (*at == '[' || *at == '{') {
                if (!Open())
                    return false;
                if (*at != Closer()) {
                    if (!TakeName())
                        return false;
                    continue;
                }
            } else {
                at = ScalarEnd(at);
                if (!at)
                    return false;
            }
            // Behind a value: the containers that end here, then a comma or the text's end.
            at = SkipBlanks(at);
            while (depth > 0 && *at == Closer())
                at = SkipBlanks(Close());
            if (depth == 0)
                return true;
            if (*at != ',')
                return false;
            at = SkipBlanks(at + 1);
            if (!TakeName())
                return false;
        }
    }

    const Byte* at;

private:
    bool Open()
    {
        if (depth == CJSON_NESTING_LIMIT)
            return false;
        objects[depth++] = *at == '{';
        at = SkipBlanks(at + 1);
        return true;
    }

    const Byte* Close()
    {
        --depth;
        return at + 1;
    }

    Byte Closer() const { return objects[depth - 1] ? '}' : ']'; }

    // In an object, a member's name and its colon before the value.
    bool TakeName()
    {
        if (!objects[depth - 1])
            return true;
        at = StringEnd(at);
        if (!at)
            return false;
        at = SkipBlanks(at);
        if (*at != ':')
            return false;
        at = SkipBlanks(at + 1);
        return true;
    }

    std::bitset<CJSON_NESTING_LIMIT> objects;
    int depth;
};

} // namespace

const char* JsonSyntax::ValueEnd(const char* text)
{
    if (!text)
        return nullptr;
    const size_t markLength = sizeof kByteOrderMark - 1;
    Reader reader(reinterpret_cast<const Byte*>(text) + (std::strncmp(text, kByteOrderMark, markLength) == 0 ? markLength : 0));
    return reader.Read() ? reinterpret_cast<const char*>(reader.at) : nullptr;
}

} // namespace TERMWEAVE
