package com.example.ylanguage.qxcompiler.jni.test;

import com.example.ylanguage.qxcompiler.jni.example.SystemTextCheck;
import com.example.ylanguage.qxcompiler.jni.qxCompilerHelper;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Base64;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;

/**
 * The Java bridge in a real VM, one case per run: {@code java BridgeTest <case>}. Runs from the repository's root,
 * where the example project and the golden files are.
 */
public final class BridgeTest {
    private static final Map<String, ThrowingRunnable> CASES = new LinkedHashMap<>();

    static {
        CASES.put("compile", BridgeTest::compileHome);
        CASES.put("broken", BridgeTest::brokenRequests);
        CASES.put("buffer_size", BridgeTest::bufferSize);
        CASES.put("listeners", BridgeTest::listeners);
        CASES.put("threads", BridgeTest::twoThreads);
        CASES.put("tokens", BridgeTest::tokens);
        CASES.put("version", BridgeTest::version);
        CASES.put("ceiling", BridgeTest::ceiling);
        CASES.put("small_stacks", BridgeTest::smallStacks);
        CASES.put("exact_texts", BridgeTest::exactTexts);
        CASES.put("full_heap", BridgeTest::fullHeap);
        CASES.put("deep_statements", BridgeTest::deepStatements);
        CASES.put("system_check", BridgeTest::systemCheck);
    }

    private static final int DEFAULT_BUFFER = 5120;
    private static final String SUCCESS = "{\"LogicNo\":-1,\"Code\":0,\"Module\":-1,\"Level\":-1,\"RowNo\":-1,\"Pos\":-1,"
            + "\"Message\":\"家居编译成功\",\"Keywords\":{}}";

    interface ThrowingRunnable {
        void run() throws Exception;
    }

    public static void main(String[] args) {
        ThrowingRunnable test = args.length == 1 ? CASES.get(args[0]) : null;
        if (test == null) {
            System.err.println("usage: BridgeTest <" + String.join("|", CASES.keySet()) + ">");
            System.exit(2);
        }
        try {
            test.run();
        } catch (Throwable failure) {
            failure.printStackTrace();
            System.exit(1);
        }
        System.out.println("passed: " + args[0]);
    }

    // ---- the cases ----

    /** The example home: both groups' files in the answer, its records in batches as the buffer fills. */
    static void compileHome() throws Exception {
        RecordingListener listener = new RecordingListener();
        String answer = compile(Request.home(), "home", listener);
        Map<String, Object> result = Json.object(Json.parse(answer));
        equal(List.of("QX_FILE_TYPE_YLC", "QX_FILE_TYPE_TXT", "QX_FILE_TYPE_MONI", "QX_FILE_LOGINFO"),
                new ArrayList<>(result.keySet()), "answer members");
        check(answer.endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "success log info in " + tail(answer));

        String[] groups = {"living", "bedroom"};
        List<List<Long>> numbers = List.of(List.of(2L, 3L, 4L, 5L, 8L), List.of(1L, 6L, 7L));
        byte[] moni = read("tests/qxcompiler/golden/home_moni.json");
        for (String list : List.of("QX_FILE_TYPE_YLC", "QX_FILE_TYPE_TXT", "QX_FILE_TYPE_MONI")) {
            List<Object> files = Json.array(result.get(list));
            equal(groups.length, files.size(), list);
            for (int i = 0; i < groups.length; i++) {
                Map<String, Object> file = Json.object(files.get(i));
                equal(List.of("ylcId", "logicNoList", "content"), new ArrayList<>(file.keySet()), list + " members");
                equal(groups[i], file.get("ylcId"), list + " group");
                equal(numbers.get(i), file.get("logicNoList"), list + " statements");
                byte[] content = Base64.getDecoder().decode((String) file.get("content"));
                if (list.equals("QX_FILE_TYPE_YLC"))
                    checkYlc(content, groups[i]);
                else if (list.equals("QX_FILE_TYPE_TXT"))
                    equalBytes(read("tests/qxcompiler/golden/home_" + groups[i] + ".txt"), content, "TXT " + groups[i]);
                else // the list keeps the zero byte that ends it
                    equalBytes(Arrays.copyOf(moni, moni.length + 1), content, "MONI " + groups[i]);
            }
        }

        for (String sourceId : listener.sourceIds)
            equal("home", sourceId, "source id of a batch");
        List<String> records = listener.records();
        equal("{\"LogicNo\":-1,\"Code\":0,\"Module\":0,\"Level\":1,\"RowNo\":-1,\"Pos\":-1,"
                + "\"Message\":\"qxcompiler version: 4.01.01.14\",\"Keywords\":{}}", records.get(0), "first record");
        equal("{\"LogicNo\":-1,\"Code\":0,\"Module\":0,\"Level\":1,\"RowNo\":-1,\"Pos\":-1,"
                + "\"Message\":\"家居编译结束!\",\"Keywords\":{}}", records.get(records.size() - 1), "last record");
        check(listener.batches.size() > 1, "the records fill more than one buffer");
        checkBatching(listener.batches, DEFAULT_BUFFER);
    }

