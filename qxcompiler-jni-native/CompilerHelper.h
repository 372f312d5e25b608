#ifndef QXCOMPILER_JNI_NATIVE_COMPILERHELPER_H
#define QXCOMPILER_JNI_NATIVE_COMPILERHELPER_H

#include <jni.h>

// The host class's four static natives: qxCompiler and qxGetTokenList run one
// request each on the calling thread and answer one JSON text, getqxVersion answers
// the versions, qxCompilerGlobalSetBufSize sets the log-buffer size of later
// requests. A fifth, qxCompilerGlobalSetTextCeiling, sets the ceiling on the texts
// of later requests where the class declares it. The load hooks JNI_OnLoad and
// JNI_OnUnload are declared by jni.h.

// Registers the natives on the host class; false when the class is missing, does
// not declare the four, or declares the fifth in a form that cannot take it.
bool y_jni_register_native_methods(JNIEnv* env);

#endif
