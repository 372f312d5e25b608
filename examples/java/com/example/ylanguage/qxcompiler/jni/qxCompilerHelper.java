package com.example.ylanguage.qxcompiler.jni;

import com.example.ylanguage.qxcompiler.jni.callbacks.IqxCompilerLogCallBack;

/**
 * The host of the bridge's natives. Loading the class loads the bridge, which registers the natives on it; the
 * library is found on java.library.path. A host class needs the first four; qxCompilerGlobalSetTextCeiling it may
 * leave out, and the bridge then registers the four alone.
 */
public final class qxCompilerHelper {
    static {
        System.loadLibrary("qxcompiler-jni-native");
    }

    private qxCompilerHelper() {}

    /** {"QX_GETTOKENLIST": the token trees as a text, "QX_FILE_LOGINFO": {...}}; null when the request fails early. */
    public static native String qxGetTokenList(String userFile, String projectFile, String systemFile, String splitJson,
            String sourceId, IqxCompilerLogCallBack callback);

    /** {"QX_FILE_TYPE_YLC": [...], "QX_FILE_TYPE_TXT": [...], "QX_FILE_TYPE_MONI": [...], "QX_FILE_LOGINFO": {...}}. */
    public static native String qxCompiler(String userFile, String projectFile, String systemFile, String sourceId,
            IqxCompilerLogCallBack callback);

    /** {"Version": the libraries' versions as a text, "jniNativeVersion": the bridge's}. */
    public static native String getqxVersion();

    /** The log-buffer size of later requests; false below 512 bytes. */
    public static native boolean qxCompilerGlobalSetBufSize(int size);

    /**
     * The most bytes of UTF-8 each text of a later request may hold (4 MiB until set, at which no compile needs more
     * than about 2 GB); a larger one is refused before it is read. False, and nothing changes, below 1 or above
     * 268435456 (256 MiB).
     */
    public static native boolean qxCompilerGlobalSetTextCeiling(int bytes);
}
