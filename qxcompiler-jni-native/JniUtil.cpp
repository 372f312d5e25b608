#include "qxcompiler-jni-native/JniUtil.h"

#include <climits>
#include <initializer_list>

#include "qxcompiler-jni-native/LogUtil.h"
#include "qxcompiler/api/QxInputLimit.h"

namespace {

constexpr const char kUtf8[] = "utf-8";
// The charset of the texts that are not file texts or answers: the Windows hosts
// hand them over in the system code page.
#ifdef _WIN32
constexpr const char kNativeCharset[] = "GB2312";
#else
constexpr const char kNativeCharset[] = "utf-8";
#endif

// True when a call into Java gave a result and left no exception; a pending one is
// cleared, since the bridge answers with a failure of its own.
bool Succeeded(JNIEnv* env, const void* result)
{
    return !JniUtil::ClearException(env) && result;
}

void DeleteLocalRefs(JNIEnv* env, std::initializer_list<jobject> refs)
{
    for (jobject ref : refs)
        if (ref)
            env->DeleteLocalRef(ref);
}

} // namespace

std::atomic<JavaVM*> JniUtil::m_pJVM{nullptr};

void JniUtil::JvmInit(JavaVM* vm)
{
    m_pJVM.store(vm);
}

bool JniUtil::IsJvmInitDone()
{
    return m_pJVM.load() != nullptr;
}

jint JniUtil::GetJniVersion()
{
    return JNI_VERSION_1_8;
}

jstring JniUtil::CString2jstringUTF8(JNIEnv* env, const std::string& text)
{
    return NewString(env, text, kUtf8);
}

jstring JniUtil::CString2jstring(JNIEnv* env, const std::string& text)
{
    return NewString(env, text, kNativeCharset);
}

std::string JniUtil::jsting2CStringUTF8(JNIEnv* env, jstring text)
{
    return GetBytes(env, text, kUtf8);
}

std::string JniUtil::jsting2CString(JNIEnv* env, jstring text)
{
    return GetBytes(env, text, kNativeCharset);
}

std::string JniUtil::NativeToUtf8(JNIEnv* env, const std::string& text)
{
    jstring java = CString2jstring(env, text);
    if (!java) {
        y_jni_log_ex(QuixaLanugage::Error, JniMessage::kStringConversion);
        return "";
    }
    std::string utf8 = jsting2CStringUTF8(env, java);
    env->DeleteLocalRef(java);
    return utf8;
}

bool JniUtil::WithinInputCeiling(JNIEnv* env, jstring text)
{
    using QuixaLanugage::kMaxInputTextBytes;
    // Asked in this order, the modified UTF-8 length is at most three bytes a unit
    // of a string already bounded, far within a jsize.
    return !text ||
        (static_cast<size_t>(env->GetStringLength(text)) <= kMaxInputTextBytes &&
         static_cast<size_t>(env->GetStringUTFLength(text)) <= kMaxInputTextBytes);
}

jstring JniUtil::NewString(JNIEnv* env, const std::string& text, const char* charset)
{
    if (text.size() > INT_MAX)
        return nullptr;
    const auto size = static_cast<jsize>(text.size());
    jclass stringClass = nullptr;
    jmethodID constructor = nullptr;
    jbyteArray bytes = nullptr;
    jstring charsetName = nullptr;
    jobject string = nullptr;
    // new String(bytes, charset); each step runs only when the one before succeeded.
    const bool made = Succeeded(env, stringClass = env->FindClass("java/lang/String")) &&
        Succeeded(env, constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V")) &&
        Succeeded(env, bytes = env->NewByteArray(size)) &&
        (env->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data())), Succeeded(env, bytes)) &&
        Succeeded(env, charsetName = env->NewStringUTF(charset)) &&
        Succeeded(env, string = env->NewObject(stringClass, constructor, bytes, charsetName));
    DeleteLocalRefs(env, {stringClass, bytes, charsetName});
    return made ? static_cast<jstring>(string) : nullptr;
}

std::string JniUtil::GetBytes(JNIEnv* env, jstring text, const char* charset)
{
    if (!text) {
        y_jni_log_ex(QuixaLanugage::Error, JniMessage::kNullString);
        return "";
    }
    jclass stringClass = nullptr;
    jmethodID getBytes = nullptr;
    jstring charsetName = nullptr;
    jbyteArray bytes = nullptr;
    std::string result;
    // text.getBytes(charset), copied out; each step runs only when the one before succeeded.
    const bool converted = Succeeded(env, stringClass = env->FindClass("java/lang/String")) &&
        Succeeded(env, getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B")) &&
        Succeeded(env, charsetName = env->NewStringUTF(charset)) &&
        Succeeded(env, bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charsetName))) &&
        (result.resize(static_cast<size_t>(env->GetArrayLength(bytes))),
         env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(result.size()), reinterpret_cast<jbyte*>(&result[0])),
         Succeeded(env, bytes));
    DeleteLocalRefs(env, {stringClass, charsetName, bytes});
    if (!converted) {
        y_jni_log_ex(QuixaLanugage::Error, JniMessage::kStringConversion);
        return "";
    }
    return result;
}

bool JniUtil::SetLogCallbackJava(JNIEnv* env, _CallbackJava* holder, jobject listener)
{
    if (!IsJvmInitDone())
        return false;
    if (holder->listenerClass)
        return true;
    jclass listenerClass = env->GetObjectClass(listener);
    holder->listenerClass = listenerClass ? static_cast<jclass>(env->NewGlobalRef(listenerClass)) : nullptr;
    DeleteLocalRefs(env, {listenerClass});
    if (!holder->listenerClass)
        return false;
    holder->listener = env->NewGlobalRef(listener);
    if (!holder->listener)
        return false;
    holder->batchLogout =
        env->GetMethodID(holder->listenerClass, "batchLogout", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (ClearException(env))
        holder->batchLogout = nullptr;
    return holder->batchLogout != nullptr;
}

void JniUtil::ReleaseCallbackJava(JNIEnv* env, _CallbackJava* holder)
{
    if (holder->listenerClass)
        env->DeleteGlobalRef(holder->listenerClass);
    if (holder->listener)
        env->DeleteGlobalRef(holder->listener);
    *holder = _CallbackJava();
}

bool JniUtil::ClearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}
