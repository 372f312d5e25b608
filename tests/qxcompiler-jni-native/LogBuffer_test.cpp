#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qxcompiler-jni-native/CallbackStd.h"
#include "qxcompiler-jni-native/JniLog.h"
#include "qxcompiler-jni-native/LogUtil.h"
#include "qxcompiler-jni-native/YCompilerLogOB.h"
#include "qxcompiler/text/ErrorCode.h"

using namespace QuixaLanugage;

namespace {

// The log buffer of a request whose batches are kept instead of sent to Java, and
// installed as the thread's for the life of the object.
class RecordingLog : public CompilerLogOB {
public:
    explicit RecordingLog(unsigned int size) : CompilerLogOB(nullptr, nullptr, size) { g_pThreadLocalLogOB = this; }
    ~RecordingLog() override { g_pThreadLocalLogOB = nullptr; }

    std::vector<std::string> batches;

protected:
    void doflush(char* text) override { batches.emplace_back(text); }
};

// A record as the compiler hands it to the callback.
void Log(QXCompileLogLevel level, const std::string& message)
{
    QXCompileLogInfo record(-1, level, message, QXEGlobal, 0, -1, -1, {});
    CallbackStd::Logout("ignored", &record, nullptr);
}

// The JSON of such a record: 92 bytes and the message's, 93 and more when cached
// behind its ",".
std::string Json(int level, const std::string& message)
{
    return R"({"LogicNo":-1,"Code":0,"Module":0,"Level":)" + std::to_string(level) +
        R"(,"RowNo":-1,"Pos":-1,"Message":")" + message + R"(","Keywords":{}})";
}

TEST(CompilerLogOBTest, RecordsGoOutAsOneArrayWhenTheNextWouldNotFit)
{
    // Room for exactly three records of 93 bytes: the third fills the block and is
    // still cached.
    RecordingLog log(3 * 93);
    Log(Info, "a");
    Log(Info, "b");
    Log(Info, "c");
    EXPECT_TRUE(log.batches.empty());
    EXPECT_EQ(log.rest(), 0u);
    Log(Info, "d");
    ASSERT_EQ(log.batches.size(), 1u);
    EXPECT_EQ(log.batches[0], "[" + Json(1, "a") + "," + Json(1, "b") + "," + Json(1, "c") + "]");
    EXPECT_EQ(log.flush(), 93);
    EXPECT_EQ(log.batches.back(), "[" + Json(1, "d") + "]");
}

TEST(CompilerLogOBTest, AnErrorRecordEndsItsBatch)
{
    RecordingLog log(5120);
    for (const char* message : {"a", "b", "c"})
        Log(Info, message);
    Log(Error, "e");
    ASSERT_EQ(log.batches.size(), 1u);
    EXPECT_EQ(log.batches[0], "[" + Json(1, "a") + "," + Json(1, "b") + "," + Json(1, "c") + "," + Json(3, "e") + "]");
    // Nothing is left, and an empty buffer sends nothing.
    EXPECT_EQ(log.flush(), -1);
    EXPECT_EQ(log.sync(), -1);
    EXPECT_EQ(log.batches.size(), 1u);
}

TEST(CompilerLogOBTest, ARecordLongerThanTheBufferGoesAloneAfterWhatWasCached)
{
    RecordingLog log(512);
    Log(Info, "a");
    const std::string big(600 - 93 + 1, 'x'); // 600 bytes with its ","
    Log(Warning, big);
    ASSERT_EQ(log.batches.size(), 2u);
    EXPECT_EQ(log.batches[0], "[" + Json(1, "a") + "]");
    EXPECT_EQ(log.batches[1], "[" + Json(2, big) + "]");
    EXPECT_EQ(log.flush(), -1);
}

TEST(CompilerLogOBTest, TheBridgeLogsItsOwnRecordsOnlyInsideARequest)
{
    // No request on this thread: both kinds of record are dropped.
    Log(Error, "lost");
    y_jni_log_ex(Error, QXError::ContentEmpty, JniMessage::kNullString);

    // The bridge's own failure has a code, and keeps its words.
    RecordingLog log(5120);
    y_jni_log_ex(Error, QXError::ContentEmpty, JniMessage::kNullString);
    ASSERT_EQ(log.batches.size(), 1u);
    EXPECT_EQ(log.batches[0],
              R"([{"LogicNo":-1,"Code":117,"Module":0,"Level":3,"RowNo":-1,"Pos":-1,)"
              R"("Message":"内容为空","Keywords":{"原因":"jstring is null."}}])");
}

TEST(JniLogTest, ACodedRecordShowsItsMessageAndKeywordsInKeyOrder)
{
    const QXCompileLogInfo record(4, Error, "", QXELanguageData, 106, 3, -1, {{"表名", "变量表"}, {"名称", "灯"}});
    cJSON* json = JniLog(&record).Convert2Json();
    char* printed = cJSON_PrintUnformatted(json);
    EXPECT_STREQ(printed,
                 R"({"LogicNo":4,"Code":106,"Module":1,"Level":3,"RowNo":3,"Pos":-1,"Message":"重复定义的表",)"
                 R"("Keywords":{"名称":"灯","表名":"变量表"}})");
    cJSON_free(printed);
    cJSON_Delete(json);

    // The answers pass every text of the record through a conversion.
    json = JniLog::RecordJson(record, [](const std::string& text) { return "<" + text + ">"; });
    printed = cJSON_PrintUnformatted(json);
    EXPECT_STREQ(printed,
                 R"({"LogicNo":4,"Code":106,"Module":1,"Level":3,"RowNo":3,"Pos":-1,)"
                 R"("Message":"<重复定义的表>","Keywords":{"<名称>":"<灯>","<表名>":"<变量表>"}})");
    cJSON_free(printed);
    cJSON_Delete(json);
}

} // namespace
