#include "qxcompiler-jni-native/YCompilerLogOB.h"

#include "qxcompiler-jni-native/JniLog.h"
#include "qxcompiler-jni-native/LogUtil.h"

CompilerLogOB::CompilerLogOB(jstring sourceId, _CallbackJava* binding, unsigned int size)
    : JsonArrayOutputBuffer(size),
      m_sourceId(sourceId),
      m_binding(binding),
      m_silenced(false)
{
}

CompilerLogOB::~CompilerLogOB()
{
    // The base destructor would flush through its own hooks only, which deliver nothing.
    sync();
}

bool CompilerLogOB::aftercache(void* item)
{
    return static_cast<JniLog*>(item)->GetPriority() == QuixaLanugage::Error;
}

void CompilerLogOB::doflush(char* text)
{
    JNIEnv* env = g_pThreadLocalEvn;
    if (m_silenced || !env || !m_binding || !m_binding->listener || !m_binding->batchLogout)
        return;
    jstring defaultId = nullptr;
    jstring batch = nullptr;
    try {
        if (!m_sourceId)
            defaultId = env->NewStringUTF(kDefaultSourceId);
        if (m_sourceId || defaultId)
            batch = JniUtil::CString2jstring(env, text);
    } catch (...) {
        // Exhausted memory: handled below as a batch that cannot be made.
    }
    if (batch)
        env->CallVoidMethod(m_binding->listener, m_binding->batchLogout, m_sourceId ? m_sourceId : defaultId, batch);
    // A batch that cannot reach the listener would leave a gap in what it has seen:
    // the later ones are not sent either.
    if (JniUtil::ClearException(env) || !batch)
        m_silenced = true;
    if (defaultId)
        env->DeleteLocalRef(defaultId);
    if (batch)
        env->DeleteLocalRef(batch);
}
