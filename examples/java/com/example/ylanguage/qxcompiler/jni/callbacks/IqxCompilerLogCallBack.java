package com.example.ylanguage.qxcompiler.jni.callbacks;

/** Receives a request's log records, on the request's thread, as JSON array texts. */
public interface IqxCompilerLogCallBack {
    void batchLogout(String sourceId, String jsonArray);
}