    /** Faulty requests answer what went wrong, in the log info and to the listener; a Warning reaches it too. */
    static void brokenRequests() throws Exception {
        RecordingListener listener = new RecordingListener();
        String answer = compile(Request.home().with(0, "离家|2", "123|2"), "home", listener);
        String error = "{\"LogicNo\":-1,\"Code\":109,\"Module\":1,\"Level\":3,\"RowNo\":20,\"Pos\":-1,"
                + "\"Message\":\"不符合命名规则\",\"Keywords\":{\"场景表的名称\":\"123\"}}";
        equal("{\"QX_FILE_TYPE_YLC\":[],\"QX_FILE_TYPE_TXT\":[],\"QX_FILE_TYPE_MONI\":[],\"QX_FILE_LOGINFO\":" + error
                + "}", answer, "answer of a bad scene name");
        // The listener has it too, at the end of a batch.
        check(listener.records().contains(error), "the listener saw the Error record");
        checkBatching(listener.batches, DEFAULT_BUFFER);

        // Group ids that cannot each name a file of their own refuse the compile: no file is answered.
        String[][] ids = {{"\"bedroom\"", "\"living\"", "{\"ylcId\":\"\\\"living\\\"\",\"原因\":\"重复\"}"},
            {"\"bedroom\"", "\"../evil\"", "{\"ylcId\":\"\\\"../evil\\\"\",\"原因\":\"含有路径分隔符\"}"},
            {"\"bedroom\"", "\"a/b\"", "{\"ylcId\":\"\\\"a/b\\\"\",\"原因\":\"含有路径分隔符\"}"},
            {"\"bedroom\"", "\"\"", "{\"ylcId\":\"\\\"\\\"\",\"原因\":\"为空\"}"}};
        for (String[] id : ids)
            equal("{\"QX_FILE_TYPE_YLC\":[],\"QX_FILE_TYPE_TXT\":[],\"QX_FILE_TYPE_MONI\":[],\"QX_FILE_LOGINFO\":"
                    + "{\"LogicNo\":-1,\"Code\":135,\"Module\":1,\"Level\":3,\"RowNo\":-1,\"Pos\":-1,"
                    + "\"Message\":\"输出组编号不能用作文件名\",\"Keywords\":" + id[2] + "}}",
                    compile(Request.home().with(1, id[0], id[1]), "home", null), "answer for the group id " + id[1]);

        // A zero byte inside a text reaches the compiler, which refuses it: it is never cut off.
        Request zero = Request.home().with(0, "<<场景表>>", "<<场景表>>\0");
        int offset = utf8(zero.user.substring(0, zero.user.indexOf('\0')));
        check(compile(zero, "home", null).endsWith("\"QX_FILE_LOGINFO\":{\"LogicNo\":-1,\"Code\":124,\"Module\":1,"
                + "\"Level\":3,\"RowNo\":-1,\"Pos\":-1,\"Message\":\"数据内容错误\",\"Keywords\":{\"名称\":\"用户文件\","
                + "\"零字节偏移\":\"" + offset + "\"}}}"), "a zero byte is refused");

        // An action that changes nothing compiles, and the listener is told of it.
        RecordingListener told = new RecordingListener();
        String compared = compile(Request.home().with(0, "5|室温>=30|空调=制冷", "5|室温>=30|客厅灯==开"), "home", told);
        check(compared.endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "an action that changes nothing compiles");
        check(told.records().contains("{\"LogicNo\":5,\"Code\":4600,\"Module\":7,\"Level\":2,\"RowNo\":45,\"Pos\":9,"
                + "\"Message\":\"动作不改变任何值,应为赋值或函数调用\",\"Keywords\":{\"tokenValue\":\"客厅灯==开\"}}"),
                "the listener saw the Warning");

        // No user or system text is refused: the answer is empty, and the listener hears which text is missing.
        // No project text compiles as an empty one, in the Release model: one group "1" of every statement, and no
        // TXT or MONI files; the listener hears the same as for an empty one.
        Request home = Request.home();
        RecordingListener noUser = new RecordingListener();
        equal("", qxCompilerHelper.qxCompiler(null, home.project, home.system, "home", noUser), "no user text");
        equal(List.of(nullTextRecord("userFile")), noUser.batches, "the listener hears of no user text");
        RecordingListener noSystem = new RecordingListener();
        equal("", qxCompilerHelper.qxCompiler(home.user, home.project, null, "home", noSystem), "no system text");
        equal(List.of(nullTextRecord("systemFile")), noSystem.batches, "the listener hears of no system text");
        RecordingListener nullProject = new RecordingListener();
        RecordingListener emptyProject = new RecordingListener();
        String noProject = qxCompilerHelper.qxCompiler(home.user, null, home.system, "home", nullProject);
        equal(qxCompilerHelper.qxCompiler(home.user, "", home.system, "home", emptyProject), noProject, "null project");
        equal(emptyProject.records(), nullProject.records(), "records of a compile without a project");
        check(noProject.endsWith("\"QX_FILE_TYPE_TXT\":[],\"QX_FILE_TYPE_MONI\":[],\"QX_FILE_LOGINFO\":" + SUCCESS + "}"),
                "Release answer: " + tail(noProject));
        Map<String, Object> ylc = Json.object(Json.array(Json.object(Json.parse(noProject)).get("QX_FILE_TYPE_YLC")).get(0));
        equal("1", ylc.get("ylcId"), "the one group");
        equal(List.of(1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L), ylc.get("logicNoList"), "statements of the one group");

        // A script that does not load fails the compile with the glossary's code, never with a success's 0.
        RecordingListener failing = new RecordingListener();
        Map<String, Object> noScript = logInfo(compile(Request.home().with(2, "examples/home/convert.lua",
                "no/such/script.lua"), "home", failing));
        equal(List.of(104L, 3L, "术语库报错"), List.of(noScript.get("Code"), noScript.get("Level"), noScript.get("Message")),
                "the record of a script that does not load");
        check(Json.object(noScript.get("Keywords")).get("术语库初始化").toString()
                .startsWith("调用lua脚本的lua_pcall failed:cannot open no/such/script.lua"), "its words: " + noScript);
        for (String record : failing.records())
            check(!(record.contains("\"Code\":0,") && record.contains("\"Level\":3,")), "an Error of code 0: " + record);

        // Without a source id the records come as "global"; without a listener the answer is the same.
        RecordingListener unnamed = new RecordingListener();
        String named = compile(Request.home(), null, unnamed);
        compile(Request.home(), "", unnamed);
        for (String sourceId : unnamed.sourceIds)
            equal("global", sourceId, "source id of an unnamed request");
        equal(named, compile(Request.home(), "home", null), "answer without a listener");
    }

    /** 511 is refused, 512 taken; the batches, joined, hold the same records at any size. */
    static void bufferSize() throws Exception {
        RecordingListener reference = new RecordingListener();
        String answer = compile(Request.home(), "home", reference);

        // Refused: nothing changes, and outside a request the message goes nowhere.
        check(!qxCompilerHelper.qxCompilerGlobalSetBufSize(511), "511 refused");
        check(!qxCompilerHelper.qxCompilerGlobalSetBufSize(-1), "-1 refused");
        RecordingListener unchanged = new RecordingListener();
        compile(Request.home(), "home", unchanged);
        equal(reference.batches, unchanged.batches, "batches after a refused size");

        check(qxCompilerHelper.qxCompilerGlobalSetBufSize(512), "512 taken");
        RecordingListener small = new RecordingListener();
        equal(answer, compile(Request.home(), "home", small), "answer with a small buffer");
        check(small.batches.size() > reference.batches.size(), "a small buffer makes more batches");
        equal(reference.records(), small.records(), "records of the small buffer");
        checkBatching(small.batches, 512);

        // Inside a request the refusal reaches the listener at once, as an Error record of the bridge.
        RecordingListener nested = new RecordingListener() {
            @Override
            public void batchLogout(String sourceId, String jsonArray) {
                super.batchLogout(sourceId, jsonArray);
                if (batches.size() == 1)
                    check(!qxCompilerHelper.qxCompilerGlobalSetBufSize(100), "100 refused");
            }
        };
        equal(answer, compile(Request.home(), "home", nested), "answer with a refusal inside");
        equal(bridgeRecord(123, "数据超范围", "buffer size must be more than 512 bytes!"), nested.batches.get(1),
                "the refusal's batch");
        List<String> rest = new ArrayList<>(nested.batches);
        rest.remove(1);
        equal(small.batches, rest, "the other batches");
    }

