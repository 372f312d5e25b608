/*
 * Implements the static helpers of CCommonMethod. Several of them forward to the rule language's
 * own CCommonMethod, and the rest work here on plain strings and byte buffers. Message lookups
 * search the two tables from ErrorCode by code. Type names are matched by asking the lower layer
 * for each type's text. Base64 decoding reads through a table filled at compile time, and the
 * in-place string decoder wraps the buffer decoder and frees its buffer. The name and number tests
 * only read their text, while isHaveDelay rewrites it on success.
 */
#include "qxcompiler/text/CommonMethod.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <locale>
#include <sstream>

#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

using Lower = LanugageV4::CCommonMethod;

namespace {

// A linear search where the first row with the code wins; a code absent from the table gives the
// empty text, not an error.
std::string FindMessage(const TableErrorCodeRow* rows, int count, int code)
{
    const TableErrorCodeRow* end = rows + count;
    const TableErrorCodeRow* row =
        std::find_if(rows, end, [code](const TableErrorCodeRow& r) { return r.code == code; });
    return row == end ? std::string() : row->message;
}

// Works on its own copy, and only the bytes A to Z change, so the UTF-8 bytes of other characters
// pass through untouched.
std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The type names that a table cell may give: "void" to "string".
DataType NamedType(const std::string& name)
{
    // Relies on the types from TYPE_VOID to TYPE_STRING being numbered without gaps; each is
    // spelled by the lower layer, so both layers share one spelling.
    for (int type = TYPE_VOID; type <= TYPE_STRING; ++type) {
        if (CCommonMethod::dataTypeToString(static_cast<DataType>(type)) == name)
            return static_cast<DataType>(type);
    }
    return TYPE_UNKNOW;
}

// from must not exceed the size. An empty range passes, so "" or a lone sign counts as digits.
bool IsDigits(const std::string& text, size_t from)
{
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet index of every byte; padding and bytes outside the alphabet read as 0.
struct DecodingTable {
    unsigned char index[256];
    // constexpr, so the table is filled at compile time; index{} zeroes all 256 entries before the
    // 64 alphabet letters are set.
    constexpr DecodingTable() : index{}
    {
        for (int i = 0; i < 64; ++i)
            index[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<unsigned char>(i);
    }
};
constexpr DecodingTable decoding_table;

// The cast to unsigned char keeps bytes above 127 from indexing below the table.
unsigned int Sextet(char c)
{
    return decoding_table.index[static_cast<unsigned char>(c)];
}

// Fraction digits a number text keeps; the rest is cut, not rounded.
constexpr size_t kFractionDigits = 9;

const char kWhiteSpace[] = " \t\n\v\f\r";
const char kDelayWord[] = "延时";

} // namespace

std::string CCommonMethod::errorString(int code)
{
    return FindMessage(TableErrorCode, TableErrorCodeCount, code);
}

std::string CCommonMethod::errorStringBasic(int code)
{
    return FindMessage(TableErrorCodeBasic.data(), TableErrorCodeBasicCount, code);
}

std::string CCommonMethod::dataTypeToString(DataType type)
{
    return Lower::dataTypeToString(type);
}

DataType CCommonMethod::StringTodataType(const std::string& text)
{
    return NamedType(LowerAscii(text));
}

DataType CCommonMethod::isDataType(const std::string& text)
{
    return NamedType(text);
}

std::string CCommonMethod::do_fraction(long double value)
{
    std::ostringstream stream;
    // The classic locale keeps the point a '.' whatever the process locale is, which the search
    // below relies on. For example, "0.1234567890123" has 13 fraction digits, so four are erased
    // from position 11, leaving "0.123456789".
    stream.imbue(std::locale::classic());
    stream.precision(18);
    stream << value;
    std::string text = stream.str();
    // A scientific text keeps its exponent: only the mantissa's fraction is cut.
    const size_t exponent = std::min(text.find_first_of("eE"), text.size());
    const size_t point = text.find('.');
    if (point != std::string::npos && point < exponent && exponent - point - 1 > kFractionDigits)
        text.erase(point + 1 + kFractionDigits, exponent - point - 1 - kFractionDigits);
    return text;
}

std::string CCommonMethod::Base64Encode(const unsigned char* data, unsigned int length)
{
    return Lower::ToBase64String(data, length);
}

unsigned char* CCommonMethod::Base64Decode(const char* text, unsigned int length, unsigned int* outLength)
{
    if (!text || length < 2 || length % 4 != 0)
        return nullptr;
    // Three bytes come from each group of four, one less for each trailing '='; "QUI=" gives 4/4*3
    // - 1 = 2.
    unsigned int size = length / 4 * 3;
    if (text[length - 1] == '=')
        --size;
    if (text[length - 2] == '=')
        --size;
    unsigned char* bytes = new unsigned char[size];
    unsigned int written = 0;
    // Each group decodes to 24 bits, with padding read as 0. The check written < size stops the
    // last group after the bytes the padding leaves, so "QUI=" writes the bytes at shifts 16 and 8
    // and skips the one at 0.
    for (unsigned int i = 0; i < length; i += 4) {
        const uint32_t group =
            Sextet(text[i]) << 18 | Sextet(text[i + 1]) << 12 | Sextet(text[i + 2]) << 6 | Sextet(text[i + 3]);
        for (int shift = 16; shift >= 0 && written < size; shift -= 8)
            bytes[written++] = static_cast<unsigned char>(group >> shift);
    }
    if (outLength)
        *outLength = size;
    return bytes;
}

bool CCommonMethod::Base64Decode(std::string& text)
{
    // The text ends at its first zero byte, or at its size when it holds none. An empty text is
    // refused by the buffer decoder and stays unchanged.
    const size_t length = std::min(text.find('\0'), text.size());
    // The length must fit the buffer decoder's unsigned int parameter.
    if (length > UINT_MAX)
        return false;
    unsigned int size = 0;
    unsigned char* bytes = Base64Decode(text.data(), static_cast<unsigned int>(length), &size);
    const bool decoded = bytes && size > 0;
    if (decoded)
        text.assign(reinterpret_cast<const char*>(bytes), size);
    // The buffer is freed on both paths, and delete[] on null does nothing.
    delete[] bytes;
    return decoded;
}

bool CCommonMethod::PushBackBuffer2Vector(unsigned char* buf, unsigned long length, std::vector<unsigned char>& out)
{
    // Always true; a null buffer or a zero length appends nothing.
    if (buf && length > 0)
        out.insert(out.end(), buf, buf + length);
    return true;
}

bool CCommonMethod::Array2Vector(unsigned char* buf, unsigned long length, std::vector<unsigned char>& out)
{
    // Clearing first leaves out holding exactly the buffer's bytes.
    out.clear();
    return PushBackBuffer2Vector(buf, length, out);
}

// The words that join conditions may not stand in a name either. UTF-8 never
// hides a character inside another, so a byte search finds what a search of the
// wide text finds.
bool CCommonMethod::isRegex(const std::string& text)
{
    // Any of these words anywhere in the text is enough; only a text free of all three reaches the
    // lower layer's test.
    for (const char* joiner : {"且", "或", "同时"}) {
        if (text.find(joiner) != std::string::npos)
            return true;
    }
    return Lower::isRegex(text);
}

bool CCommonMethod::isRegexNum(const std::string& text)
{
    // The emptiness check keeps text[0] from reading an empty text, and only the first byte may be
    // a sign.
    const bool signed_ = !text.empty() && (text[0] == '-' || text[0] == '|' || text[0] == '+');
    return IsDigits(text, signed_ ? 1 : 0);
}

bool CCommonMethod::isRegexNumPlus(const std::string& text)
{
    return IsDigits(text, 0);
}

bool CCommonMethod::isRegexKey(const std::string& text)
{
    // Any one of these single bytes, or the pair "||", is enough.
    return text.find_first_of("@:?,;&<>=+-*/()\"!") != std::string::npos || text.find("||") != std::string::npos;
}

bool CCommonMethod::isRegexDot(const std::string& text)
{
    return text.find("，") != std::string::npos;
}

bool CCommonMethod::isHaveDelay(std::string& text)
{
    if (!CStringUtil::StringStartWith(text, kDelayWord))
        return false;
    // sizeof less one is the word's byte length without its terminating zero, so substr starts
    // right behind the word.
    const std::string word = text.substr(sizeof(kDelayWord) - 1);
    if (word.empty() || word.find_first_of(kWhiteSpace) != std::string::npos)
        return false;
    text = word;
    return true;
}

long CCommonMethod::GetCpuTime()
{
    return Lower::GetCpuTime();
}

std::string CCommonMethod::GetCurrentDir()
{
    char path[1024];
    // getcwd answers null when the path and its zero byte don't fit the 1024 bytes, or on any
    // other failure; both cases give the empty text.
    return getcwd(path, sizeof(path)) ? std::string(path) : std::string();
}

} // namespace QuixaLanugage
