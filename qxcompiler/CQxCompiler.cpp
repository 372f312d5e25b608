#include "qxcompiler/CQxCompiler.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxOutOfMemory.h"
#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/api/QxTextObject.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"

using namespace QuixaLanugage;

// Nothing here but the seven functions of the header is seen outside the library:
// a host process has names of its own, "init" among them.
namespace {

// The texts of a request, and the names of its members that are none of them.
struct Request {
    std::map<QX_INTFILE_TYPE, std::string> files;
    std::vector<std::string> ignored;
};

QXCompiler* g_CqxCompiler = nullptr;
CqxLogCallBack g_logCB = nullptr;

// What the caller asked for with CqxSetLogout. The log lives on a compiler, and
// each compiler after FreeCqxQXCompile gets it again: a caller who set a callback
// never finds its records printed instead.
struct LogSetting {
    bool set = false;
    std::string sourceId;
    void* user = nullptr;
};

// Made on first use, as this state and the next are: a library makes nothing when it
// loads.
LogSetting& Logging()
{
    static LogSetting setting;
    return setting;
}

// The ceiling on each text of a request, which CqxSetTextCeiling sets for the process.
size_t g_textCeiling = kDefaultTextCeiling;

// While a request runs, the log callback is the one way back into the interface;
// a call from there that would replace or end the compiler or its log under the
// running request is refused.
bool g_requestRunning = false;

// Why the last refused call was refused, for CqxGetErr: the callback that made it
// cannot be told through itself. It stays until the next accepted call. The
// interface's own memory that ran out, with a request read or answered, stands here
// too: the request has no compiler record of it.
std::string& Refusal()
{
    static std::string refusal;
    return refusal;
}

constexpr char kRefused[] = "被拒绝:";
constexpr char kDuringRequest[] = "请求进行中,不能从日志回调调用";
constexpr char kNullArgument[] = "参数为空";
constexpr char kRequestName[] = "请求";
constexpr char kNotJson[] = "不是JSON文本";
constexpr char kLongerThan[] = "超过";
constexpr char kBytes[] = "字节";
constexpr char kCeilingRange[] = "文本上限应为1到";

// A request carries the three texts, each up to the ceiling, as JSON strings.
constexpr size_t kRequestTexts = sizeof kInFileKinds / sizeof kInFileKinds[0];

// A request that fails answers CqxGetErr with why it failed: a refusal its callback
// met on the way, which the callback was answered with already, does not stand in
// for the request's own error. One that succeeds leaves such a refusal as it was.
class RunningRequest {
public:
    RunningRequest() { g_requestRunning = true; }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;
    ~RunningRequest()
    {
        g_requestRunning = false;
        if (!succeeded)
            Refusal().clear();
    }

