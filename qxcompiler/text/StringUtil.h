#ifndef QXCOMPILER_TEXT_STRINGUTIL_H
#define QXCOMPILER_TEXT_STRINGUTIL_H

#include <string>
#include <string_view>
#include <vector>

namespace QuixaLanugage {

// Text helpers of the home-automation layer. Texts are UTF-8 bytes; positions and
// lengths count bytes. Where a helper means what the rule language's helper of the
// same name means, it hands the work to it, so each literal rule lives in one place.
class CStringUtil {
public:
    CStringUtil() = delete;

    // Literal tests
    static bool IsString(const std::string& text);
    static bool IsBlank(const std::string& text);
    static bool StringStartWith(const std::string& text, const std::string& prefix);
    static bool StringEndWith(const std::string& text, const std::string& suffix);
    static bool IsOXNumber(const std::string& text);
    static bool IsOXNumberWithOutOX(const std::string& text);
    static bool IsIntegerNumber(const std::string& text);
    static bool IsFloatNumber(const std::string& text);
    static bool IsNumber(const std::string& text);
    // A number, a quoted text or a hexadecimal word: "abc" and "Face" are constants here.
    static bool IsConst(const std::string& text);
    // Whether the byte at `at` is a double quote that opens or closes a quoted text: one
    // behind a backslash does neither.
    static bool IsQuoteMark(const std::string& text, size_t at);
    // Whether one token of a statement holds an operator of the rule language outside
    // its quotes, where no constant.
    static bool isNotGlossary(const std::string& tokenText);

    // More than one word once white space and '?' are taken off both ends.
    static bool trimEmpty(std::string& text);
    // Holds a blank (tabs do not count).
    static bool trimAnyEmpty(std::string& text);

    // In-place trimming
    static std::string& Trim(std::string& text);
    // Once a blank or tab stands at or after start, every blank and tab goes.
    static std::string& trimTab(std::string& text, unsigned long start);
    // The full-width blank that Chinese input methods type for a blank.
    static constexpr char FullWidthBlank[] = "\xE3\x80\x80";
    // Every blank, tab and full-width blank goes: what a statement loses of its
    // blanks wherever it is read.
    static std::string& trimBlanks(std::string& text);
    // Once a carriage return stands at or after start, every one goes.
    static std::string& trimEnter(std::string& text, unsigned long start);
    // Drops escape backslashes; a doubled backslash stays as it is.
    static void Replace_ex(std::string& text);

    static std::string Replace(const std::string& text, const std::string& from, const std::string& to);
    static bool toBoolean(const std::string& text, bool* ok);

    // UTF-8 and wide text; ill-formed input becomes U+FFFD, nothing throws.
    static std::wstring String2WString(const std::string& text);
    static std::string WString2String(const std::wstring& text);
    // The character that starts at byte i as String2WString reads it, for a scan that
    // converts no whole text; i moves to the byte after it. Every character but
    // U+FFFD, which an ill-formed sequence reads as, is written as its own bytes.
    static wchar_t DecodeUtf8Character(const std::string& text, size_t& i);
    // How many characters String2WString reads the text as, without making it.
    static size_t CountCharacters(std::string_view text);
    // Texts are UTF-8 on this platform: the code-page forms pass texts through, and
    // the wide forms, which nothing here calls, answer empty texts.
    static std::string AnsiToUtf8(const std::string& text);
    static std::string Utf8ToAnsi(const std::string& text);
    static std::wstring AnsiToUnicode(const std::string& text);
    static std::wstring Utf8ToUnicode(const std::string& text);
    static std::string UnicodeToUtf8(const std::wstring& text);
    static std::string UnicodeToAnsi(const std::wstring& text);
    // The length of the one UTF-8 byte-order mark a text may begin with, else 0.
    static size_t SkipByteOrderMark(const std::string& text);
    // Whether the text is well-formed UTF-8 throughout.
    static bool IsUtf8(const std::string& text);
    // The offset of the first byte that is no part of well-formed UTF-8; npos for none.
    static size_t FindNonUtf8(const std::string& text);
    // Whether the text shows as it is written: UTF-8 without a character unsafe to
    // show (termweave/UnsafeCharacters.h), which would move a terminal, show nothing
    // or show the text around it in another order.
    static bool ShowsAsWritten(const std::string& text);
    // The text as a record shows a name that does not: between double quotes, each
    // character unsafe to show as its \u escape and each byte that is no UTF-8 as
    // \xHH, so that what hides or turns the name around is seen where it stands.
    static std::string WithEscapes(const std::string& text);

    // Splitters; all but Split append to out without clearing it.
    static std::vector<std::string> Split(const std::string& text, const std::string& sep, int maxParts);
    static void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& sep);
    // Does not split where the escape text stands right before the separator.
    static void SplitString_ex(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                               const std::string& esc);
    // As SplitString_ex, and a separator followed by '|' does not split either, so
    // a logical "||" stays inside its statement cell.
    static void SplitStringLogic_ex(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                                    const std::string& esc);
    // Splits only where the marker stands right before the separator.
    static void SplitLogicPoint(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                                const std::string& marker);
};

} // namespace QuixaLanugage

#endif
