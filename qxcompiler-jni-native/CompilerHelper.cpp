#include "qxcompiler-jni-native/CompilerHelper.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "language/ErrorCode.h"
#include "qxcompiler-jni-native/CJsonUtil.h"
#include "qxcompiler-jni-native/CallbackStd.h"
#include "qxcompiler-jni-native/JniLog.h"
#include "qxcompiler-jni-native/JniUtil.h"
#include "qxcompiler-jni-native/LogUtil.h"
#include "qxcompiler-jni-native/YCompilerLogOB.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxSplitText.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/ErrorCode.h"
#include "termweave/CheckedJson.h"

using namespace QuixaLanugage;
using TERMWEAVE::CheckedJson;

namespace {

constexpr const char kHostClass[] = "com/example/ylanguage/qxcompiler/jni/qxCompilerHelper";
constexpr const char kJniNativeVersion[] = "4.1.1.14";
constexpr const char kCompileSuccess[] = "家居编译成功";
constexpr const char kTokenListSuccess[] = "家居语句拆分成功";

// What the listener hears of a split text that is refused: the code, as the
// compiler gives it for a project or system text so refused, and the words. Any
// refusal not named is told as no JSON text.
struct SplitRefusal {
    QxTextRefusal refusal;
    int code;
    const char* message;
};
const SplitRefusal kSplitRefusals[] = {
    {QxTextRefusal::ZeroByte, QXError::DataContentError, JniMessage::kSplitJsonZero},
    {QxTextRefusal::ZeroCharacter, QXError::DataContentError, JniMessage::kSplitJsonZero},
    {QxTextRefusal::NotObject, QXError::JsonParseError, JniMessage::kSplitJsonNotObject},
    {QxTextRefusal::NotText, QXError::DataTypeError, JniMessage::kSplitJsonNotText},
    {QxTextRefusal::DuplicateKey, QXError::JsonParseError, JniMessage::kSplitJsonDuplicate},
};
const SplitRefusal kSplitNotJson{QxTextRefusal::NotJson, QXError::JsonParseError, JniMessage::kSplitJson};

void Print(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The source id of a request: the Java string itself, which goes back to the
// listener as it came, and its text for the compiler. None, or an empty one, is the
// default. One too large to read is refused with the other texts, and the compiler
// never hears of it.
struct SourceId {
    jstring java;
    std::string text;
};

SourceId SourceIdOf(JNIEnv* env, jstring sourceId, size_t ceiling)
{
    if (!sourceId || env->GetStringLength(sourceId) == 0)
        return {nullptr, kDefaultSourceId};
    if (!JniUtil::WithinInputCeiling(env, sourceId, ceiling))
        return {sourceId, kDefaultSourceId};
    return {sourceId, JniUtil::jsting2CString(env, sourceId).utf8};
}

// One request of a native, from the moment it takes the thread over until it gives
// it back as it found it: its compiler, its listener binding and its log buffer,
// installed as the thread's for as long as the request runs. A request started
// from inside a listener thus leaves the request that called the listener intact.
class Request {
public:
    explicit Request(JNIEnv* env)
        : textCeiling(y_get_text_ceiling()),
          env(env),
          callerEnv(g_pThreadLocalEvn),
          callerBuffer(g_pThreadLocalLogOB)
    {
        g_pThreadLocalEvn = env;
        g_pThreadLocalLogOB = nullptr;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    ~Request()
    {
        if (buffer)
            buffer->flush();
        g_pThreadLocalLogOB = nullptr;
        buffer.reset();
        if (binding)
            JniUtil::ReleaseCallbackJava(env, binding.get());
        binding.reset();
        compiler.reset();
        g_pThreadLocalEvn = callerEnv;
        g_pThreadLocalLogOB = callerBuffer;
    }

    // Creates the compiler and the log buffer and binds the listener; without one
    // the compiler prints its records. False when the buffer cannot be allocated or
    // the listener cannot be bound.
    bool Start(const SourceId& sourceId, jobject listener)
    {
        compiler = std::make_unique<QXCompiler>();
        compiler->SetTextCeiling(textCeiling);
        binding = std::make_unique<_CallbackJava>();
        buffer = std::make_unique<CompilerLogOB>(sourceId.java, binding.get(), y_get_default_buf_size());
        if (!buffer->IsReady())
            return false;
        g_pThreadLocalLogOB = buffer.get();
        if (!listener)
            return true;
        if (!JniUtil::SetLogCallbackJava(env, binding.get(), listener))
            return false;
        compiler->SetLogout(sourceId.text, CallbackStd::Logout, nullptr);
        return true;
    }

    // Takes one text read from Java into `into`. A text that is no UTF-16 is not
    // read in part: it refuses the request with an Error record naming the text and
    // the index of its first lone surrogate, which the listener hears and the answer
    // carries.
    bool Accept(const char* name, JavaText text, std::string& into)
    {
        if (text.loneSurrogate != JavaText::npos) {
            refusal = y_jni_record(
                Error, QXError::DataContentError,
                {{JniMessage::kTextName, name}, {JniMessage::kLoneSurrogate, std::to_string(text.loneSurrogate)}});
            y_jni_log_record(*refusal);
            return false;
        }
        into = std::move(text.utf8);
        return true;
    }

    // The record the answer carries: the refusal of a text, else the compiler's last
    // Error record, if any.
    const QXCompileLogInfo* AnswerRecord() const { return refusal ? refusal.get() : compiler->GetErr(); }

    std::unique_ptr<QXCompiler> compiler;
    // The ceiling on the request's texts, as it stood when the request started.
    const size_t textCeiling;

private:
    JNIEnv* env;
    JNIEnv* callerEnv;
    CompilerLogOB* callerBuffer;
    std::unique_ptr<_CallbackJava> binding;
    std::unique_ptr<CompilerLogOB> buffer;
    std::unique_ptr<QXCompileLogInfo> refusal;
};

// One text of a request, as Java handed it over, with its name for a refusal.
struct NamedText {
    const char* name;
    jstring text;
};

// Of the texts a request cannot go without, the name of the first that Java gave as
// null, which the listener then hears of; null when each is there.
const char* MissingText(std::initializer_list<NamedText> required)
{
    for (const NamedText& text : required) {
        if (text.text)
            continue;
        y_jni_log_record(
            *y_jni_record(Error, QXError::ContentEmpty,
                          {{LanugageV4::kReasonKey, JniMessage::kNullString}, {JniMessage::kTextName, text.name}}));
        return text.name;
    }
    return nullptr;
}

// Whether a text is larger than the request may carry, which the listener then hears
// of by name; such a text is never converted, let alone read.
bool RefusedAsTooLarge(JNIEnv* env, size_t ceiling, std::initializer_list<NamedText> texts)
{
    for (const NamedText& text : texts) {
        if (JniUtil::WithinInputCeiling(env, text.text, ceiling))
            continue;
        y_jni_log_ex(Error, QXError::DataOutOfRange,
                     text.name + std::string(JniMessage::kLongerThan) + std::to_string(ceiling) + JniMessage::kBytes);
        return true;
    }
    return false;
}

// What a request answers: a JSON text, or no string at all.
using AnswerText = std::optional<std::string>;

// A compile's early failures answer an empty text, a token list's no string at all.
constexpr char kEmptyText[] = "";
constexpr std::nullopt_t kNoText = std::nullopt;

// The compiler's last Error record, its texts in UTF-8; without one the success
// values under `success`.
cJSON* LogInfo(const QXCompileLogInfo* error, const char* success)
{
    if (error)
        return JniLog::RecordJson(*error, JniUtil::NativeToUtf8);
    const QXCompileLogInfo none(-1, static_cast<QXCompileLogLevel>(-1), success, static_cast<QXCompileModule>(-1), 0,
                                -1, -1, {});
    return JniLog::RecordJson(none, nullptr);
}

// The answer object that `fill` makes, printed; throws when the memory is
// exhausted, in cJSON too, where a part would be missing unseen.
template <class Fill>
std::string Printed(Fill fill)
{
    const OwnedJson answer(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    fill(answer.get());
    return CJsonUtil::Print(answer.get());
}

// The three file texts of a request, empty until they are read.
std::map<QX_INTFILE_TYPE, std::string> NoFiles()
{
    return {{QX_FILE_TYPE_USER, ""}, {QX_FILE_TYPE_PROJECT, ""}, {QX_FILE_TYPE_SYSTEM, ""}};
}

const SplitRefusal& SplitRefusalOf(QxTextRefusal refusal)
{
    for (const SplitRefusal& split : kSplitRefusals)
        if (split.refusal == refusal)
            return split;
    return kSplitNotJson;
}

// The answer that `make` gives, as a Java string. Only exhausted memory throws here,
// and the VM must never see a C++ exception: the caller gets Java's
// OutOfMemoryError instead, as it does when Java cannot make the string. An answer
// that cannot be made is never an answer of another meaning.
template <class Make>
jstring Answered(JNIEnv* env, Make make)
{
    try {
        const AnswerText answer = make();
        return answer ? JniUtil::CString2jstringUTF8(env, *answer) : nullptr;
    } catch (...) {
        JniUtil::ThrowOutOfMemory(env);
        return nullptr;
    }
}

// Runs one request on this thread. The request has ended, and its last batch gone
// to the listener, before its answer is made into a Java string.
template <class Body>
jstring Guarded(JNIEnv* env, Body body)
{
    return Answered(env, [&] {
        Request request(env);
        return body(request);
    });
}

AnswerText Compile(Request& request, JNIEnv* env, jstring user, jstring project, jstring system, jstring sourceId,
                   jobject listener)
{
    if (!JniUtil::IsJvmInitDone() || !request.Start(SourceIdOf(env, sourceId, request.textCeiling), listener))
        return kEmptyText;
    // A missing text is told on standard output as well, where a compile has always told it.
    if (const char* missing = MissingText({{"userFile", user}, {"systemFile", system}})) {
        Print((std::string(missing) + " NULL\n").c_str());
        return kEmptyText;
    }
    if (RefusedAsTooLarge(
            env, request.textCeiling,
            {{"userFile", user}, {"projectFile", project}, {"systemFile", system}, {"sourceId", sourceId}}))
        return kEmptyText;

    // A null project is an empty one: the project's defaults.
    std::map<QX_INTFILE_TYPE, std::string> files = NoFiles();
    QxOutFiles produced;
    if (request.Accept("userFile", JniUtil::jsting2CStringUTF8(env, user), files[QX_FILE_TYPE_USER]) &&
        request.Accept("projectFile", JniUtil::jsting2CStringUTF8(env, project), files[QX_FILE_TYPE_PROJECT]) &&
        request.Accept("systemFile", JniUtil::jsting2CStringUTF8(env, system), files[QX_FILE_TYPE_SYSTEM]))
        request.compiler->QXCompile(files, produced.Map());

    return Printed([&](cJSON* answer) {
        QxFileJson::AddBase64Lists(answer, produced);
        CheckedJson::Add(answer, "QX_FILE_LOGINFO", LogInfo(request.AnswerRecord(), kCompileSuccess));
    });
}

AnswerText TokenList(Request& request, JNIEnv* env, jstring user, jstring project, jstring system, jstring splitJson,
                     jstring sourceId, jobject listener)
{
    const SourceId source = SourceIdOf(env, sourceId, request.textCeiling);
    if (!JniUtil::IsJvmInitDone() || !request.Start(source, listener))
        return kNoText;
    if (MissingText({{"splitJson", splitJson}, {"userFile", user}, {"systemFile", system}}) ||
        RefusedAsTooLarge(env, request.textCeiling,
                          {{"splitJson", splitJson},
                           {"userFile", user},
                           {"projectFile", project},
                           {"systemFile", system},
                           {"sourceId", sourceId}}))
        return kNoText;

    std::string split;
    std::map<QX_INTFILE_TYPE, std::string> files = NoFiles();
    std::string tokens;
    if (request.Accept("splitJson", JniUtil::jsting2CString(env, splitJson), split) &&
        request.Accept("userFile", JniUtil::jsting2CStringUTF8(env, user), files[QX_FILE_TYPE_USER]) &&
        request.Accept("projectFile", JniUtil::jsting2CStringUTF8(env, project), files[QX_FILE_TYPE_PROJECT]) &&
        request.Accept("systemFile", JniUtil::jsting2CStringUTF8(env, system), files[QX_FILE_TYPE_SYSTEM])) {
        QxStatementTexts parts;
        const QxTextVerdict verdict = QxSplitText::Read(split, parts);
        if (!verdict.Accepted()) {
            const SplitRefusal& why = SplitRefusalOf(verdict.refusal);
            y_jni_log_ex(Error, why.code, why.message);
            return kNoText;
        }
        request.compiler->SetIgnoredMembers(verdict.ignored);
        tokens = request.compiler->GetTokenList(files, parts[QX_EVENT_CONDITION], parts[QX_PART_CONDITION],
                                                parts[QX_TRUE_RESULT], parts[QX_FALSE_RESULT]);
    }
    return Printed([&](cJSON* answer) {
        CheckedJson::AddString(answer, "QX_GETTOKENLIST", JniUtil::NativeToUtf8(tokens));
        CheckedJson::Add(answer, "QX_FILE_LOGINFO", LogInfo(request.AnswerRecord(), kTokenListSuccess));
    });
}

jstring JNICALL jni_api_qxGetTokenList(JNIEnv* env, jclass, jstring user, jstring project, jstring system,
                                       jstring splitJson, jstring sourceId, jobject listener)
{
    return Guarded(env, [&](Request& request) {
        return TokenList(request, env, user, project, system, splitJson, sourceId, listener);
    });
}

jstring JNICALL jni_api_qxCompiler(JNIEnv* env, jclass, jstring user, jstring project, jstring system, jstring sourceId,
                                   jobject listener)
{
    return Guarded(env,
                   [&](Request& request) { return Compile(request, env, user, project, system, sourceId, listener); });
}

jstring JNICALL jni_api_get_qxVersion(JNIEnv* env, jclass)
{
    return Answered(env, [] {
        return AnswerText(
            JniUtil::NativeToUtf8(CJsonUtil::MakeVersionJsonStr(GetQxSdkVersion().c_str(), kJniNativeVersion)));
    });
}

jboolean JNICALL jni_api_qxCompiler_global_set_buf_size(JNIEnv*, jclass, jint size)
{
    if (size >= static_cast<jint>(kMinBufferSize)) {
        y_set_default_buf_size(static_cast<unsigned int>(size));
        return JNI_TRUE;
    }
    try {
        y_jni_log_ex(Error, QXError::DataOutOfRange, JniMessage::kSmallBuffer);
    } catch (...) {
    }
    return JNI_FALSE;
}

jboolean JNICALL jni_api_qxCompiler_global_set_text_ceiling(JNIEnv*, jclass, jint bytes)
{
    if (bytes > 0 && IsTextCeiling(static_cast<size_t>(bytes))) {
        y_set_text_ceiling(static_cast<size_t>(bytes));
        return JNI_TRUE;
    }
    try {
        y_jni_log_ex(Error, QXError::DataOutOfRange,
                     JniMessage::kCeilingRange + std::to_string(kMaxInputTextBytes) + JniMessage::kCeilingBytes);
    } catch (...) {
    }
    return JNI_FALSE;
}

// The natives every host class declares.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("qxGetTokenList"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                       "Lcom/example/ylanguage/qxcompiler/jni/callbacks/IqxCompilerLogCallBack;)Ljava/lang/String;"),
     reinterpret_cast<void*>(jni_api_qxGetTokenList)},
    {const_cast<char*>("qxCompiler"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                       "Lcom/example/ylanguage/qxcompiler/jni/callbacks/IqxCompilerLogCallBack;)Ljava/lang/String;"),
     reinterpret_cast<void*>(jni_api_qxCompiler)},
    {const_cast<char*>("getqxVersion"), const_cast<char*>("()Ljava/lang/String;"),
     reinterpret_cast<void*>(jni_api_get_qxVersion)},
    {const_cast<char*>("qxCompilerGlobalSetBufSize"), const_cast<char*>("(I)Z"),
     reinterpret_cast<void*>(jni_api_qxCompiler_global_set_buf_size)},
};

// The natives that came after hosts were written: a host class declares them or not,
// and one written before them loads the bridge as it always did.
const JNINativeMethod kOptionalNatives[] = {
    {const_cast<char*>("qxCompilerGlobalSetTextCeiling"), const_cast<char*>("(I)Z"),
     reinterpret_cast<void*>(jni_api_qxCompiler_global_set_text_ceiling)},
};

// Whether the host class declares the native as a static method; the
// NoSuchMethodError of a class without it is cleared. The lookup initialises the
// class: that is under way on this thread when its static block loads the bridge,
// and when another class loaded it first, the static block's load finds the bridge
// loading on this thread and returns at once.
bool Declares(JNIEnv* env, jclass host, const JNINativeMethod& native)
{
    const jmethodID method = env->GetStaticMethodID(host, native.name, native.signature);
    return !JniUtil::ClearException(env) && method;
}

bool Register(JNIEnv* env, jclass host, const JNINativeMethod* natives, size_t count)
{
    const jint registered = env->RegisterNatives(host, natives, static_cast<jint>(count));
    JniUtil::ClearException(env);
    return registered >= 0;
}

// The natives registered on the host class: all of kNatives, and each optional one
// it declares. A declared one that cannot be registered fails the load as a missing
// one of kNatives does.
bool RegisterAll(JNIEnv* env, jclass host)
{
    if (!Register(env, host, kNatives, std::size(kNatives)))
        return false;
    for (const JNINativeMethod& native : kOptionalNatives)
        if (Declares(env, host, native) && !Register(env, host, &native, 1))
            return false;
    return true;
}

} // namespace

bool y_jni_register_native_methods(JNIEnv* env)
{
    jclass host = env->FindClass(kHostClass);
    if (JniUtil::ClearException(env) || !host)
        return false;
    const bool registered = RegisterAll(env, host);
    env->DeleteLocalRef(host);
    if (!registered) {
        Print("RegisterNatives fail !!!\n");
        return false;
    }
    return true;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JniUtil::GetJniVersion()) != JNI_OK)
        return -1;
    if (!y_jni_register_native_methods(env)) {
        Print("load library fail!!!\n");
        return -1;
    }
    Print("load library scuess!!!\n");
    JniUtil::JvmInit(vm);
    return JniUtil::GetJniVersion();
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    Print(vm->GetEnv(reinterpret_cast<void**>(&env), JniUtil::GetJniVersion()) != JNI_OK
              ? "unload library failed!!!\n"
              : "unload library scuess!!!\n");
}
