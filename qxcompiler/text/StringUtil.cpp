#include "qxcompiler/text/StringUtil.h"

#include <algorithm>
#include <cstdio>

#include "language/StringUtil.h"
#include "termweave/UnsafeCharacters.h"

namespace QuixaLanugage {

using Lower = LanugageV4::CStringUtil;

namespace {

// Bytes that make a token part an expression of the rule language; "||", "&&",
// "==", "!=", "<=" and ">=" all hold one of them or are looked for on their own.
const char kOperatorBytes[] = ",;<>=+*/";

bool HoldsOperator(const std::string& part)
{
    return part.find_first_of(kOperatorBytes) != std::string::npos || part.find("||") != std::string::npos ||
        part.find("&&") != std::string::npos;
}

bool IsExpressionPart(const std::string& part)
{
    return !part.empty() && !CStringUtil::IsConst(part) && HoldsOperator(part);
}

// Whether the mark begins exactly one byte before the separator found at `at`.
bool StandsBefore(const std::string& text, size_t at, const std::string& mark)
{
    return at > 0 && text.compare(at - 1, mark.size(), mark) == 0;
}

// The one walk of the splitters: `over(at)` answers 0 to cut at the separator
// found at `at`, or how many bytes from `at` on stay in the current piece. The
// rest behind the last cut is kept only when it is not empty.
template <typename Over>
void SplitWhere(const std::string& text, std::vector<std::string>& out, const std::string& sep, Over over)
{
    size_t start = 0;
    size_t from = 0;
    size_t at;
    while (!sep.empty() && (at = text.find(sep, from)) != std::string::npos) {
        const size_t kept = over(at);
        if (kept > 0) {
            from = at + kept;
            continue;
        }
        out.push_back(text.substr(start, at - start));
        start = from = at + sep.size();
    }
    if (start < text.size())
        out.push_back(text.substr(start));
}

void SplitEscaped(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                  const std::string& esc, bool keepDoubleBar)
{
    if (text.empty()) {
        out.emplace_back();
        return;
    }
    SplitWhere(text, out, sep, [&](size_t at) -> size_t {
        if (StandsBefore(text, at, esc))
            return sep.size();
        const size_t next = at + sep.size();
        if (keepDoubleBar && next < text.size() && text[next] == '|')
            return sep.size() + 1;
        return 0;
    });
}

bool IsUnsafeToShow(wchar_t character)
{
    return TERMWEAVE::isUnsafeToShow(static_cast<char32_t>(character));
}

// What an ill-formed sequence reads as, and the bytes that spell it out.
constexpr wchar_t kReplacementCharacter = 0xFFFD;
const char kReplacementText[] = "\xEF\xBF\xBD";

std::string Escape(const char* format, unsigned value)
{
    char escape[sizeof "\\U0010ffff"];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

// Four digits within the basic plane, eight beyond it, as C writes them: a fifth digit
// would read as the character after the escape.
std::string CharacterEscape(wchar_t code)
{
    return Escape(code > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(code));
}

} // namespace

bool CStringUtil::IsString(const std::string& text)
{
    return Lower::IsString(text);
}

bool CStringUtil::IsBlank(const std::string& text)
{
    return Lower::IsBlank(text);
}

bool CStringUtil::StringStartWith(const std::string& text, const std::string& prefix)
{
    return Lower::StringStartWith(text, prefix);
}

bool CStringUtil::StringEndWith(const std::string& text, const std::string& suffix)
{
    return Lower::StringEndWith(text, suffix);
}

bool CStringUtil::IsOXNumber(const std::string& text)
{
    return Lower::IsOXNumber(text);
}

bool CStringUtil::IsOXNumberWithOutOX(const std::string& text)
{
    return Lower::IsOXNumberWithOutOX(text);
}

bool CStringUtil::IsIntegerNumber(const std::string& text)
{
    return Lower::IsIntegerNumber(text);
}

bool CStringUtil::IsFloatNumber(const std::string& text)
{
    return Lower::IsFloatNumber(text);
}

bool CStringUtil::IsNumber(const std::string& text)
{
    return Lower::IsNumber(text);
}

bool CStringUtil::IsConst(const std::string& text)
{
    return IsNumber(text) || IsString(text) || IsOXNumber(text) || IsOXNumberWithOutOX(text);
}

bool CStringUtil::IsQuoteMark(const std::string& text, size_t at)
{
    return text[at] == '"' && (at == 0 || text[at - 1] != '\\');
}

// A token holds rule language where the text before its first double quote, or the
// text behind its last one, is no constant and holds an operator of the rule language.
// What stands between its quotes, one quoted text or several, is text of the token
// and decides nothing; a token that is one literal is told apart as a literal.
bool CStringUtil::isNotGlossary(const std::string& tokenText)
{
    const size_t first = tokenText.find('"');
    if (first == std::string::npos)
        return IsExpressionPart(tokenText);
    return IsExpressionPart(tokenText.substr(0, first)) || IsExpressionPart(tokenText.substr(tokenText.rfind('"') + 1));
}

bool CStringUtil::trimEmpty(std::string& text)
{
    return Lower::trimEmpty(text);
}

bool CStringUtil::trimAnyEmpty(std::string& text)
{
    return text.find(' ') != std::string::npos;
}

std::string& CStringUtil::Trim(std::string& text)
{
    return Lower::Trim(text);
}

std::string& CStringUtil::trimTab(std::string& text, unsigned long start)
{
    if (text.find_first_of(" \t", start) == std::string::npos)
        return text;
    return Lower::trimTab(text, 0);
}

std::string& CStringUtil::trimBlanks(std::string& text)
{
    trimTab(text, 0);
    if (text.find(FullWidthBlank) == std::string::npos)
        return text;
    const size_t width = sizeof(FullWidthBlank) - 1;
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, width, FullWidthBlank) == 0)
            at += width;
        else
            kept.push_back(text[at++]);
    }
    text.swap(kept);
    return text;
}