    /**
     * A listener that throws gets no further batches, and the request still answers; a listener that starts a
     * request of its own leaves the one that called it intact.
     */
    static void listeners() throws Exception {
        check(qxCompilerHelper.qxCompilerGlobalSetBufSize(512), "512 taken");
        String answer = compile(Request.home(), "home", new RecordingListener());
        RecordingListener throwing = new RecordingListener() {
            @Override
            public void batchLogout(String sourceId, String jsonArray) {
                super.batchLogout(sourceId, jsonArray);
                throw new IllegalStateException("listener fails");
            }
        };
        equal(answer, compile(Request.home(), "home", throwing), "answer after the listener threw");
        equal(1, throwing.batches.size(), "batches after the listener threw");
        // The bridge is still whole for the next request.
        RecordingListener reference = new RecordingListener();
        equal(answer, compile(Request.home(), "home", reference), "the next answer");

        // A listener may start a request of its own: each keeps its own records, and the outer one goes on.
        Request broken = Request.home().with(0, "离家|2", "123|2");
        RecordingListener brokenAlone = new RecordingListener();
        String brokenAnswer = compile(broken, "inner", brokenAlone);
        RecordingListener inner = new RecordingListener();
        String[] innerAnswer = new String[1];
        RecordingListener outer = new RecordingListener() {
            @Override
            public void batchLogout(String sourceId, String jsonArray) {
                super.batchLogout(sourceId, jsonArray);
                if (batches.size() == 1)
                    innerAnswer[0] = compile(broken, "inner", inner);
            }
        };
        equal(answer, compile(Request.home(), "home", outer), "answer of the outer request");
        equal(brokenAnswer, innerAnswer[0], "answer of the inner request");
        equal(reference.records(), outer.records(), "records of the outer request");
        equal(brokenAlone.records(), inner.records(), "records of the inner request");
    }

    /** Two threads compile at once: each listener sees only its own request's records, on its own thread. */
    static void twoThreads() throws Exception {
        Request[] requests = {Request.home(), Request.home().with(0, "离家|2", "123|2")};
        String[] sourceIds = {"living", "broken"};
        String[] answers = new String[2];
        List<List<String>> records = new ArrayList<>();
        for (int i = 0; i < 2; i++) {
            RecordingListener alone = new RecordingListener();
            answers[i] = compile(requests[i], sourceIds[i], alone);
            records.add(alone.records());
        }
        for (int round = 0; round < 5; round++) {
            CyclicBarrier start = new CyclicBarrier(2);
            Thread[] threads = new Thread[2];
            RecordingListener[] listeners = new RecordingListener[2];
            String[] got = new String[2];
            Throwable[] failures = new Throwable[2];
            for (int i = 0; i < 2; i++) {
                int which = i;
                listeners[i] = new RecordingListener();
                threads[i] = new Thread(() -> {
                    try {
                        start.await();
                        got[which] = compile(requests[which], sourceIds[which], listeners[which]);
                    } catch (Throwable failure) {
                        failures[which] = failure;
                    }
                });
                threads[i].start();
            }
            for (int i = 0; i < 2; i++) {
                threads[i].join();
                if (failures[i] != null)
                    throw new AssertionError("thread " + i, failures[i]);
                equal(answers[i], got[i], "answer of thread " + i);
                equal(records.get(i), listeners[i].records(), "records of thread " + i);
                for (String sourceId : listeners[i].sourceIds)
                    equal(sourceIds[i], sourceId, "source id seen by thread " + i);
                for (Thread thread : listeners[i].threads)
                    check(thread == threads[i], "batches of thread " + i + " come on its own thread");
            }
        }
    }

    /** Token lists of glossary and rule-language parts; a split text that is no JSON answers null. */
    static void tokens() throws Exception {
        String success = "\"QX_FILE_LOGINFO\":{\"LogicNo\":-1,\"Code\":0,\"Module\":-1,\"Level\":-1,\"RowNo\":-1,"
                + "\"Pos\":-1,\"Message\":\"家居语句拆分成功\",\"Keywords\":{}}}";
        String[][] cases = {
            {"{\"eventCondition\":\"卧室人感是有人\",\"partCondition\":\"夜间时段\",\"trueResult\":\"打开卧室灯\","
                    + "\"falseResult\":\"\"}",
             "{\"eventCondition\":{\"TokenType\":\"条件\",\"Pos\":0,\"Words\":[\"卧室人感\",\"有人\"]},"
                    + "\"partCondition\":{\"TokenType\":\"条件\",\"Pos\":7,\"Words\":[\"夜间\"]},"
                    + "\"trueResult\":{\"TokenType\":\"动作\",\"Pos\":11,\"Words\":[\"卧室灯\"]},\"falseResult\":{}}"},
            // A missing member is an empty part.
            {"{\"eventCondition\":\"窗帘是开\"}",
             "{\"eventCondition\":{\"TokenType\":\"条件\",\"Pos\":0,\"Words\":[\"窗帘\",\"开\"]},\"partCondition\":{},"
                    + "\"trueResult\":{},\"falseResult\":{}}"},
            {"{\"eventCondition\":\"室温>=30\",\"trueResult\":\"空调=1\"}",
             "{\"eventCondition\":{\"SrcValue\":\"室温>=30\",\"Pos\":0,\"TokenType\":\"Expression\",\"Children\":["
                    + "{\"SrcValue\":\"室温\",\"Pos\":0,\"TokenType\":\"Variable\",\"Children\":[]},"
                    + "{\"SrcValue\":\">=\",\"Pos\":2,\"TokenType\":\"Operator\",\"Children\":[]},"
                    + "{\"SrcValue\":\"30\",\"Pos\":4,\"TokenType\":\"Const\",\"Children\":[]}]},\"partCondition\":{},"
                    + "\"trueResult\":{\"SrcValue\":\"空调=1\",\"Pos\":6,\"TokenType\":\"Expression\",\"Children\":["
                    + "{\"SrcValue\":\"空调\",\"Pos\":6,\"TokenType\":\"Variable\",\"Children\":[]},"
                    + "{\"SrcValue\":\"=\",\"Pos\":8,\"TokenType\":\"Operator\",\"Children\":[]},"
                    + "{\"SrcValue\":\"1\",\"Pos\":9,\"TokenType\":\"Const\",\"Children\":[]}]},\"falseResult\":{}}"},
        };
        Request home = Request.home();
        for (String[] c : cases) {
            RecordingListener listener = new RecordingListener();
            String answer = qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system, c[0], "editor", listener);
            equal(List.of("QX_GETTOKENLIST", "QX_FILE_LOGINFO"),
                    new ArrayList<>(Json.object(Json.parse(answer)).keySet()), "members for " + c[0]);
            equal(c[1], Json.object(Json.parse(answer)).get("QX_GETTOKENLIST"), "tokens of " + c[0]);
            check(answer.endsWith(success), "success log info: " + answer);
            for (String sourceId : listener.sourceIds)
                equal("editor", sourceId, "source id of a token list");
        }

