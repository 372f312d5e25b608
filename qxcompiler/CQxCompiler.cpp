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
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/QxConstants.h"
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

// The request members, by the text each one carries.
const struct {
    QX_INTFILE_TYPE type;
    bool required;
} RequestMembers[] = {
    {QX_FILE_TYPE_USER, true},
    {QX_FILE_TYPE_PROJECT, false},
    {QX_FILE_TYPE_SYSTEM, true},
};

// The records of one compile, deleted however the answer ends.
struct Outputs {
    Outputs() = default;
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    ~Outputs()
    {
        for (auto& [type, list] : files)
            for (QXFileInfo* file : list)
                delete file;
    }

    std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>> files;
};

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

// A JSON string can carry the zero character as an escape, which a C string would
// end at unseen: such a request is refused rather than compiled cut short.
bool HoldsZeroCharacter(const char* request)
{
    for (const char* at = request; *at; ++at) {
        if (*at != '\\')
            continue;
        if (*++at == '\0')
            return false;
        if (*at == 'u' && std::strncmp(at + 1, "0000", 4) == 0)
            return true;
    }
    return false;
}

bool getInputFile(const char* request, Request& files)
{
    if (!request)
        return false;
    request += CStringUtil::SkipByteOrderMark(request);
    if (HoldsZeroCharacter(request))
        return false;
    const Json json(JsonView::Parse(request), cJSON_Delete);
    Request texts;
    for (const auto& member : RequestMembers) {
        const ZK_cJSON* item = JsonView::Item(json.get(), QxInFileName(member.type));
        const char* text = JsonView::Text(item);
        if (!text && (item || member.required))
            return false;
        texts.emplace(member.type, CStringUtil::AnsiToUtf8(text ? text : ""));
    }
    files.insert(texts.begin(), texts.end());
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

// Appends {"ylcId", "logicNoList", "content"} of the file at index to the array.
void func(std::vector<QXFileInfo*>& files, size_t index, ZK_cJSON* array)
{
    QXFileInfo* file = files[index];
    ZK_cJSON* entry = cJSON_CreateObject();
    cJSON_AddStringToObject(entry, "ylcId", file->getName().c_str());
    ZK_cJSON* numbers = cJSON_AddArrayToObject(entry, "logicNoList");
    for (int logicNo : file->getNoVec())
        cJSON_AddItemToArray(numbers, cJSON_CreateNumber(logicNo));
    const std::string content = CCommonMethod::Base64Encode(reinterpret_cast<const unsigned char*>(file->getData()),
                                                            static_cast<unsigned int>(file->getDataSize()));
    cJSON_AddStringToObject(entry, "content", content.c_str());
    cJSON_AddItemToArray(array, entry);
}

std::string AnswerOf(Outputs& out)
{
    const Json answer(cJSON_CreateObject(), cJSON_Delete);
    std::map<QX_OUTFILE_TYPE, ZK_cJSON*> arrays;
    for (const QxOutFileKind& kind : QxOutFileKinds)
        arrays[kind.type] = cJSON_AddArrayToObject(answer.get(), kind.name);
    for (auto& [type, files] : out.files) {
        const auto array = arrays.find(type);
        if (array == arrays.end())
            continue;
        // A group that failed has no file: nothing stands for it.
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i])
                func(files, i, array->second);
    }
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
        Outputs out;
        const bool compiled = g_CqxCompiler->QXCompile(files, out.files);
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
