package com.example.ylanguage.qxcompiler.jni;

import com.example.ylanguage.qxcompiler.jni.callbacks.IqxCompilerLogCallBack;

/**
 * The host class as hosts wrote it before the text ceiling came to the bridge: the four natives and no other. The
 * bridge must load on it as on the class of examples/java/.
 */
public final class qxCompilerHelper {
    static {
        System.loadLibrary("qxcompiler-jni-native");
    }

    private qxCompilerHelper() {}

    public static native String qxGetTokenList(String userFile, String projectFile, String systemFile, String splitJson,
            String sourceId, IqxCompilerLogCallBack callback);

    public static native String qxCompiler(String userFile, String projectFile, String systemFile, String sourceId,
            IqxCompilerLogCallBack callback);

    public static native String getqxVersion();

    public static native boolean qxCompilerGlobalSetBufSize(int size);
}