std::string& CStringUtil::trimEnter(std::string& text, unsigned long start)
{
    if (text.find('\r', start) == std::string::npos)
        return text;
    return Lower::trimEnter(text, 0);
}

void CStringUtil::Replace_ex(std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            kept.push_back(text[i]);
        else if (i + 1 < text.size() && text[i + 1] == '\\')
            kept.append(text, i++, 2);
    }
    text.swap(kept);
}

std::string CStringUtil::Replace(const std::string& text, const std::string& from, const std::string& to)
{
    return Lower::Replace(text, from, to);
}

bool CStringUtil::toBoolean(const std::string& text, bool* ok)
{
    return Lower::toBoolean(text, ok);
}

std::wstring CStringUtil::String2WString(const std::string& text)
{
    return Lower::String2WString(text);
}

std::string CStringUtil::WString2String(const std::wstring& text)
{
    return Lower::WString2String(text);
}

wchar_t CStringUtil::DecodeUtf8Character(const std::string& text, size_t& i)
{
    return static_cast<wchar_t>(Lower::DecodeUtf8Character(text, i));
}

size_t CStringUtil::CountCharacters(std::string_view text)
{
    return Lower::CountCharacters(text);
}

std::string CStringUtil::AnsiToUtf8(const std::string& text)
{
    return Lower::AnsiToUtf8(text);
}

std::string CStringUtil::Utf8ToAnsi(const std::string& text)
{
    return Lower::Utf8ToAnsi(text);
}

size_t CStringUtil::SkipByteOrderMark(const std::string& text)
{
    return Lower::SkipByteOrderMark(text);
}

bool CStringUtil::IsUtf8(const std::string& text)
{
    return Lower::IsUtf8(text);
}

size_t CStringUtil::FindNonUtf8(const std::string& text)
{
    return Lower::FindNonUtf8(text);
}

bool CStringUtil::ShowsAsWritten(const std::string& text)
{
    const std::wstring characters = String2WString(text);
    return IsUtf8(text) && std::none_of(characters.begin(), characters.end(), IsUnsafeToShow);
}

std::string CStringUtil::WithEscapes(const std::string& text)
{
    std::string shown = "\"";
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const wchar_t code = DecodeUtf8Character(text, at);
        const std::string character = text.substr(start, at - start);
        if (code == kReplacementCharacter && character != kReplacementText) {
            for (const char byte : character)
                shown += Escape("\\x%02X", static_cast<unsigned char>(byte));
        } else if (IsUnsafeToShow(code)) {
            shown += CharacterEscape(code);
        } else {
            shown += (code == '"' || code == '\\' ? "\\" : "") + character;
        }
    }
    return shown + "\"";
}

std::wstring CStringUtil::AnsiToUnicode(const std::string&)
{
    return std::wstring();
}

std::wstring CStringUtil::Utf8ToUnicode(const std::string&)
{
    return std::wstring();
}

std::string CStringUtil::UnicodeToUtf8(const std::wstring&)
{
    return std::string();
}

std::string CStringUtil::UnicodeToAnsi(const std::wstring&)
{
    return std::string();
}

std::vector<std::string> CStringUtil::Split(const std::string& text, const std::string& sep, int maxParts)
{
    return Lower::Split(text, sep, maxParts);
}

void CStringUtil::SplitString(const std::string& text, std::vector<std::string>& out, const std::string& sep)
{
    Lower::SplitString(text, out, sep);
}

void CStringUtil::SplitString_ex(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                                 const std::string& esc)
{
    SplitEscaped(text, out, sep, esc, false);
}

void CStringUtil::SplitStringLogic_ex(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                                      const std::string& esc)
{
    SplitEscaped(text, out, sep, esc, true);
}

void CStringUtil::SplitLogicPoint(const std::string& text, std::vector<std::string>& out, const std::string& sep,
                                  const std::string& marker)
{
    SplitWhere(text, out, sep, [&](size_t at) { return StandsBefore(text, at, marker) ? 0 : sep.size(); });
}

} // namespace QuixaLanugage
