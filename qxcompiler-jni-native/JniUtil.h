#ifndef QXCOMPILER_JNI_NATIVE_JNIUTIL_H
#define QXCOMPILER_JNI_NATIVE_JNIUTIL_H

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "qxcompiler/api/QxInputLimit.h"

// The binding of one request's listener: its class and the listener itself as
// global references, and its batchLogout method.
struct _CallbackJava {
    jclass listenerClass = nullptr;
    jobject listener = nullptr;
    jmethodID batchLogout = nullptr;
};

// A text as Java handed it over, in UTF-8.
struct JavaText {
    static constexpr size_t npos = static_cast<size_t>(-1);

    std::string utf8;
    // The index, in UTF-16 units as Java counts them, of the first surrogate that is
    // not part of a pair (U+FFFD stands for each in the text); npos when there is none.
    size_t loneSurrogate = npos;
};

// The Java VM that loaded the bridge, and the conversions of texts between the
// bridge and Java. Texts cross as UTF-16 units that the bridge's own codec turns
// into UTF-8 and back, without Java's help: reading one takes nothing of the Java
// heap, and every character crosses as it is, a zero one too. The texts that are no
// file texts or answers are in the platform's code page on the compiler's side. A
// conversion throws when the native memory is exhausted.
class JniUtil {
public:
    JniUtil() = delete;

    static void JvmInit(JavaVM* vm);
    static bool IsJvmInitDone();
    // JNI 1.8.
    static jint GetJniVersion();

    // A new Java string of the text; null, with Java's exception pending, when Java
    // cannot make it.
    static jstring CString2jstringUTF8(JNIEnv* env, const std::string& text);
    static jstring CString2jstring(JNIEnv* env, const std::string& text);
    // The string's text; the empty text for a null string.
    static JavaText jsting2CStringUTF8(JNIEnv* env, jstring text);
    static JavaText jsting2CString(JNIEnv* env, jstring text);
    // A text of the platform's code page in UTF-8.
    static std::string NativeToUtf8(const std::string& text);
    // Whether a string is within the ceiling on a request's texts, measured before it
    // is converted: the bytes of UTF-8 that the bridge's codec writes for it, counted
    // a slice at a time no further than past the ceiling. A null string is within.
    static bool WithinInputCeiling(JNIEnv* env, jstring text, size_t ceiling);
    // Leaves an OutOfMemoryError pending for the caller, unless an exception already is.
    static void ThrowOutOfMemory(JNIEnv* env);

    // Binds the listener into the holder: false without a kept VM, or when the
    // listener has no batchLogout(String, String).
    static bool SetLogCallbackJava(JNIEnv* env, _CallbackJava* holder, jobject listener);
    // Deletes the holder's global references.
    static void ReleaseCallbackJava(JNIEnv* env, _CallbackJava* holder);
    // True when the last call into Java left an exception, which is then cleared:
    // the bridge answers with a failure of its own instead.
    static bool ClearException(JNIEnv* env);

private:
    static std::atomic<JavaVM*> m_pJVM;
};

#endif
