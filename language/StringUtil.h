#ifndef LANGUAGE_STRINGUTIL_H
#define LANGUAGE_STRINGUTIL_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace LanugageV4 {

// Text toolbox of the rule language. Its literal tests are the one definition of
// what counts as a number, a hexadecimal number, a string, a boolean and null.
// Narrow text is UTF-8 on this platform; wide text is UTF-32.
class CStringUtil {
public:
    CStringUtil() = delete;

    // The empty text, for a reference that refers to no text; made on first use, as
    // a library makes nothing when it loads.
    static const std::string& Empty();

    // Literal tests
    static bool IsEmpty(std::string_view text);
    static bool IsBlank(const std::string& text);
    // The same test for one byte: a text is blank when it is exactly one such byte.
    static bool IsBlankCharacter(char c);
    static bool IsIntegerNumber(const std::string& text);
    static bool IsFloatNumber(const std::string& text);
    static bool IsNumber(const std::string& text);
    static bool IsUnsignedIntegerNumber(const std::string& text);
    static bool IsUnsignedFloatNumber(const std::string& text);
    static bool IsUnsignedNumber(const std::string& text);
    static bool IsOXNumber(const std::string& text);
    static bool IsOXNumberWithOutOX(const std::string& text);
    static bool IsString(const std::string& text);
    static bool IsBoolean(const std::string& text);
    static bool IsNull(const std::string& text);
    static bool IsConst(const std::string& text);
    // null as the compiler takes it for no value: in lower case only. (Its parser takes
    // "NULL" for a constant as IsNull does, and its semantic check then refuses it.)
    static bool IsNullLiteral(const std::string& text);
    // A word the compiler reads as a value of its own: a number, a hexadecimal number
    // written with "0x", a quoted text, true or false in any letter case, or null.
    static bool IsLiteral(const std::string& text);
    static bool CheckStringRemoveOuterDoubleQuates(const std::string& text);

    // Trimming and blank tests
    static std::string& Trim(std::string& text);
    static std::string& trimEnter(std::string& text, unsigned int pos = 0);
    static std::string& trimTab(std::string& text, unsigned int pos = 0);
    static bool trimEmpty(const std::string& text);

    // Splitting
    static std::vector<std::string> Split(const std::string& text, const std::string& separator, int maxPieces = -1);
    static void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& separator);
    static void SplitString_ex(std::string_view text, std::vector<std::string>& out, const std::string& separator,
                               const std::string& escape);

    // Replacing
    static std::string Replace(const std::string& text, const std::string& search, const std::string& replacement);
    static std::string Replace_all_distinct(const std::string& text, const std::string& search,
                                            const std::string& replacement);
    static void Replace_ex(std::string& text);
    static void StringRemoveOuterDoubleQuates(std::string& text);
    static bool StringStartWith(const std::string& text, const std::string& prefix);
    // Where the text begins behind one leading UTF-8 byte-order mark, which many editors
    // write; 0 for a text without one.
    static size_t SkipByteOrderMark(std::string_view text);
    static bool StringEndWith(const std::string& text, const std::string& suffix);

    // Number parsing with type ranges; ok may be null and is set on every return
    static signed char ToInt8(const std::string& text, bool* ok = nullptr, int base = 10);
    static short ToInt16(const std::string& text, bool* ok = nullptr, int base = 10);
    static int ToInt32(const std::string& text, bool* ok = nullptr, int base = 10);
    static long long ToInt64(const std::string& text, bool* ok = nullptr, int base = 10);
    static float ToFloat32(const std::string& text, bool* ok = nullptr);
    static double ToDouble64(const std::string& text, bool* ok = nullptr);

    // Number parsing by stream; the output is written only on success
    static bool strToInt(const std::string& text, long long* out);
    static bool strToFloat(const std::string& text, float* out);
    static bool strToDouble(const std::string& text, double* out);
    static bool toBoolean(const std::string& text, bool* ok = nullptr);

    // Text conversions. Code pages are UTF-8 here, so the "Ansi" forms are the
    // UTF-8 codec; invalid UTF-8 decodes to U+FFFD and never throws.
    static std::wstring AnsiToUnicode(const std::string& text);
    static std::wstring Utf8ToUnicode(const std::string& text);
    static std::string UnicodeToAnsi(const std::wstring& text);
    static std::string UnicodeToUtf8(const std::wstring& text);
    static std::string AnsiToUtf8(const std::string& text);
    static std::string Utf8ToAnsi(const std::string& text);
    static std::wstring String2WString(const std::string& text);
    static std::string WString2String(const std::wstring& text);
    // Whether the text is well-formed UTF-8 throughout.
    static bool IsUtf8(const std::string& text);
    // The offset of the first byte of the first ill-formed UTF-8 sequence; npos when
    // the text is well-formed throughout.
    static size_t FindNonUtf8(const std::string& text);
    // Appends the character that starts at byte i as a round trip through the wide
    // form renders it (an ill-formed sequence as U+FFFD) and returns the index of
    // the byte after it. Scanners walk UTF-8 text with it without converting it whole.
    static size_t AppendUtf8Character(std::string_view text, size_t i, std::string& out);
    // The wide form of the character that starts at byte i (U+FFFD for an ill-formed
    // sequence); i moves to the byte after it.
    static char32_t DecodeUtf8Character(std::string_view text, size_t& i);
    // How many characters String2WString reads the text as, without making it: a
    // position in characters is counted over texts of any length.
    static size_t CountCharacters(std::string_view text);
    // Appends the UTF-8 form of a code point; a surrogate or a number past U+10FFFF
    // as U+FFFD.
    static void EncodeUtf8Character(char32_t code, std::string& out);
    // How many bytes EncodeUtf8Character appends for the code point.
    static size_t Utf8CharacterLength(char32_t code);
};

} // namespace LanugageV4

#endif
