package com.example.ylanguage.qxcompiler.jni.example;

import com.example.ylanguage.qxcompiler.jni.callbacks.IqxCompilerLogCallBack;
import com.example.ylanguage.qxcompiler.jni.qxCompilerHelper;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;

/**
 * A minimal host of the Java bridge: one compile of a user, a project and a system file, whose records it prints as
 * they come, and whose answer it reads: the last Error record, if any, and only when there is none the YLC files. A
 * compile that fails still answers the files of the groups that compiled before it failed: they are no whole home.
 *
 * <pre>java MinimalHost user.txt project.json system.json</pre>
 *
 * It takes system files from others, so it compiles only one whose conversion script comes inline. Exit status 0
 * when the compile succeeded, 1 when it failed, 2 when the request was refused before it.
 */
public final class MinimalHost {
    /** The names of a record's "Level" and "Module" numbers. */
    static final List<String> LEVELS = List.of("Debug", "Info", "Warning", "Error");
    static final List<String> MODULES = List.of("QXEGlobal", "QXELanguageData", "QXEPreCompile", "QXELexer",
            "QXEParser", "QXESenseCheck", "QXETransferTxt", "QXECompiler");
    static final int WARNING = 2;

    private MinimalHost() {}

    /** Prints each Warning and Error record as a line: level, module, statement, code, message and keywords. */
    static final class PrintingListener implements IqxCompilerLogCallBack {
        @Override
        public void batchLogout(String sourceId, String jsonArray) {
            for (Object record : (List<?>) StrictJson.parse(jsonArray)) {
                int level = number(record, "Level");
                if (level >= WARNING)
                    System.out.println(name(LEVELS, level) + " " + name(MODULES, number(record, "Module")) + " statement "
                            + number(record, "LogicNo") + " code " + number(record, "Code") + ": "
                            + StrictJson.member(record, "Message") + " " + StrictJson.member(record, "Keywords"));
            }
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 3) {
            System.err.println("usage: MinimalHost <user file> <project file> <system file>");
            System.exit(2);
        }
        String system = Files.readString(Path.of(args[2]));
        String refusal = SystemTextCheck.refusal(system);
        if (refusal != null) {
            System.err.println("refused: " + refusal);
            System.exit(2);
        }
        // Loading the host class loads the bridge.
        String answer = qxCompilerHelper.qxCompiler(Files.readString(Path.of(args[0])),
                Files.readString(Path.of(args[1])), system, "host", new PrintingListener());
        if (answer == null || answer.isEmpty()) {
            System.err.println("refused: the listener was told why");
            System.exit(2);
        }
        Object result = StrictJson.parse(answer);
        Object logInfo = StrictJson.member(result, "QX_FILE_LOGINFO");
        int code = number(logInfo, "Code");
        if (code != 0) {
            System.out.println("code " + code + ": " + StrictJson.member(logInfo, "Message") + ", no file taken");
            System.exit(1);
        }
        for (Object file : (List<?>) StrictJson.member(result, "QX_FILE_TYPE_YLC")) {
            byte[] ylc = Base64.getDecoder().decode((String) StrictJson.member(file, "content"));
            System.out.println("YLC file " + StrictJson.member(file, "ylcId") + ": " + ylc.length
                    + " bytes, statements " + numbers(StrictJson.member(file, "logicNoList")));
        }
        System.out.println("code 0: " + StrictJson.member(logInfo, "Message"));
        System.exit(0);
    }

    static int number(Object object, String name) {
        return ((Double) StrictJson.member(object, name)).intValue();
    }

    static List<Integer> numbers(Object array) {
        List<Integer> numbers = new ArrayList<>();
        for (Object number : (List<?>) array)
            numbers.add(((Double) number).intValue());
        return numbers;
    }

    /** The name of a number, or the number itself when it has none. */
    static String name(List<String> names, int number) {
        return number >= 0 && number < names.size() ? names.get(number) : String.valueOf(number);
    }
}
