#ifndef QXCOMPILER_JNI_NATIVE_JNIUTIL_H
#define QXCOMPILER_JNI_NATIVE_JNIUTIL_H

#include <jni.h>

#include <atomic>
#include <string>

// The binding of one request's listener: its class and the listener itself as
// global references, and its batchLogout method.
struct _CallbackJava {
    jclass listenerClass = nullptr;
    jobject listener = nullptr;
    jmethodID batchLogout = nullptr;
};

// The Java VM that loaded the bridge, and the conversions of texts between the
// bridge and Java. Texts cross as bytes through Java's own charset conversion (a
// String made from bytes and a charset name, and its getBytes): UTF-8 for the file
// texts and the answers, the platform's charset for the other texts. Every byte
// crosses, a zero byte too: a text is never cut short on its way.
class JniUtil {
public:
    JniUtil() = delete;

    static void JvmInit(JavaVM* vm);
    static bool IsJvmInitDone();
    // JNI 1.8.
    static jint GetJniVersion();

    // A new Java string of the text; null, with no exception left pending, when Java
    // could not make it.
    static jstring CString2jstringUTF8(JNIEnv* env, const std::string& text);
    static jstring CString2jstring(JNIEnv* env, const std::string& text);
    // The string's bytes. A null string, or one Java could not convert, gives the
    // empty text and an Error record in the request's log.
    static std::string jsting2CStringUTF8(JNIEnv* env, jstring text);
    static std::string jsting2CString(JNIEnv* env, jstring text);
    // A text of the platform's charset in UTF-8, by way of a Java string.
    static std::string NativeToUtf8(JNIEnv* env, const std::string& text);
    // Whether a string is within the largest text a request may carry, measured
    // before it is converted: its UTF-16 units, each of which makes one byte at
    // least, then its modified UTF-8 length, which no conversion of the bridge
    // exceeds. A null string is within.
    static bool WithinInputCeiling(JNIEnv* env, jstring text);

    // Binds the listener into the holder: false without a kept VM, or when the
    // listener has no batchLogout(String, String).
    static bool SetLogCallbackJava(JNIEnv* env, _CallbackJava* holder, jobject listener);
    // Deletes the holder's global references.
    static void ReleaseCallbackJava(JNIEnv* env, _CallbackJava* holder);
    // True when the last call into Java left an exception, which is then cleared:
    // the bridge answers with a failure of its own instead.
    static bool ClearException(JNIEnv* env);

private:
    static jstring NewString(JNIEnv* env, const std::string& text, const char* charset);
    static std::string GetBytes(JNIEnv* env, jstring text, const char* charset);

    static std::atomic<JavaVM*> m_pJVM;
};

#endif
