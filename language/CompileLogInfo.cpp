#include "CompileLogInfo.h"

#include "CommonMethod.h"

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

const char* const LEVEL_TEXTS[] = {"Debug", "Info", "Warning", "Error"};

const char* const MODULE_TEXTS[] = {"Global",     "LanguageData", "PreCompile", "Lexer",
                                    "Parser",     "SenseCheck",   "MidForm",    "Optimizer",
                                    "OutForge",   "Makefile"};

// The text of an enum value, or "" for a value outside its table.
template <size_t N>
const char* textOf(const char* const (&texts)[N], int value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? texts[value] : "";
}

} // namespace

CCompileLogInfo::CCompileLogInfo(CompileLogLevel level, const std::string& message,
                                 CompileModule module, int code, int rowNo, int pos,
                                 const std::map<std::string, std::string>& keywords)
    : d(new CCompileLogInfoPrivate{level, code, rowNo, pos, module, message, keywords})
{
}

CCompileLogInfo::~CCompileLogInfo() { delete d; }

CompileLogLevel CCompileLogInfo::GetLevel() const { return d->level; }

int CCompileLogInfo::GetCode() const { return d->code; }

int CCompileLogInfo::GetRowNo() const { return d->rowNo; }

int CCompileLogInfo::GetPos() const { return d->pos; }

CompileModule CCompileLogInfo::GetModule() const { return d->module; }

const std::map<std::string, std::string>& CCompileLogInfo::GetKeywords() const
{
    return d->keywords;
}

const std::string& CCompileLogInfo::GetMessageInfo() const
{
    if (d->code > 0)
        d->message = CCommonMethod::errorString(d->code);
    return d->message;
}

std::string CCompileLogInfo::ToString() const
{
    std::string line = textOf(MODULE_TEXTS, d->module);
    line += ":" + std::to_string(d->rowNo);
    line += ":" + std::to_string(d->pos);
    line += ": ";
    line += textOf(LEVEL_TEXTS, d->level);
    line += "(" + std::to_string(d->code) + ") ";
    for (const auto& keyword : d->keywords)
        line += keyword.first + ":" + keyword.second + ";";
    line += " " + GetMessageInfo();
    return line;
}

} // namespace LanugageV4
