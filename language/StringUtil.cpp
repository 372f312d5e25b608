#include "language/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>

#include "language/DataTypeTable.h"

namespace LanugageV4 {

namespace {

// The literal grammar of the rule language; every use is a full match. It is
// scanned directly, without state built on first use, so that static initialisers
// of other files may test literals.
enum Pattern {
    WhiteSpace,
    SignedNumber,
    SignedInteger,
    HexWithPrefix,
    HexDigits,
    UnsignedNumber,
    UnsignedInteger,
    SingleWord
};

// White space of the literal grammar: the C locale's, ASCII only.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One word with optional white space or '?' around it: white space may stand only
// outside the span from the first to the last character that is neither.
bool isSingleWord(std::string_view text)
{
    const auto inWord = [](char c) { return !isSpace(c) && c != '?'; };
    const auto first = std::find_if(text.begin(), text.end(), inWord);
    if (first == text.end())
        return true;
    const auto last = std::find_if(text.rbegin(), text.rend(), inWord).base();
    return std::none_of(first, last, isSpace);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The end of the run of characters of one class that starts at i.
size_t runEnd(std::string_view text, size_t i, bool (*inClass)(char))
{
    while (i < text.size() && inClass(text[i]))
        ++i;
    return i;
}

// Digits, with an optional leading sign and an optional fraction of at least one digit.
bool isDecimal(std::string_view text, bool sign, bool fraction)
{
    size_t i = sign && !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    size_t end = runEnd(text, i, isDigit);
    if (end == i)
        return false;
    if (fraction && end < text.size() && text[end] == '.') {
        const size_t digits = runEnd(text, end + 1, isDigit);
        if (digits == end + 1)
            return false;
        end = digits;
    }
    return end == text.size();
}

bool isHex(std::string_view text, size_t from)
{
    return text.size() > from && runEnd(text, from, isHexDigit) == text.size();
}

bool fullMatch(std::string_view text, Pattern which)
{
    switch (which) {
    case WhiteSpace:
        return std::all_of(text.begin(), text.end(), isSpace);
    case SignedNumber:
        return isDecimal(text, true, true);
    case SignedInteger:
        return isDecimal(text, true, false);
    case UnsignedNumber:
        return isDecimal(text, false, true);
    case UnsignedInteger:
        return isDecimal(text, false, false);
    case HexWithPrefix:
        return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && isHex(text, 2);
    case HexDigits:
        return isHex(text, 0);
    case SingleWord:
        return isSingleWord(text);
    }
    return false;
}

char toLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text is the lower-case word with only its ASCII letters in either
// case; asked for every token, so it compares in place instead of lowering a copy.
bool isWordIgnoringCase(const std::string& text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (toLowerAscii(text[i]) != lowerWord[i])
            return false;
    }
    return true;
}

// Constant-initialised, so static initialisers of other files may use them too.
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";
constexpr std::string_view kNull = "null";

// Removes every character of the set once one of them stands at or after pos.
std::string& eraseAllOf(std::string& text, const std::string& set, unsigned int pos)
{
    if (text.find_first_of(set, pos) == std::string::npos)
        return text;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (set.find(c) == std::string::npos)
            kept.push_back(c);
    }
    text.swap(kept);
    return text;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// Reads an optional sign and the longest run of digits of the base from the start,
// as the standard integer readings do. False when no digit is read or the
// magnitude passes the limit.
bool readMagnitude(const std::string& text, int base, unsigned long long limit, unsigned long long* magnitude,
                   bool* negative)
{
    if (base < 2 || base > 36)
        return false;
    size_t i = 0;
    *negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        *negative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    unsigned long long value = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        const unsigned long long digit = static_cast<unsigned long long>(digitValue(text[i]));
        if (value > (limit - digit) / static_cast<unsigned long long>(base))
            return false;
        value = value * static_cast<unsigned long long>(base) + digit;
    }
    if (i == firstDigit)
        return false;
    *magnitude = value;
    return true;
}

// Reads a signed 32-bit integer from the start of the text, as stoi does.
bool readInt32(const std::string& text, int base, long long* out)
{
    unsigned long long magnitude = 0;
    bool negative = false;
    if (!readMagnitude(text, base, 2147483648ULL, &magnitude, &negative))
        return false;
    if (!negative && magnitude > 2147483647ULL)
        return false;
    *out = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

template <typename Int>
Int toRangedInt(const std::string& text, bool* ok, int base, long long low, long long high)
{
    long long value = 0;
    const bool isLiteral = CStringUtil::IsIntegerNumber(text) || CStringUtil::IsOXNumberWithOutOX(text);
    const bool read = isLiteral && readInt32(text, base, &value);
    if (ok)
        *ok = read && value >= low && value <= high;
    return read ? static_cast<Int>(value) : Int(0);
}

// Reads a decimal number with stof/stod semantics: a result out of the type's
// range (overflow or underflow) fails. A result below the smallest normal
// number is an underflow there too, even where from_chars yields a subnormal.
template <typename Real>
Real toReal(const std::string& text, bool* ok)
{
    Real value = 0;
    bool read = false;
    if (CStringUtil::IsFloatNumber(text)) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (*first == '+')
            ++first;
        const std::from_chars_result result = std::from_chars(first, last, value);
        const bool subnormal = value != 0 && std::fabs(value) < std::numeric_limits<Real>::min();
        read = result.ec == std::errc() && result.ptr == last && !subnormal;
    }
    if (ok)
        *ok = read;
    return read ? value : Real(0);
}

// A text of digits, points, exponents and minus signs only that from_chars takes
// whole and in range reads to the same correctly rounded value as the stream,
// without the cost of building one. Any other text is left to the stream.
template <typename T>
bool plainDecimalRead(const std::string& text, T* out)
{
    if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string::npos)
        return false;
    T value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    *out = value;
    return true;
}

