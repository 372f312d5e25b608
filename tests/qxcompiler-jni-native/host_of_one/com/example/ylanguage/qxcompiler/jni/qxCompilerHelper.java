package com.example.ylanguage.qxcompiler.jni;

import com.example.ylanguage.qxcompiler.jni.callbacks.IqxCompilerLogCallBack;

/** A host class of the one native the minimal host calls: it lacks three that every host class declares. */
public final class qxCompilerHelper {
    static {
        System.loadLibrary("qxcompiler-jni-native");
    }

    public static native String qxCompiler(String userFile, String projectFile, String systemFile, String sourceId,
            IqxCompilerLogCallBack callback);
}