        // A member of the split text that names no part is no part: a Warning names it, where the token list starts.
        RecordingListener misspelt = new RecordingListener();
        String withTypo = qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system,
                "{\"eventCondition\":\"窗帘是开\",\"trueresult\":\"打开卧室灯\"}", "editor", misspelt);
        check(withTypo.endsWith(success), "a member of another name fails nothing: " + withTypo);
        equal("{\"LogicNo\":-1,\"Code\":138,\"Module\":0,\"Level\":2,\"RowNo\":-1,\"Pos\":-1,"
                + "\"Message\":\"请求中的成员名称未知,已忽略\",\"Keywords\":{\"成员\":\"trueresult\"}}",
                misspelt.records().get(0), "the member the token list did not read");

        // The reason of a failed token list is its Error record.
        equal("{\"QX_GETTOKENLIST\":\"\",\"QX_FILE_LOGINFO\":{\"LogicNo\":-1,\"Code\":104,\"Module\":5,\"Level\":3,"
                + "\"RowNo\":-1,\"Pos\":4,\"Message\":\"术语库报错\",\"Keywords\":{\"窗帘飞走\":\"匹配失败\"}}}",
                qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system,
                        "{\"eventCondition\":\"窗帘是开\",\"trueResult\":\"窗帘飞走\"}", "editor", null),
                "a phrase no token rule matches");
        // A glossary statement has no false result: no tokens, and the record says why.
        equal("{\"QX_GETTOKENLIST\":\"\",\"QX_FILE_LOGINFO\":{\"LogicNo\":-1,\"Code\":130,\"Module\":0,\"Level\":3,"
                + "\"RowNo\":-1,\"Pos\":-1,\"Message\":\"术语语句不能有假结果\",\"Keywords\":{\"名称\":\"假结果\"}}}",
                qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system,
                        "{\"eventCondition\":\"窗帘是开\",\"trueResult\":\"关闭窗帘\",\"falseResult\":\"打开窗帘\"}",
                        "editor", null),
                "a glossary statement with a false result");
        // A part longer than a statement part may be, whatever the project allows: here
        // there is no project, and so no limit of its own.
        equal("{\"QX_GETTOKENLIST\":\"\",\"QX_FILE_LOGINFO\":{\"LogicNo\":-1,\"Code\":5001,\"Module\":1,\"Level\":3,"
                + "\"RowNo\":-1,\"Pos\":-1,\"Message\":\"超出配置限制最长语句长度\",\"Keywords\":{\"名称\":\"真结果\","
                + "\"字节数\":\"65537\",\"最长语句部分字节数\":\"65536\"}}}",
                qxCompilerHelper.qxGetTokenList(home.user, "", home.system,
                        "{\"eventCondition\":\"窗帘是开\",\"trueResult\":\"" + "a".repeat(65537) + "\"}", "editor", null),
                "a part above the ceiling");

        // No split text, or one that is no JSON object of texts: null, and the listener is told why, with the code
        // the compiler gives a project or system text refused alike.
        String notJson = bridgeRecord(103, "json解析错误", "splitJson is not a json text.");
        String nullText = nullTextRecord("splitJson");
        String zero = bridgeRecord(124, "数据内容错误", "splitJson holds a zero character.");
        String notObject = bridgeRecord(103, "json解析错误", "splitJson is not a json object.");
        String notText = bridgeRecord(125, "数据类型错误", "splitJson has a part that is not a text.");
        String twice = bridgeRecord(103, "json解析错误", "splitJson holds a member name twice.");
        String[][] refused = {{"卧室人感是有人", notJson}, {"{\"eventCondition\":\"窗帘是开\"} {}", notJson},
            {"{\"eventCondition\":\"窗帘是开\"}\0", zero}, {"{\"eventCondition\":\"窗帘是开\\u0000x\"}", zero},
            {"{\"eventCondition\":\"a\\u0000b\"}", zero}, {"[\"窗帘是开\"]", notObject},
            {"{\"eventCondition\":\"窗帘是开\",\"trueResult\":5}", notText},
            {"{\"eventCondition\":\"窗帘是开\",\"eventCondition\":\"\"}", twice}, {null, nullText}};
        for (String[] c : refused) {
            RecordingListener listener = new RecordingListener();
            equal(null, qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system, c[0], "", listener),
                    "answer for " + c[0]);
            equal(List.of(c[1]), listener.batches, "batches for " + c[0]);
            equal(List.of("global"), listener.sourceIds, "source id for " + c[0]);
        }

        // A missing user or system text is refused as a compile refuses it; a missing project text is an empty one.
        String split = "{\"eventCondition\":\"窗帘是开\"}";
        RecordingListener noUser = new RecordingListener();
        equal(null, qxCompilerHelper.qxGetTokenList(null, home.project, home.system, split, "editor", noUser),
                "answer without a user text");
        equal(List.of(nullTextRecord("userFile")), noUser.batches, "the missing user text");
        RecordingListener noSystem = new RecordingListener();
        equal(null, qxCompilerHelper.qxGetTokenList(home.user, home.project, null, split, "editor", noSystem),
                "answer without a system text");
        equal(List.of(nullTextRecord("systemFile")), noSystem.batches, "the missing system text");
        RecordingListener nullProject = new RecordingListener();
        RecordingListener emptyProject = new RecordingListener();
        equal(qxCompilerHelper.qxGetTokenList(home.user, "", home.system, split, "editor", emptyProject),
                qxCompilerHelper.qxGetTokenList(home.user, null, home.system, split, "editor", nullProject),
                "answer without a project text");
        equal(emptyProject.batches, nullProject.batches, "batches without a project text");
    }

    /** A batch of one record of the bridge itself: its code, the code's message, and its own words. */
    static String bridgeRecord(int code, String message, String reason) {
        return bridgeRecord(code, message, reason, "");
    }

    /** The batch that tells of a text given as null. */
    static String nullTextRecord(String name) {
        return bridgeRecord(117, "内容为空", "jstring is null.", ",\"名称\":\"" + name + "\"");
    }

    /** A record of the bridge is of no statement, row or position, as the compiler's records of a whole file. */
    static String bridgeRecord(int code, String message, String reason, String moreKeywords) {
        return "[{\"LogicNo\":-1,\"Code\":" + code + ",\"Module\":0,\"Level\":3,\"RowNo\":-1,\"Pos\":-1,"
                + "\"Message\":\"" + message + "\",\"Keywords\":{\"原因\":\"" + reason + "\"" + moreKeywords + "}}]";
    }

    static void version() {
        Map<String, Object> answer = Json.object(Json.parse(qxCompilerHelper.getqxVersion()));
        equal(List.of("Version", "jniNativeVersion"), new ArrayList<>(answer.keySet()), "version members");
        equal("4.1.1.14", answer.get("jniNativeVersion"), "bridge version");
        Map<String, Object> libraries = Json.object(Json.parse((String) answer.get("Version")));
        equal(List.of("qxCompilerVersion", "termWeaveVersion", "compilerVersion"), new ArrayList<>(libraries.keySet()),
                "library versions");
        equal("4.01.01.14", libraries.get("qxCompilerVersion"), "compiler version");
    }

    /**
     * A text larger than a request may carry is refused before it is converted, and the listener hears which: one
     * of more UTF-16 units than the ceiling has bytes, or one within that count whose UTF-8 form is larger.
     */
    static void ceiling() throws Exception {
        final int ceiling = 4 * 1024 * 1024;
        String units = "a".repeat(ceiling + 1);
        String bytes = "\u00e9".repeat(ceiling / 2 + 1);
        Request home = Request.home();
        String split = "{\"eventCondition\":\"窗帘是开\"}";
        interface Call {
            String run(String sourceId, RecordingListener listener);
        }
        // The text's name, the answer, the source id, and the request.
        Object[][] cases = {
            {"userFile", "", "big",
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(units, home.project, home.system, id, l)},
            {"projectFile", "", "big",
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(home.user, bytes, home.system, id, l)},
            {"systemFile", "", "big",
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(home.user, home.project, units, id, l)},
            {"sourceId", "", bytes,
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(home.user, home.project, home.system, id, l)},
            {"splitJson", null, "big",
             (Call) (id, l) -> qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system, units, id, l)},
            {"userFile", null, "big",
             (Call) (id, l) -> qxCompilerHelper.qxGetTokenList(bytes, home.project, home.system, split, id, l)},
            {"sourceId", null, units,
             (Call) (id, l) -> qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system, split, id, l)},
        };
        for (Object[] c : cases) {
            RecordingListener listener = new RecordingListener();
            equal(c[1], ((Call) c[3]).run((String) c[2], listener), "answer when " + c[0] + " is too large");
            equal(List.of(bridgeRecord(123, "数据超范围", c[0] + " is longer than " + ceiling + " bytes.")),
                    listener.batches, "the refusal of " + c[0]);
            // Even a source id too large to read comes back as given.
            check(listener.sourceIds.size() == 1 && listener.sourceIds.get(0) == c[2], "source id for " + c[0]);
        }

        // A host sets the ceiling of later requests, from one byte to 256 MiB; inside a request a refusal reaches
        // the listener.
        for (int refused : new int[] {0, -1, 256 * 1024 * 1024 + 1})
            check(!qxCompilerHelper.qxCompilerGlobalSetTextCeiling(refused), refused + " refused");
        int userBytes = utf8(home.user);
        check(qxCompilerHelper.qxCompilerGlobalSetTextCeiling(userBytes - 1), "a ceiling below the user text");
        RecordingListener lower = new RecordingListener();
        equal("", compile(home, "home", lower), "answer above the ceiling");
        equal(List.of(bridgeRecord(123, "数据超范围", "userFile is longer than " + (userBytes - 1) + " bytes.")),
                lower.batches, "the refusal under the lower ceiling");
        check(qxCompilerHelper.qxCompilerGlobalSetTextCeiling(256 * 1024 * 1024), "the highest ceiling");
        check(compile(Request.home().with(0, "离家|2", "离家|2\n" + "\n".repeat(ceiling)), "home", null)
                .endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "a text above the default under a higher ceiling");
        RecordingListener nested = new RecordingListener() {
            @Override
            public void batchLogout(String sourceId, String jsonArray) {
                super.batchLogout(sourceId, jsonArray);
                if (batches.size() == 1)
                    check(!qxCompilerHelper.qxCompilerGlobalSetTextCeiling(0), "0 refused inside a request");
            }
        };
        compile(home, "home", nested);
        equal(bridgeRecord(123, "数据超范围", "text ceiling must be from 1 to 268435456 bytes!"), nested.batches.get(1),
                "the refusal's batch");
        check(qxCompilerHelper.qxCompilerGlobalSetTextCeiling(ceiling), "the default again");
    }

    /**
     * Java text crosses exactly or not at all. A text of a request that is no UTF-16 (a lone surrogate) is refused
     * with an Error record naming it and the index of that unit; a character beyond U+FFFF reaches the compiler and
     * comes back as written; the source id comes back on every batch as given, whatever it holds.
     */
    static void exactTexts() throws Exception {
        Request home = Request.home();
        String split = "{\"eventCondition\":\"窗帘是开\"}";
        String user = home.with(0, "离家|2", "a\uD800b|2").user;
        String project = " ".repeat(5000) + home.project.replaceFirst("\\{", "{\uDC00");
        String system = home.system + "\uD83D";
        String reversed = "{\"eventCondition\":\"\uDE00\uD83D\"}";
        interface Call {
            String run(String sourceId, RecordingListener listener);
        }
        String compiled =
                "{\"QX_FILE_TYPE_YLC\":[],\"QX_FILE_TYPE_TXT\":[],\"QX_FILE_TYPE_MONI\":[],\"QX_FILE_LOGINFO\":";
        String listed = "{\"QX_GETTOKENLIST\":\"\",\"QX_FILE_LOGINFO\":";
        // The text's name, the text, the lone unit in it, the answer's head, and the request that carries it.
        Object[][] cases = {
            {"userFile", user, '\uD800', compiled,
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(user, home.project, home.system, id, l)},
            {"projectFile", project, '\uDC00', compiled,
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(home.user, project, home.system, id, l)},
            {"systemFile", system, '\uD83D', compiled,
             (Call) (id, l) -> qxCompilerHelper.qxCompiler(home.user, home.project, system, id, l)},
            {"userFile", user, '\uD800', listed,
             (Call) (id, l) -> qxCompilerHelper.qxGetTokenList(user, home.project, home.system, split, id, l)},
            {"splitJson", reversed, '\uDE00', listed,
             (Call) (id, l) -> qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system, reversed, id, l)},
        };
        String[] sourceIds = {"id\uD800", "\uDE00id", "😀", "editor"};
        for (int i = 0; i < cases.length; i++) {
            Object[] c = cases[i];
            String record = "{\"LogicNo\":-1,\"Code\":124,\"Module\":0,\"Level\":3,\"RowNo\":-1,\"Pos\":-1,"
                    + "\"Message\":\"数据内容错误\",\"Keywords\":{\"名称\":\"" + c[0] + "\",\"孤立代理项偏移\":\""
                    + ((String) c[1]).indexOf((char) c[2]) + "\"}}";
            String sourceId = sourceIds[i % sourceIds.length];
            RecordingListener listener = new RecordingListener();
            equal(c[3] + record + "}", ((Call) c[4]).run(sourceId, listener), "answer when " + c[0] + " is no UTF-16");
            equal(List.of("[" + record + "]"), listener.batches, "the refusal of " + c[0]);
            equal(List.of(sourceId), listener.sourceIds, "source id for " + c[0]);
        }

        // A character beyond U+FFFF crosses both ways, in the answer and in the batches, and so does a source id
        // that is no UTF-16.
        String name = "1😀";
        String error = "{\"LogicNo\":-1,\"Code\":109,\"Module\":1,\"Level\":3,\"RowNo\":20,\"Pos\":-1,"
                + "\"Message\":\"不符合命名规则\",\"Keywords\":{\"场景表的名称\":\"" + name + "\"}}";
        for (String sourceId : sourceIds) {
            RecordingListener listener = new RecordingListener();
            String answer = compile(Request.home().with(0, "离家|2", name + "|2"), sourceId, listener);
            check(answer.endsWith("\"QX_FILE_LOGINFO\":" + error + "}"), "the name as written in " + tail(answer));
            check(listener.records().contains(error), "the listener saw the name as written");
            for (String seen : listener.sourceIds)
                equal(sourceId, seen, "source id of a batch");
        }

        // A text is read in slices of 1024 units: a surrogate pair is whole wherever a slice ends.
        for (int pad = 1018; pad <= 1024; pad++) {
            String padded = "//" + " ".repeat(pad) + "😀\n" + home.user;
            String answer = qxCompilerHelper.qxCompiler(padded, home.project, home.system, "home", null);
            check(answer.endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "a pair at unit " + (pad + 2) + ": "
                    + tail(answer));
        }
    }

    /**
     * With the Java heap all but full, a compile answers as it does with room, or the OutOfMemoryError reaches the
     * caller: a text the bridge could not take from Java, or an answer it could not make, is never read as a text
     * not given. The VM runs with -Xmx64m; the project is 2 MB.
     */
    static void fullHeap() throws Exception {
        Request home = Request.home();
        Request big = new Request(home.user, home.project.replaceFirst("\\{", "{" + " ".repeat(2 << 20)), home.system);
        String expected = compile(big, "home", null);
        check(expected.endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "the big project compiles: " + tail(expected));
        for (int left : new int[] {64 << 10, 1 << 20, 4 << 20}) {
            List<byte[]> filler = fillHeap(left);
            String answer = null;
            OutOfMemoryError thrown = null;
            try {
                answer = compile(big, "home", null);
            } catch (OutOfMemoryError error) {
                thrown = error;
            }
            filler.clear();
            if (thrown == null)
                equal(expected, answer, "the answer with " + left + " bytes of heap left");
        }
    }

    /** Fills the heap but for about `left` bytes, with blocks that the list returned keeps alive. */
    static List<byte[]> fillHeap(int left) {
        List<byte[]> filler = new ArrayList<>(1 << 17);
        for (int size = 1 << 18; size >= 1 << 10; size >>= 2) {
            try {
                while (true)
                    filler.add(new byte[size]);
            } catch (OutOfMemoryError full) {
                // on to smaller blocks
            }
        }
        for (int freed = 0; freed < left && !filler.isEmpty();)
            freed += filler.remove(filler.size() - 1).length;
        return filler;
    }

    /**
     * A conversion script that nests without end ends its compile with an Error record, on a worker thread of the
     * stack size given as "qx.stack" and on the VM's main thread, which the test runs with as small a stack; the VM
     * lives on. On a thread of 128 KiB, too small for the data load and the script's start, the example home's
     * compile and token list are answered with the stack record before either runs.
     */
    static void smallStacks() throws Exception {
        Request home = Request.home();
        List<Callable<String>> tooSmall = List.of(() -> compile(home, "tiny", new RecordingListener()),
                () -> qxCompilerHelper.qxGetTokenList(home.user, home.project, home.system,
                        "{\"eventCondition\":\"窗帘是开\",\"trueResult\":\"打开卧室灯\"}", "tiny",
                        new RecordingListener()));
        for (Callable<String> request : tooSmall) {
            Map<String, Object> tiny = logInfo(onThread(128 * 1024, request));
            equal(-1L, tiny.get("LogicNo"), "statement of the record on a thread of 128 KiB");
            equal(137L, tiny.get("Code"), "code of the record on a thread of 128 KiB");
            equal("线程栈剩余空间不足以编译语句", tiny.get("Message"), "message of the record on a thread of 128 KiB");
        }

        String script = text("examples/home/convert.lua")
                + "\nlocal function nest() string.gsub('x', 'x', nest) return 'x' end nest()\n";
        String encoded = Base64.getEncoder().encodeToString(script.getBytes(StandardCharsets.UTF_8));
        Request hostile = Request.home().with(2, "{\"type\": 0, \"data\": \"examples/home/convert.lua\"}",
                "{\"type\": 1, \"data\": \"" + encoded + "\"}");
        String[] answers = new String[2];
        Throwable[] failure = new Throwable[1];
        Thread worker = new Thread(null, () -> {
            try {
                answers[0] = compile(hostile, "worker", new RecordingListener());
            } catch (Throwable thrown) {
                failure[0] = thrown;
            }
        }, "worker", Long.getLong("qx.stack"));
        worker.start();
        worker.join();
        if (failure[0] != null)
            throw new AssertionError("worker", failure[0]);
        answers[1] = compile(hostile, "main", new RecordingListener());
        for (String answer : answers) {
            check(answer.contains("C stack overflow"), "the error of a script that nests without end in " + tail(answer));
            equal(104L, logInfo(answer).get("Code"), "the code of a script that nests without end");
        }
    }

    /**
     * The deepest statements the parsers take, on threads with little of their stack left: one made with 256 KiB, and
     * threads of 1 MiB that are 3,300 Java frames deep when they call, or three quarters of the frames the VM allows
     * them. Each request is answered, the compile on a small thread with its Error record, instead of ending the VM;
     * the same requests on a thread with room are answered in full.
     */
    static void deepStatements() throws Exception {
        Request deep = Request.home().with(0, "5|室温>=30|空调=制冷",
                "5|" + "(".repeat(990) + "室温>=30" + ")".repeat(990) + "|空调=制冷");
        Request longParts = Request.home().with(1, "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 1024",
                "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 0");
        String chain = "{\"eventCondition\":\"" + String.join("且", Collections.nCopies(990, "窗帘是开"))
                + "\",\"trueResult\":\"打开卧室灯\"}";
        Callable<String> compile = () -> compile(deep, "deep", new RecordingListener());
        Callable<String> tokens = () -> qxCompilerHelper.qxGetTokenList(longParts.user, longParts.project,
                longParts.system, chain, "deep", new RecordingListener());

        Map<String, Object> small = logInfo(onThread(256 * 1024, compile));
        equal(5L, small.get("LogicNo"), "statement of the record on a small thread");
        equal(6004L, small.get("Code"), "code of the record on a small thread");
        equal("线程栈剩余空间不足以编译语句", small.get("Message"), "message of the record on a small thread");
        for (int frames : new int[] {3300, Integer.MAX_VALUE}) {
            Map<String, Object> inJava = logInfo(onThread(1024 * 1024, () -> deepInJava(frames, compile)));
            check(inJava.get("Level").equals(-1L) || inJava.get("Code").equals(6004L) || inJava.get("Code").equals(137L)
                    || inJava.get("Code").equals(104L) && inJava.get("Keywords").toString().contains("C stack overflow"),
                    "success or a record of the stack, deep in Java frames: " + inJava);
        }
        String smallTokens = onThread(256 * 1024, tokens);
        check(!Json.object(Json.parse(smallTokens)).get("QX_GETTOKENLIST").equals(""),
                "token trees on a small thread: " + tail(smallTokens));

        long roomy = Long.getLong("qx.stack");
        check(onThread(roomy, compile).endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "the compile with room");
        check(!Json.object(Json.parse(onThread(roomy, tokens))).get("QX_GETTOKENLIST").equals(""), "the tokens with room");
    }

    /**
     * The minimal host's check of a system text from others accepts the texts whose conversion script the compiler
     * reads inline, and refuses those of which it would open a script by path, whatever escapes spell the names.
     */
    static void systemCheck() throws Exception {
        String script = Base64.getEncoder().encodeToString(read("examples/home/convert.lua"));
        String path = "{\"type\": 0, \"data\": \"no/such/script.lua\"}";
        String opened = "调用lua脚本的lua_pcall failed:cannot open ";
        // The "LuaData" member as the example's system file is given, and what the compile's answer then holds:
        // null for a success, with the script inline.
        String[][] compiled = {
            {"\"LuaData\": {\"type\": 1, \"data\": \"" + script + "\"}", null},
            {"\"\\u004cuaData\": {\"typ\\u0065\": 1, \"data\": \"" + script + "\"}", null},
            {"\"LuaData\": {\"type\": 1.0e0, \"data\": \"" + script + "\"}", null},
            {"\"LuaData\": " + path, opened + "no/such/script.lua:"},
            {"\"\\u004cuaData\": " + path, opened + "no/such/script.lua:"},
            {"\"LuaData\": {\"type\": \"1\", \"data\": \"no/such/script.lua\"}", opened + "no/such/script.lua:"},
            {"\"LuaData\": {\"data\": \"" + script + "\"}", opened + ":"},
            {"\"luadata\": {\"type\": 1, \"data\": \"" + script + "\"}", opened + "./lua/GlossaryCover.lua:"},
            // The first of two members of a name is read; the compiler refuses such a text.
            {"\"LuaData\": {\"type\": 1, \"data\": \"" + script + "\"}, \"LuaData\": " + path, "json字段名称重复"},
        };
        for (String[] c : compiled) {
            Request request = Request.home().with(2, "\"LuaData\": {\"type\": 0, \"data\": \"examples/home/convert.lua\"}", c[0]);
            String refusal = SystemTextCheck.refusal(request.system);
            equal(c[1] == null || c[1].startsWith("json"), refusal == null, "accepted: " + c[0] + " (" + refusal + ")");
            String answer = compile(request, "check", new RecordingListener());
            if (c[1] == null)
                check(answer.endsWith("\"QX_FILE_LOGINFO\":" + SUCCESS + "}"), "inline: " + tail(answer));
            else
                check(Json.object(Json.parse(answer)).get("QX_FILE_LOGINFO").toString().contains(c[1]),
                        c[1] + " in " + tail(answer));
        }

        // Texts the compiler would not take for an inline script, or not read at all, each refused.
        String inline = "{\"type\": 1, \"data\": \"\"}";
        String[] refused = {
            "{\"GlossaryInfo\": {\"LuaData\": {\"type\": 0, \"data\": \"/etc/passwd\"}}}",
            "{\"GlossaryInfo\": {\"LuaData\": {\"type\": true, \"data\": \"\"}}}",
            "{\"GlossaryInfo\": {\"LuaData\": " + inline + "}} {}",
            "{\"GlossaryInfo\": {\"LuaData\": " + inline + ",}}",
            "{\"GlossaryInfo\": {\"LuaData\": {\"type\": 01, \"data\": \"\"}}}",
            "{\"GlossaryInfo\": {\"LuaData\": [" + inline + "]}}",
            "{\"LuaData\": " + inline + "}",
            "[{\"GlossaryInfo\": {\"LuaData\": " + inline + "}}]",
            "{\"GlossaryInfo\": {\"LuaData\": " + inline + "}, \"deep\": " + "[".repeat(100000) + "]".repeat(100000) + "}",
            "{\"GlossaryInfo\": {\"LuaData\": {\"type\": 1, \"data\": \"\\x\"}}}",
            "",
        };
        for (String text : refused)
            check(SystemTextCheck.refusal(text) != null, "refused: " + tail(text));
        equal(null, SystemTextCheck.refusal("\uFEFF{\"GlossaryInfo\": {\"LuaData\": " + inline + "}}"),
                "a text behind a byte-order mark");
    }

    /** What `call` answers on a thread of its own with a stack of that size. */
    static String onThread(long stackSize, Callable<String> call) throws Exception {
        String[] answer = new String[1];
        Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(null, () -> {
            try {
                answer[0] = call.call();
            } catch (Throwable thrown) {
                failure[0] = thrown;
            }
        }, "stack " + stackSize, stackSize);
        thread.start();
        thread.join();
        if (failure[0] != null)
            throw new AssertionError("thread of " + stackSize, failure[0]);
        return answer[0];
    }

    /**
     * What `call` answers once `frames` more Java frames are on the stack, or, for as many as the VM allows, three
     * quarters of them. The VM sizes the frames anew as it compiles them: a descent that overflows before it calls is
     * made again, three quarters as deep as it went.
     */
    static String deepInJava(int frames, Callable<String> call) throws Exception {
        int depth = frames;
        for (;;) {
            framesReached = 0;
            try {
                return javaFrames(depth, call);
            } catch (StackOverflowError overflow) {
                depth = framesReached / 4 * 3;
            }
        }
    }

    /** What `call` answers once `depth` more Java frames are on the stack; counts the frames it made. */
    static String javaFrames(int depth, Callable<String> call) throws Exception {
        ++framesReached;
        return depth == 0 ? call.call() : javaFrames(depth - 1, call);
    }

    static int framesReached;

    static Map<String, Object> logInfo(String answer) {
        return Json.object(Json.object(Json.parse(answer)).get("QX_FILE_LOGINFO"));
    }

    // ---- requests ----

    /** The three texts of a request. */
    static final class Request {
        final String user;
        final String project;
        final String system;

        Request(String user, String project, String system) {
            this.user = user;
            this.project = project;
            this.system = system;
        }

        static Request home() throws IOException {
            return new Request(text("examples/home/user.txt"), text("examples/home/project.json"),
                    text("examples/home/system.json"));
        }

        /** The same request with the first `from` of one text (0 user, 1 project, 2 system) turned into `to`. */
        Request with(int file, String from, String to) {
            String[] texts = {user, project, system};
            check(texts[file].contains(from), from);
            texts[file] = texts[file].replaceFirst(java.util.regex.Pattern.quote(from),
                    java.util.regex.Matcher.quoteReplacement(to));
            return new Request(texts[0], texts[1], texts[2]);
        }
    }

    static String compile(Request request, String sourceId, RecordingListener listener) {
        return qxCompilerHelper.qxCompiler(request.user, request.project, request.system, sourceId, listener);
    }

    // ---- checks ----

    /**
     * Each batch left the buffer for a reason: it ends with an Error record (which no other place of a batch
     * holds), its next record would not have fitted, or it is the last; and it held no more than the buffer.
     */
    static void checkBatching(List<String> batches, int size) {
        for (int i = 0; i < batches.size(); i++) {
            List<String> records = Json.elements(batches.get(i));
            int held = utf8(batches.get(i)) - 1;
            check(held <= size || records.size() == 1, "batch " + i + " holds " + held + " bytes");
            for (int r = 0; r + 1 < records.size(); r++)
                check(level(records.get(r)) != 3, "an Error record inside batch " + i);
            boolean endsWithError = level(records.get(records.size() - 1)) == 3;
            if (i + 1 < batches.size() && !endsWithError) {
                String next = Json.elements(batches.get(i + 1)).get(0);
                check(held + 1 + utf8(next) > size, "batch " + i + " went out before the buffer was full");
            }
        }
    }

    static long level(String record) {
        return (Long) Json.object(Json.parse(record)).get("Level");
    }

    /** The file header, the area and the CRC-16 of a YLC file. */
    static void checkYlc(byte[] file, String group) {
        check(file.length > 28, group + " YLC too short");
        equal(u16(file, 0), crc16(file, 2), group + " CRC-16");
        equal((long) file.length, u32(file, 2), group + " total length");
        equal(0, file[6] & 0xFF, group + " encryption");
        equal(1024, u16(file, 7), group + " header version");
        equal(22, u16(file, 9), group + " header length");
        equal(0, file[11] & 0xFF, group + " area type");
        equal(0L, u32(file, 12), group + " area offset");
        equal((long) file.length, 22 + u16(file, 20) + u32(file, 16), group + " area lengths");
        equal(0x594C, u16(file, 22), group + " VM header check value");
        equal(1025, u16(file, 24), group + " VM file version");
    }

    /** CRC-16/XMODEM of the bytes from `from` on. */
    static int crc16(byte[] bytes, int from) {
        int crc = 0;
        for (int i = from; i < bytes.length; i++) {
            crc ^= (bytes[i] & 0xFF) << 8;
            for (int bit = 0; bit < 8; bit++)
                crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
            crc &= 0xFFFF;
        }
        return crc;
    }

    static int u16(byte[] bytes, int at) {
        return (bytes[at] & 0xFF) << 8 | bytes[at + 1] & 0xFF;
    }

    static long u32(byte[] bytes, int at) {
        return (long) u16(bytes, at) << 16 | u16(bytes, at + 2);
    }

    static int utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8).length;
    }

    static String tail(String text) {
        return text.length() > 300 ? "..." + text.substring(text.length() - 300) : text;
    }

    static byte[] read(String path) throws IOException {
        return Files.readAllBytes(Path.of(path));
    }

    static String text(String path) throws IOException {
        return new String(read(path), StandardCharsets.UTF_8);
    }

    static void check(boolean condition, String what) {
        if (!condition)
            throw new AssertionError(what);
    }

    static void equal(Object expected, Object actual, String what) {
        if (!java.util.Objects.equals(expected, actual))
            throw new AssertionError(what + "\n  expected: " + expected + "\n  actual:   " + actual);
    }

    static void equalBytes(byte[] expected, byte[] actual, String what) {
        check(Arrays.equals(expected, actual), what + ": " + expected.length + " bytes expected, " + actual.length
                + " got");
    }
}
