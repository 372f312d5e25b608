#include "qxcompiler/CQxCompiler.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxTextObject.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/StringUtil.h"

using namespace QuixaLanugage;

// Nothing here but the seven functions of the header is seen outside the library:
// a host process has names of its own, "init" among them.
namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Json = std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)>;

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
LogSetting g_logSetting;

// Nothing may be thrown into a C caller; only exhausted memory throws here.
template <typename Result, typename Call>
Result Guarded(Result failed, Call call)
{
    try {
        return call();
    } catch (const std::exception&) {
        return failed;
    }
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
    if (g_CqxCompiler)
        return;
    g_CqxCompiler = new QXCompiler;
    if (g_logSetting.set)
        g_CqxCompiler->SetLogout(g_logSetting.sourceId, CqxCompilerFunc, g_logSetting.user);
}

// The request members in the order of the input files.
std::vector<QxTextMember> RequestMembers()
{
    std::vector<QxTextMember> members;
    for (const QxInFileKind& kind : kInFileKinds)
        members.push_back({kind.name, kind.required});
    return members;
}

bool getInputFile(const char* request, Request& files)
{
    static const std::vector<QxTextMember> kRequestMembers = RequestMembers();
    std::vector<std::string> texts;
    if (!request || !QxTextObject::Read(request, kRequestMembers, texts).Accepted())
        return false;
    for (size_t i = 0; i < texts.size(); ++i)
        files.emplace(kInFileKinds[i].type, CStringUtil::AnsiToUtf8(texts[i]));
    return true;
}

// Every text handed out is a zero-terminated block of the C allocator, whatever
// made it, so that FreeCqxData releases them all alike.
const char* HeapText(const std::string& text, int* length)
{
    if (text.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    char* block = static_cast<char*>(std::calloc(text.size() + 1, 1));
    if (!block)
        return nullptr;
    std::memcpy(block, text.data(), text.size());
    if (length)
        *length = static_cast<int>(text.size());
    return block;
}

std::string AnswerOf(const QxOutFiles& out)
{
    const Json answer(cJSON_CreateObject(), cJSON_Delete);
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
    Request files;
    if (!ok || !length || !Guarded(false, [&] { return getInputFile(request, files); }))
        return nullptr;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
        init();
        QxOutFiles out;
        const bool compiled = g_CqxCompiler->QXCompile(files, out.Map());
        const char* answer = HeapText(AnswerOf(out), length);
        *ok = compiled && answer;
        return answer;
    });
}

const char* CqxGetTokenList(const char* request, const char* eventCondition, const char* partCondition,
                            const char* trueResult, const char* falseResult, int* length)
{
    if (length)
        *length = 0;
    Request files;
    if (!length || !eventCondition || !partCondition || !trueResult || !falseResult ||
        !Guarded(false, [&] { return getInputFile(request, files); }))
        return nullptr;
    return Guarded<const char*>(nullptr, [&] {
        init();
        return HeapText(g_CqxCompiler->GetTokenList(files, eventCondition, partCondition, trueResult, falseResult),
                        length);
    });
}

void CqxSetLogout(const char* sourceId, CqxLogCallBack callback, void* user)
{
    if (!sourceId)
        return;
    Guarded(false, [&] {
        g_logSetting.sourceId = sourceId;
        g_logSetting.user = user;
        g_logSetting.set = true;
        g_logCB = callback;
        init();
        g_CqxCompiler->SetLogout(sourceId, CqxCompilerFunc, user);
        return true;
    });
}

const char* CqxGetErr(int* length)
{
    if (!length)
        return nullptr;
    return Guarded<const char*>(nullptr, [&]() -> const char* {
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
    delete g_CqxCompiler;
    g_CqxCompiler = nullptr;
}

void FreeCqxData(const void* block)
{
    std::free(const_cast<void*>(block));
}
