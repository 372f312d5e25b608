package com.example.ylanguage.qxcompiler.jni.test;

import com.example.ylanguage.qxcompiler.jni.callbacks.IqxCompilerLogCallBack;
import java.util.ArrayList;
import java.util.List;

/** Keeps every batch it receives, with the source id and the thread that delivered it. */
class RecordingListener implements IqxCompilerLogCallBack {
    final List<String> sourceIds = new ArrayList<>();
    final List<String> batches = new ArrayList<>();
    final List<Thread> threads = new ArrayList<>();

    @Override
    public void batchLogout(String sourceId, String jsonArray) {
        sourceIds.add(sourceId);
        batches.add(jsonArray);
        threads.add(Thread.currentThread());
    }

    /** The texts of all records of all batches, in the order they came. */
    List<String> records() {
        List<String> records = new ArrayList<>();
        for (String batch : batches)
            records.addAll(Json.elements(batch));
        return records;
    }
}
