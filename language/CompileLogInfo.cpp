#include "language/CompileLogInfo.h"

#include <charconv>
#include <cstring>

#include "language/CommonMethod.h"
#include "termweave/RecordText.h"

namespace LanugageV4 {

class CCompileLogInfoPrivate {
public:
    CompileLogLevel level;
    int code;
    int rowNo;
    int pos;
    CompileModule module;
    std::string message;
    std::map<std::string, std::string> keywords;
};

namespace {

const char* const kLevelTexts[] = {"Debug", "Info", "Warning", "Error"};

const char* const kModuleTexts[] = {"Global",     "LanguageData", "PreCompile", "Lexer",    "Parser",
                                    "SenseCheck", "MidForm",      "Optimizer",  "OutForge", "Makefile"};

// The text of an enum value, or "" for a value outside its table.
template <size_t N>
const char* textOf(const char* const (&texts)[N], int value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? texts[value] : "";
}

void appendNumber(std::string& line, int value)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, end.ptr);
}

} // namespace

// Every field is shown as the home compiler's records show theirs (RecordText.h):
// a statement, a token or a tree the record quotes is the user's text.
CCompileLogInfo::CCompileLogInfo(CompileLogLevel level, const std::string& message, CompileModule module, int code,
                                 int rowNo, int pos, const std::map<std::string, std::string>& keywords)
    : d(new CCompileLogInfoPrivate{
          level, code, rowNo, pos, module,
          TERMWEAVE::RecordText::message(code > 0 ? CCommonMethod::errorString(code) : message),
          TERMWEAVE::RecordText::keywords(keywords)})
{
}

CCompileLogInfo::~CCompileLogInfo()
{
    delete d;
}

// A record reads of a field its ceiling, a cut mark and a character past them
// (RecordText::shownPart); twice the ceiling leaves room to spare.
const std::size_t CCompileLogInfo::kShownAtMost = 2 * TERMWEAVE::kRecordFieldCeiling;

std::string_view CCompileLogInfo::ShownPart(std::string_view text)
{
    if (text.size() <= kShownAtMost)
        return text;
    const size_t shownEnd = text.find_first_not_of("\r\n", kShownAtMost);
    return text.substr(0, shownEnd == std::string_view::npos ? kShownAtMost : shownEnd + 1);
}

CompileLogLevel CCompileLogInfo::GetLevel() const
{
    return d->level;
}

int CCompileLogInfo::GetCode() const
{
    return d->code;
}

int CCompileLogInfo::GetRowNo() const
{
    return d->rowNo;
}

int CCompileLogInfo::GetPos() const
{
    return d->pos;
}

CompileModule CCompileLogInfo::GetModule() const
{
    return d->module;
}

const std::map<std::string, std::string>& CCompileLogInfo::GetKeywords() const
{
    return d->keywords;
}

const std::string& CCompileLogInfo::GetMessageInfo() const
{
    return d->message;
}

std::string CCompileLogInfo::ToString() const
{
    const char* module = textOf(kModuleTexts, d->module);
    const char* level = textOf(kLevelTexts, d->level);
    size_t length = std::strlen(module) + std::strlen(level) + d->message.size() + 3 * 11 + 8;
    for (const auto& keyword : d->keywords)
        length += keyword.first.size() + keyword.second.size() + 2;
    std::string line;
    line.reserve(length);
    line += module;
    line += ':';
    appendNumber(line, d->rowNo);
    line += ':';
    appendNumber(line, d->pos);
    line += ": ";
    line += level;
    line += '(';
    appendNumber(line, d->code);
    line += ") ";
    for (const auto& keyword : d->keywords) {
        line += keyword.first;
        line += ':';
        line += keyword.second;
        line += ';';
    }
    line += ' ';
    line += d->message;
    return line;
}

} // namespace LanugageV4