    void Succeeded() { succeeded = true; }

private:
    bool succeeded = false;
};

// Nothing may be thrown into a C caller; only exhausted memory throws here, and
// CqxGetErr then says so. Should even that line find no memory, it says nothing.
template <typename Result, typename Call>
Result Guarded(Result failed, Call call)
{
    try {
        return call();
    } catch (const std::exception&) {
        try {
            Refusal() = kOutOfMemoryLine;
        } catch (const std::exception&) {
            Refusal().clear();
        }
        return failed;
    }
}

// Whether the call may go on: `check` gives the reason to refuse its arguments, or
// the empty text. A call made while a request runs is refused whatever they are. A
// refused call leaves its reason for CqxGetErr; an accepted one clears the last.
template <typename Check>
bool Admitted(const char* function, Check check)
{
    const std::string reason = g_requestRunning ? kDuringRequest : check();
    if (reason.empty()) {
        Refusal().clear();
        return true;
    }
    Refusal() = function + std::string(kRefused) + reason;
    return false;
}

// A text is measured as it arrives, no further than one byte past its ceiling; why it
// is refused, or the empty text.
std::string AboveCeiling(const char* text, const std::string& name, size_t ceiling)
{
    if (strnlen(text, ceiling + 1) <= ceiling)
        return "";
    return name + kLongerThan + std::to_string(ceiling) + kBytes;
}

void CqxCompilerFunc(const std::string& sourceId, QXCompileLogInfo* record, void* user)
{
    const std::string text = record->LogToString();
    if (g_logCB) {
        g_logCB(sourceId.c_str(), text.c_str(), user);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void init()
{
    if (!g_CqxCompiler) {
        g_CqxCompiler = new QXCompiler;
        if (Logging().set)
            g_CqxCompiler->SetLogout(Logging().sourceId, CqxCompilerFunc, Logging().user);
    }
    g_CqxCompiler->SetTextCeiling(g_textCeiling);
}

// The request members in the order of the input files.
std::vector<QxTextMember> RequestMembers()
{
    std::vector<QxTextMember> members;
    for (const QxInFileKind& kind : kInFileKinds)
        members.push_back({kind.name, kind.required});
    return members;
}

// Why the request cannot be read; the empty text when `read` holds it. Each text
// inside it is bounded by the request's own size.
std::string ReadRequest(const char* request, Request& read)
{
    static const std::vector<QxTextMember> kRequestMembers = RequestMembers();
    if (!request)
        return kNullArgument;
    const std::string tooLarge = AboveCeiling(request, kRequestName, kRequestTexts * g_textCeiling);
    if (!tooLarge.empty())
        return tooLarge;
    std::vector<std::string> texts;
    const QxTextVerdict verdict = QxTextObject::Read(request, kRequestMembers, texts);
    if (!verdict.Accepted()) {
        const std::string reason = verdict.Reason();
        return kRequestName + (reason.empty() ? kNotJson : reason);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        read.files.emplace(kInFileKinds[i].type, CStringUtil::AnsiToUtf8(texts[i]));
    read.ignored = verdict.ignored;
    return "";
}

// Why the statement's parts cannot be taken; the empty text when they can.
std::string CheckParts(const std::array<const char*, kStatementPartCount>& parts)
{
    for (int part = 0; part < kStatementPartCount; ++part) {
        if (!parts[part])
            return kNullArgument;
        const std::string tooLarge = AboveCeiling(parts[part], kStatementPartNames[part], g_textCeiling);
        if (!tooLarge.empty())
            return tooLarge;
    }
    return "";
}

// Every text handed out is a zero-terminated block of the C allocator, whatever
// made it, so that FreeCqxData releases them all alike.
const char* HeapText(const std::string& text, int* length)
{
    if (text.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    char* block = static_cast<char*>(std::calloc(text.size() + 1, 1));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, text.data(), text.size());
    if (length)
        *length = static_cast<int>(text.size());
    return block;
}

// Throws std::bad_alloc when cJSON found no memory for a part of the answer, which
// would be missing unseen.
std::string AnswerOf(const QxOutFiles& out)
{
    const OwnedJson answer(TERMWEAVE::CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    QxFileJson::AddBase64Lists(answer.get(), out);
    return JsonView::Print(answer.get());
}

} // namespace

const char* CqxCompile(const char* request, bool* ok, int* length)
{
    if (ok)
        *ok = false;
    if (length)
        *length = 0;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        Request read;
        if (!Admitted("CqxCompile",
                      [&]() -> std::string { return ok && length ? ReadRequest(request, read) : kNullArgument; }))
            return nullptr;
        RunningRequest running;
        init();
        g_CqxCompiler->SetIgnoredMembers(read.ignored);
        QxOutFiles out;
        const bool compiled = g_CqxCompiler->QXCompile(read.files, out.Map());
        const char* answer = HeapText(AnswerOf(out), length);
        *ok = compiled && answer;
        if (*ok)
            running.Succeeded();
        return answer;
    });
}

const char* CqxGetTokenList(const char* request, const char* eventCondition, const char* partCondition,
                            const char* trueResult, const char* falseResult, int* length)
{
    if (length)
        *length = 0;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        Request read;
        const std::array<const char*, kStatementPartCount> parts{eventCondition, partCondition, trueResult,
                                                                 falseResult};
        if (!Admitted("CqxGetTokenList", [&]() -> std::string {
                if (!length)
                    return kNullArgument;
                const std::string refusal = CheckParts(parts);
                return refusal.empty() ? ReadRequest(request, read) : refusal;
            }))
            return nullptr;
        RunningRequest running;
        init();
        g_CqxCompiler->SetIgnoredMembers(read.ignored);
        const std::string tokens =
            g_CqxCompiler->GetTokenList(read.files, eventCondition, partCondition, trueResult, falseResult);
        if (!tokens.empty())
            running.Succeeded();
        return HeapText(tokens, length);
    });
}

void CqxSetLogout(const char* sourceId, CqxLogCallBack callback, void* user)
{
    Guarded(false, [&] {
        if (!Admitted("CqxSetLogout", [&]() -> std::string { return sourceId ? "" : kNullArgument; }))
            return false;
        Logging().sourceId = sourceId;
        Logging().user = user;
        Logging().set = true;
        g_logCB = callback;
        init();
        g_CqxCompiler->SetLogout(sourceId, CqxCompilerFunc, user);
        return true;
    });
}

bool CqxSetTextCeiling(size_t bytes)
{
    return Guarded(false, [&] {
        if (!Admitted("CqxSetTextCeiling", [&]() -> std::string {
                return IsTextCeiling(bytes) ? "" : kCeilingRange + std::to_string(kMaxInputTextBytes) + kBytes;
            }))
            return false;
        g_textCeiling = bytes;
        return true;
    });
}

const char* CqxGetErr(int* length)
{
    if (!length)
        return nullptr;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        if (!Refusal().empty())
            return HeapText(Refusal(), length);
        init();
        const QXCompileLogInfo* error = g_CqxCompiler->GetErr();
        return error ? HeapText(error->LogToString(), length) : nullptr;
    });
}

const char* CqxGetVersion(void)
{
    return Guarded<const char*>(nullptr, [] { return HeapText(GetQxSdkVersion(), nullptr); });
}

void FreeCqxQXCompile(void)
{
    Guarded(false, [] {
        if (!Admitted("FreeCqxQXCompile", [] { return std::string(); }))
            return false;
        delete g_CqxCompiler;
        g_CqxCompiler = nullptr;
        return true;
    });
}

void FreeCqxData(const void* block)
{
    std::free(const_cast<void*>(block));
}
