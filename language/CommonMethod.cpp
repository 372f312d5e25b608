// CCommonMethod, its text part: error texts, formatted texts and the system helpers.
#include "language/CommonMethod.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <locale>
#include <sstream>

#include "language/BasicData.h"
#include "language/StringUtil.h"

namespace LanugageV4 {

std::string CCommonMethod::errorString(int code)
{
    // Linear scan of the code table; the first row with the code wins, and an unknown code gives
    // an empty text.
    for (const TableErrorCodeRow& row : TableErrorCode) {
        if (row.code == code)
            return row.message;
    }
    return std::string();
}

std::string CCommonMethod::StdFormat(const char* format, ...)
{
    if (!format)
        return std::string();
    va_list args;
    va_start(args, format);
    // The measuring pass consumes a va_list, so it gets a copy and args stays fresh for the second
    // pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A formatting error returns a negative length and an empty format returns zero; both leave
    // the text empty.
    if (length > 0) {
        // One extra byte leaves room for the terminating zero vsnprintf always writes.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        // A formatted zero ("%c" of 0) ends the text, as it ends a C string.
        text.resize(text.find('\0'));
    }
    va_end(args);
    return text;
}

std::string CCommonMethod::do_fraction(long double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // Default notation with precision 15 gives 15 significant digits: 1.0/3 prints
    // "0.333333333333333", and the cut below leaves "0.333333333".
    stream.precision(15);
    stream << static_cast<double>(value);
    std::string text = stream.str();
    // Fixed notation keeps at most nine fraction digits, cut rather than rounded;
    // an exponent form is left whole so that its exponent survives.
    const size_t point = text.find('.');
    const bool fixed = text.find_first_of("eE") == std::string::npos;
    if (fixed && point != std::string::npos && text.size() - point - 1 > 9)
        text.erase(point + 10);
    return text;
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const std::string& text)
{
    return prefix + " " + text;
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const CBasicData& value)
{
    return GenerateMessage(prefix, value.ToString());
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const CBasicData& value,
                                           std::vector<unsigned char>& bytes)
{
    std::string text = GenerateMessage(prefix, value) + "，字节流-" + "编码";
    for (size_t i = 0; i < bytes.size(); ++i)
        text += StdFormat(i == 0 ? "0x%02X" : " %02X", bytes[i]);
    return text;
}

std::string CCommonMethod::ReplaceAllword(const std::string& text, const std::string& search,
                                          const std::string& replacement)
{
    return CStringUtil::Replace(text, search, replacement);
}

long CCommonMethod::GetCpuTime()
{
    // Multiplies in long long before dividing, so processor ticks convert to milliseconds without
    // overflow; at 1000000 ticks per second, 2500000 ticks give 2500.
    return static_cast<long>(static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC);
}

std::string CCommonMethod::GetCurrentDir()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if (length < 0)
            return std::string();
        // readlink neither terminates nor reports truncation, so a result that fills the buffer
        // doubles it and reads again.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind('/');
    // Returns the running executable's directory; a path without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

} // namespace LanugageV4