// Number reading as a string stream does it, independent of the global locale.
template <typename T>
bool streamRead(const std::string& text, T* out)
{
    if (plainDecimalRead(text, out))
        return true;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail())
        return false;
    *out = value;
    return true;
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; an ill-formed one yields U+FFFD and
// consumes its maximal valid prefix (at least one byte).
char32_t decodeUtf8(std::string_view text, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int trail = 0;
    char32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < trail; ++k) {
        if (i >= text.size())
            return kReplacement;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < low || c > high)
            return kReplacement;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

// The code point the encoder writes: a surrogate or a number past U+10FFFF as U+FFFD.
char32_t encodable(char32_t cp)
{
    return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
}

// The bytes of the UTF-8 form of an encodable code point.
size_t utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void encodeUtf8(char32_t cp, std::string& out)
{
    cp = encodable(cp);
    switch (utf8Length(cp)) {
    case 1:
        out.push_back(static_cast<char>(cp));
        break;
    case 2:
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        break;
    case 3:
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        break;
    default:
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

const std::string& CStringUtil::Empty()
{
    static const std::string empty;
    return empty;
}

bool CStringUtil::IsEmpty(std::string_view text)
{
    return fullMatch(text, WhiteSpace);
}

bool CStringUtil::IsBlank(const std::string& text)
{
    return text.size() == 1 && IsBlankCharacter(text[0]);
}

bool CStringUtil::IsBlankCharacter(char c)
{
    return c == ' ' || c == '\t';
}

bool CStringUtil::IsIntegerNumber(const std::string& text)
{
    return fullMatch(text, SignedInteger);
}

bool CStringUtil::IsFloatNumber(const std::string& text)
{
    return fullMatch(text, SignedNumber);
}

bool CStringUtil::IsNumber(const std::string& text)
{
    return IsIntegerNumber(text) || IsFloatNumber(text);
}

bool CStringUtil::IsUnsignedIntegerNumber(const std::string& text)
{
    return fullMatch(text, UnsignedInteger);
}

bool CStringUtil::IsUnsignedFloatNumber(const std::string& text)
{
    return fullMatch(text, UnsignedNumber);
}

bool CStringUtil::IsUnsignedNumber(const std::string& text)
{
    return IsUnsignedIntegerNumber(text) || IsUnsignedFloatNumber(text);
}

bool CStringUtil::IsOXNumber(const std::string& text)
{
    return fullMatch(text, HexWithPrefix);
}

bool CStringUtil::IsOXNumberWithOutOX(const std::string& text)
{
    return fullMatch(text, HexDigits);
}

bool CStringUtil::IsString(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

bool CStringUtil::IsBoolean(const std::string& text)
{
    return isWordIgnoringCase(text, kTrue) || isWordIgnoringCase(text, kFalse);
}

bool CStringUtil::IsNull(const std::string& text)
{
    return isWordIgnoringCase(text, kNull);
}

bool CStringUtil::IsConst(const std::string& text)
{
    return IsNumber(text) || IsString(text) || IsBoolean(text) || IsNull(text);
}

bool CStringUtil::IsNullLiteral(const std::string& text)
{
    return text == kNull;
}

bool CStringUtil::IsLiteral(const std::string& text)
{
    return IsNumber(text) || IsOXNumber(text) || IsString(text) || IsBoolean(text) || IsNullLiteral(text);
}

bool CStringUtil::CheckStringRemoveOuterDoubleQuates(const std::string& text)
{
    return !text.empty() && text.front() == '"' && text.rfind('"') == text.size() - 1;
}

std::string& CStringUtil::Trim(std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return text;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
    return text;
}

std::string& CStringUtil::trimEnter(std::string& text, unsigned int pos)
{
    static const std::string carriageReturn = "\r";
    return eraseAllOf(text, carriageReturn, pos);
}

std::string& CStringUtil::trimTab(std::string& text, unsigned int pos)
{
    static const std::string blankAndTab = " \t";
    return eraseAllOf(text, blankAndTab, pos);
}

bool CStringUtil::trimEmpty(const std::string& text)
{
    return !fullMatch(text, SingleWord);
}

std::vector<std::string> CStringUtil::Split(const std::string& text, const std::string& separator, int maxPieces)
{
    if (maxPieces == 0 || maxPieces == 1)
        return {text};
    std::vector<std::string> pieces;
    std::string source = text;
    Trim(source);
    size_t start = 0;
    if (!separator.empty()) {
        size_t at;
        while ((at = source.find(separator, start)) != std::string::npos) {
            std::string piece = source.substr(start, at - start);
            pieces.push_back(Trim(piece));
            start = at + separator.size();
            if (maxPieces > 1 && static_cast<int>(pieces.size()) + 1 >= maxPieces)
                break;
        }
    }
    if (start < source.size()) {
        std::string rest = source.substr(start);
        std::string trimmed = rest;
        if (!Trim(trimmed).empty())
            pieces.push_back(rest);
    }
    return pieces;
}

void CStringUtil::SplitString(const std::string& text, std::vector<std::string>& out, const std::string& separator)
{
    size_t start = 0;
    if (!separator.empty()) {
        size_t at;
        while ((at = text.find(separator, start)) != std::string::npos) {
            out.push_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }
    if (start < text.size())
        out.push_back(text.substr(start));
}

void CStringUtil::SplitString_ex(std::string_view text, std::vector<std::string>& out, const std::string& separator,
                                 const std::string& escape)
{
    size_t start = 0;
    if (!separator.empty()) {
        size_t from = 0;
        size_t at;
        while ((at = text.find(separator, from)) != std::string_view::npos) {
            from = at + separator.size();
            const bool escaped = at > 0 && !escape.empty() && text.compare(at - 1, escape.size(), escape) == 0;
            if (escaped)
                continue;
            out.emplace_back(text.substr(start, at - start));
            start = from;
        }
    }
    out.emplace_back(text.substr(start));
}

std::string CStringUtil::Replace(const std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    size_t at;
    while ((at = text.find(search, start)) != std::string::npos) {
        result.append(text, start, at - start);
        result.append(replacement);
        start = at + search.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string CStringUtil::Replace_all_distinct(const std::string& text, const std::string& search,
                                              const std::string& replacement)
{
    return Replace(text, search, replacement);
}

void CStringUtil::Replace_ex(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            result.push_back('\\');
            ++i;
        }
    }
    text.swap(result);
}

void CStringUtil::StringRemoveOuterDoubleQuates(std::string& text)
{
    if (CheckStringRemoveOuterDoubleQuates(text))
        text = text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
    text = Replace_all_distinct(text, "\\\"", "\"");
}

bool CStringUtil::StringStartWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

size_t CStringUtil::SkipByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? mark.size() : 0;
}

bool CStringUtil::StringEndWith(const std::string& text, const std::string& suffix)
{
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

signed char CStringUtil::ToInt8(const std::string& text, bool* ok, int base)
{
    const DataTypeRow& int8 = *CDataTypeTable::Find(TYPE_INT8);
    return toRangedInt<signed char>(text, ok, base, int8.lowest, int8.highest);
}

short CStringUtil::ToInt16(const std::string& text, bool* ok, int base)
{
    const DataTypeRow& int16 = *CDataTypeTable::Find(TYPE_INT16);
    return toRangedInt<short>(text, ok, base, int16.lowest, int16.highest);
}

int CStringUtil::ToInt32(const std::string& text, bool* ok, int base)
{
    const DataTypeRow& int32 = *CDataTypeTable::Find(TYPE_INT32);
    return toRangedInt<int>(text, ok, base, int32.lowest, int32.highest);
}

long long CStringUtil::ToInt64(const std::string& text, bool* ok, int base)
{
    unsigned long long magnitude = 0;
    bool negative = false;
    const bool read = (IsIntegerNumber(text) || IsOXNumberWithOutOX(text)) &&
        !(base == 10 && text.find('-') != std::string::npos) &&
        readMagnitude(text, base, std::numeric_limits<unsigned long long>::max(), &magnitude, &negative);
    if (ok)
        *ok = read;
    if (!read)
        return 0;
    // A leading "-" negates modulo 2^64, as stoull does.
    const unsigned long long bits = negative ? 0ULL - magnitude : magnitude;
    return static_cast<long long>(bits);
}

float CStringUtil::ToFloat32(const std::string& text, bool* ok)
{
    return toReal<float>(text, ok);
}

double CStringUtil::ToDouble64(const std::string& text, bool* ok)
{
    return toReal<double>(text, ok);
}

// Reads as a stream does (leading white space, one sign, decimal digits up to the
// first other character, failure on overflow) without building a stream per call.
bool CStringUtil::strToInt(const std::string& text, long long* out)
{
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return false;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (first == last || *first < '0' || *first > '9')
        return false;
    unsigned long long magnitude = 0;
    if (std::from_chars(first, last, magnitude).ec != std::errc())
        return false;
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (magnitude > limit + (negative ? 1 : 0))
        return false;
    *out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool CStringUtil::strToFloat(const std::string& text, float* out)
{
    return streamRead(text, out);
}

bool CStringUtil::strToDouble(const std::string& text, double* out)
{
    return streamRead(text, out);
}

bool CStringUtil::toBoolean(const std::string& text, bool* ok)
{
    const bool isTrue = isWordIgnoringCase(text, kTrue);
    if (ok)
        *ok = isTrue || isWordIgnoringCase(text, kFalse);
    return isTrue;
}

std::wstring CStringUtil::AnsiToUnicode(const std::string& text)
{
    return Utf8ToUnicode(text);
}

std::wstring CStringUtil::Utf8ToUnicode(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
        wide.push_back(static_cast<wchar_t>(decodeUtf8(text, i)));
    return wide;
}

std::string CStringUtil::UnicodeToAnsi(const std::wstring& text)
{
    return UnicodeToUtf8(text);
}

std::string CStringUtil::UnicodeToUtf8(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text)
        encodeUtf8(static_cast<char32_t>(c), narrow);
    return narrow;
}

std::string CStringUtil::AnsiToUtf8(const std::string& text)
{
    return text;
}

std::string CStringUtil::Utf8ToAnsi(const std::string& text)
{
    return text;
}

std::wstring CStringUtil::String2WString(const std::string& text)
{
    return Utf8ToUnicode(text);
}

std::string CStringUtil::WString2String(const std::wstring& text)
{
    return UnicodeToUtf8(text);
}

// The decoder gives U+FFFD for an ill-formed sequence, so that character is accepted
// only where the text spells it out.
bool CStringUtil::IsUtf8(const std::string& text)
{
    return FindNonUtf8(text) == std::string::npos;
}

size_t CStringUtil::FindNonUtf8(const std::string& text)
{
    static const std::string replacement = "\xEF\xBF\xBD";
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (decodeUtf8(text, i) == kReplacement && text.compare(start, i - start, replacement) != 0)
            return start;
    }
    return std::string::npos;
}

char32_t CStringUtil::DecodeUtf8Character(std::string_view text, size_t& i)
{
    return decodeUtf8(text, i);
}

size_t CStringUtil::CountCharacters(std::string_view text)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++characters)
        decodeUtf8(text, i);
    return characters;
}

void CStringUtil::EncodeUtf8Character(char32_t code, std::string& out)
{
    encodeUtf8(code, out);
}

size_t CStringUtil::Utf8CharacterLength(char32_t code)
{
    return utf8Length(encodable(code));
}

// A well-formed sequence encodes back to its own bytes, so only a replaced one
// needs the encoder.
size_t CStringUtil::AppendUtf8Character(std::string_view text, size_t i, std::string& out)
{
    if (i >= text.size())
        return i;
    const size_t start = i;
    const char32_t cp = decodeUtf8(text, i);
    if (cp == kReplacement)
        encodeUtf8(cp, out);
    else
        out.append(text.substr(start, i - start));
    return i;
}

} // namespace LanugageV4
