#include "qxcompiler/model/SLogInfo.h"

#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"
#include "termweave/RecordText.h"

namespace QuixaLanugage {

namespace {

// Its keywords name the variable that a trigger lacks, which the message already says.
constexpr int kCodeWithoutKeywords = LanugageV4::ErrorCode::EventWithoutVariable;

const char* const kLevelTexts[] = {"日志等级:Debug;", "日志等级:Info;", "日志等级:Warning;", "日志等级:Error;"};

const char* const kModuleTexts[] = {
    "模块名:QXEGlobal;", "模块名:QXELanguageData;", "模块名:QXEPreCompile;",  "模块名:QXELexer;",
    "模块名:QXEParser;", "模块名:QXESenseCheck;",   "模块名:QXETransferTxt;", "模块名:QXECompiler;",
};
const char kOtherModule[] = "模块名:QXEDefault;";

template <size_t N>
const char* TextOf(const char* const (&texts)[N], int value, const char* other)
{
    return value >= 0 && static_cast<size_t>(value) < N ? texts[value] : other;
}

std::string CodeMessage(int code)
{
    const std::string own = CCommonMethod::errorString(code);
    return own.empty() ? CCommonMethod::errorStringBasic(code) : own;
}

} // namespace

class QXCompileLogInfo::SCompileLogInfoPrivate {
public:
    QXCompileLogLevel level;
    int code;
    int row;
    int pos;
    QXCompileModule module;
    std::string message;
    std::map<std::string, std::string> keywords;
    int logicNo;
};

// A coded record's message is the table's from the start, so every reader sees
// the same text. Every field is shown as a text from outside is, whatever made the
// record and whatever it quotes: its line, the callback's, the C interface's text and
// the Java bridge's fields are one line of bounded length that moves no terminal.
QXCompileLogInfo::QXCompileLogInfo(int logicNo, QXCompileLogLevel level, const std::string& message,
                                   QXCompileModule module, int code, int row, int pos,
                                   const std::map<std::string, std::string>& keywords)
    : d(new SCompileLogInfoPrivate{level, code, row, pos, module,
                                   TERMWEAVE::RecordText::message(code > 0 ? CodeMessage(code) : message),
                                   TERMWEAVE::RecordText::keywords(keywords), logicNo})
{
}

QXCompileLogInfo::~QXCompileLogInfo()
{
    delete d;
}

QXCompileLogLevel QXCompileLogInfo::GetLevel() const
{
    return d->level;
}

int QXCompileLogInfo::GetCode() const
{
    return d->code;
}

int QXCompileLogInfo::GetRowNo() const
{
    return d->row;
}

int QXCompileLogInfo::GetPos() const
{
    return d->pos;
}

QXCompileModule QXCompileLogInfo::GetModule() const
{
    return d->module;
}

int QXCompileLogInfo::GetLogicNo() const
{
    return d->logicNo;
}

const std::map<std::string, std::string>& QXCompileLogInfo::GetKeywords() const
{
    return d->keywords;
}

const std::string& QXCompileLogInfo::GetMessageInfo() const
{
    return d->message;
}

std::string QXCompileLogInfo::LogToString() const
{
    std::string text = "语句编号:" + std::to_string(d->logicNo) + ";";
    text += TextOf(kModuleTexts, d->module, kOtherModule);
    text += "行号:" + std::to_string(d->row) + ";";
    text += "位置:" + std::to_string(d->pos) + ";";
    text += TextOf(kLevelTexts, d->level, "");
    text += "错误码:" + std::to_string(d->code) + ";";
    if (d->code != kCodeWithoutKeywords) {
        for (const auto& [key, value] : d->keywords)
            text += key + ":" + value + ";";
    }
    text += d->message;
    return text;
}

} // namespace QuixaLanugage
