/*
 * Moves texts between Java strings and the bridge's UTF-8, and binds a request's Java listener.
 * Reading copies a string out a slice at a time into a stack array and passes each slice through
 * Utf16. Writing builds the units with Utf16::FromUtf8 and hands them to NewString. Global
 * references made by SetLogCallbackJava stay in the holder, even after a false answer, until
 * ReleaseCallbackJava deletes them.
 */
#include "qxcompiler-jni-native/JniUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "qxcompiler-jni-native/Utf16.h"
#include "qxcompiler/text/StringUtil.h"

using QuixaLanugage::CStringUtil;

static_assert(std::is_same<jchar, std::uint16_t>::value, "a Java char is one UTF-16 unit");

namespace {

// A text is copied out of Java this many units at a time, on the stack.
constexpr jsize kSliceUnits = 1024;
constexpr const char kOutOfMemory[] = "java/lang/OutOfMemoryError";
constexpr const char kNativeMemoryExhausted[] = "qxcompiler-jni-native: native memory exhausted";

// Hands the string's units to `take` a slice at a time, with the index of the
// slice's first unit, until `take` answers false. A slice never ends between the
// two units of a pair, so that each is read as the one character it is.
template <class Take>
void ForEachSlice(JNIEnv* env, jstring text, Take take)
{
    const jsize length = env->GetStringLength(text);
    // This is 2 KiB of units on the stack; a longer string is read in several passes.
    jchar slice[kSliceUnits];
    for (jsize at = 0; at < length;) {
        jsize count = std::min(kSliceUnits, length - at);
        env->GetStringRegion(text, at, count, slice);
        // A slice that would end on the first unit of a pair drops that unit, and the next slice
        // starts there: with 1500 units and a high surrogate at index 1023, the slices cover 0 to
        // 1022 and 1023 to 1499.
        if (at + count < length && Utf16::IsHighSurrogate(slice[count - 1]))
            --count;
        if (!take(slice, static_cast<size_t>(count), static_cast<size_t>(at)))
            return;
        at += count;
    }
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
    const std::vector<jchar> units = Utf16::FromUtf8(text);
    // jsize is a 32-bit int, so a text of more than INT_MAX units cannot become one string.
    if (units.size() > static_cast<size_t>(INT_MAX)) {
        ThrowOutOfMemory(env);
        return nullptr;
    }
    // Gives NewString a pointer even when there are no units, since an empty vector's data may be
    // null.
    static const jchar kNoUnits[1] = {};
    return env->NewString(units.empty() ? kNoUnits : units.data(), static_cast<jsize>(units.size()));
}

jstring JniUtil::CString2jstring(JNIEnv* env, const std::string& text)
{
    return CString2jstringUTF8(env, NativeToUtf8(text));
}

JavaText JniUtil::jsting2CStringUTF8(JNIEnv* env, jstring text)
{
    JavaText read;
    if (!text)
        return read;
    // Every unit writes at least one byte, so the string's length is a lower bound.
    read.utf8.reserve(static_cast<size_t>(env->GetStringLength(text)));
    ForEachSlice(env, text, [&read](const jchar* slice, size_t count, size_t at) {
        const size_t lone = Utf16::AppendUtf8(slice, count, read.utf8);
        // The index within the slice is offset by `at` so that it counts from the start of the
        // whole string.
        if (lone != Utf16::npos && read.loneSurrogate == JavaText::npos)
            read.loneSurrogate = at + lone;
        return true;
    });
    return read;
}

JavaText JniUtil::jsting2CString(JNIEnv* env, jstring text)
{
    JavaText read = jsting2CStringUTF8(env, text);
    read.utf8 = CStringUtil::Utf8ToAnsi(read.utf8);
    return read;
}

std::string JniUtil::NativeToUtf8(const std::string& text)
{
    return CStringUtil::AnsiToUtf8(text);
}

bool JniUtil::WithinInputCeiling(JNIEnv* env, jstring text, size_t ceiling)
{
    // Every unit makes one byte at least: a string of more units is refused unread.
    if (!text || static_cast<size_t>(env->GetStringLength(text)) > ceiling)
        return !text;
    size_t bytes = 0;
    // Counting stops after the first slice that carries the total past the ceiling: with a ceiling
    // of 10, four units of three bytes each make 12 and answer false.
    ForEachSlice(env, text, [&bytes, ceiling](const jchar* slice, size_t count, size_t) {
        bytes += Utf16::Utf8Length(slice, count);
        return bytes <= ceiling;
    });
    return bytes <= ceiling;
}

void JniUtil::ThrowOutOfMemory(JNIEnv* env)
{
    if (env->ExceptionCheck())
        return;
    // Without the class, the failure to find it is what stays pending.
    jclass error = env->FindClass(kOutOfMemory);
    if (!error)
        return;
    env->ThrowNew(error, kNativeMemoryExhausted);
    env->DeleteLocalRef(error);
}

bool JniUtil::SetLogCallbackJava(JNIEnv* env, _CallbackJava* holder, jobject listener)
{
    if (!IsJvmInitDone())
        return false;
    // A holder that is already bound is answered true and keeps its first listener.
    if (holder->listenerClass)
        return true;
    jclass listenerClass = env->GetObjectClass(listener);
    holder->listenerClass = listenerClass ? static_cast<jclass>(env->NewGlobalRef(listenerClass)) : nullptr;
    if (listenerClass)
        env->DeleteLocalRef(listenerClass);
    if (!holder->listenerClass)
        return false;
    holder->listener = env->NewGlobalRef(listener);
    if (!holder->listener)
        return false;
    holder->batchLogout =
        env->GetMethodID(holder->listenerClass, "batchLogout", "(Ljava/lang/String;Ljava/lang/String;)V");
    // A missing method leaves Java's exception pending; it is cleared and the call answers false.
    if (ClearException(env))
        holder->batchLogout = nullptr;
    return holder->batchLogout != nullptr;
}

void JniUtil::ReleaseCallbackJava(JNIEnv* env, _CallbackJava* holder)
{
    // The holder is then reset to all null, so a second release deletes nothing and the holder can
    // be bound again.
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
