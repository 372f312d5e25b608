/*
 * Pins the log records: the single line QXCompileLogInfo prints from its fields, how every field
 * is escaped and cut to a bounded length, how CCompileLog hands a record to a callback or prints
 * it to standard output, and how QXLanguageData filters by its level and keeps its last Error.
 * Line builds a record from plain integers, so levels and modules out of range can be passed too,
 * and LogCapture collects what a callback receives for comparison with whole expected lines.
 */
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/model/CompileLog.h"
#include "qxcompiler/model/SLogInfo.h"
#include "qxcompiler/text/StringUtil.h"
#include "tests/support/Repeated.h"
#include "termweave/GlossaryText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

// The integers are cast straight to the enums, so out-of-range values reach the record unchanged.
std::string Line(int logicNo, int level, int module, int code, int row, int pos,
                 const std::map<std::string, std::string>& keywords, const std::string& message = "")
{
    return QXCompileLogInfo(logicNo, static_cast<QXCompileLogLevel>(level), message,
                            static_cast<QXCompileModule>(module), code, row, pos, keywords)
        .LogToString();
}

TEST(QxLogRecordTests, PrintsItsOneLine)
{
    // The line gives statement, module, row, position, level and code, then each keyword as
    // key:value, then the message the code names in the tables; with code 0 the given text is
    // shown instead.
    EXPECT_EQ(Line(-1, Error, QXELanguageData, 106, 3, -1, {{"表名", "变量表"}}),
              "语句编号:-1;模块名:QXELanguageData;行号:3;位置:-1;日志等级:Error;错误码:106;表名:变量表;重复定义的表");
    EXPECT_EQ(Line(-1, Error, QXELanguageData, 103, -1, -1, {{"json字段名称", "QxInfo"}}),
              "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:103;json字段名称:QxInfo;"
              "json解析错误");
    EXPECT_EQ(Line(7, Info, QXEGlobal, 0, -1, -1, {}, "开始家居编译!"),
              "语句编号:7;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;开始家居编译!");
    // Keywords print in key order; code 5003 prints none.
    EXPECT_EQ(
        Line(2, Warning, QXECompiler, 5003, 4, 9, {{"b", "2"}, {"a", "1"}}),
        "语句编号:2;模块名:QXECompiler;行号:4;位置:9;日志等级:Warning;错误码:5003;触发条件中不存在触发事件的变量");
    EXPECT_EQ(Line(1, Debug, QXETransferTxt, 3001, 1, 2, {{"b", "2"}, {"a", "1"}}),
              "语句编号:1;模块名:QXETransferTxt;行号:1;位置:2;日志等级:Debug;错误码:3001;a:1;b:2;变量名不符合命名规则");
    EXPECT_EQ(Line(0, Error, QXESenseCheck, 6002, 0, 0, {}),
              "语句编号:0;模块名:QXESenseCheck;行号:0;位置:0;日志等级:Error;错误码:6002;字符串中间不能有空格");
    // A code of neither table shows no message; a module or level out of range
    // shows the default module and no level.
    EXPECT_EQ(Line(-1, 9, 12, 999, -1, -1, {{"k", "v"}}, "dropped"),
              "语句编号:-1;模块名:QXEDefault;行号:-1;位置:-1;错误码:999;k:v;");
    // A negative code keeps the given text, while the unknown positive code 999 above drops it.
    EXPECT_EQ(Line(-1, Info, QXEParser, -4, -1, -1, {}, "kept"),
              "语句编号:-1;模块名:QXEParser;行号:-1;位置:-1;日志等级:Info;错误码:-4;kept");

    // For a code found in the tables, the stored message is the table's text and not the text
    // given to the constructor.
    const QXCompileLogInfo record(5, Warning, "x", QXELexer, 116, 8, 2, {{"名称", "甲"}});
    EXPECT_EQ(record.GetMessageInfo(), "名称重定义");
    EXPECT_EQ(record.GetLogicNo(), 5);
    EXPECT_EQ(record.GetModule(), QXELexer);
    EXPECT_EQ(record.GetRowNo(), 8);
    EXPECT_EQ(record.GetPos(), 2);
    EXPECT_EQ(record.GetKeywords().at("名称"), "甲");
}

// Whatever made a record and whatever it quotes, its line, and each field a host
// reads (the Java bridge sends them as they are), are one line of bounded length
// that moves no terminal. A text a caller has shown already comes through as it was.
TEST(QxLogRecordTests, EveryFieldIsShownEscapedAndCut)
{
    // Control bytes, among them the escape, bell and carriage return and the bytes E2 80 AE,
    // become uppercase \xNN escapes while the tab stays. The final newline of a message is
    // dropped, but the final newline of a keyword is escaped as \x0A.
    const std::string raw = "a\x1b[31m\a\r\xE2\x80\xAE\tb\n";
    const std::string escaped = "a\\x1B[31m\\x07\\x0D\\xE2\\x80\\xAE\tb";
    const QXCompileLogInfo freeText(-1, Debug, "\r" + raw + "\n", QXEParser, 0, -1, -1, {{raw, raw}});
    // The line breaks that end a message are left out, those within it escaped.
    EXPECT_EQ(freeText.GetMessageInfo(), "\\x0D" + escaped);
    EXPECT_EQ(freeText.GetKeywords(), (std::map<std::string, std::string>{{escaped + "\\x0A", escaped + "\\x0A"}}));
    EXPECT_EQ(freeText.LogToString(),
              "语句编号:-1;模块名:QXEParser;行号:-1;位置:-1;日志等级:Debug;错误码:0;" + escaped + "\\x0A:" + escaped +
                  "\\x0A;\\x0D" + escaped);

    // A field of a mebibyte of escape bytes is cut: the progress message keeps its 20-byte prefix,
    // then (ceiling − 20) / 4 four-character \x1B escapes, then the cut mark, so its closing words
    // are lost.
    const std::string huge(1 << 20, '\x1b');
    const QXCompileLogInfo coded(-1, Error, "", QXESenseCheck, 104, -1, -1, {{huge, huge}});
    const QXCompileLogInfo progress(-1, Info, "标准输入文件id" + huge + "标准编译!", QXEGlobal, 0, -1, -1, {});
    for (const QXCompileLogInfo* record : {&coded, &progress}) {
        const std::string line = record->LogToString();
        EXPECT_EQ(line.find_first_of("\x1b\n"), std::string::npos);
        EXPECT_LT(line.size(), 3 * (TERMWEAVE::kRecordFieldCeiling + sizeof TERMWEAVE::kCutMark));
    }
    EXPECT_EQ(progress.GetMessageInfo(),
              "标准输入文件id" + Repeated("\\x1B", (TERMWEAVE::kRecordFieldCeiling - 20) / 4) + "…(cut)");

    // Shown by a caller: escaped, cut with the caller's words around, or a name in quotes.
    const std::string shown[] = {
        " Compiler(" + TERMWEAVE::GlossaryText::forRecord(huge) + ")",
        TERMWEAVE::GlossaryText::forRecord(std::string(1 << 20, 'x')) + " 匹配失败",
        CStringUtil::WithEscapes("卧室\xE2\x80\x8B灯\\"),
    };
    // Text already escaped or cut by GlossaryText::forRecord or CStringUtil::WithEscapes passes
    // through unchanged and is not escaped a second time.
    for (const std::string& text : shown) {
        const QXCompileLogInfo record(-1, Info, text, QXECompiler, 0, -1, -1, {{"k", text}});
        EXPECT_EQ(record.GetMessageInfo(), text);
        EXPECT_EQ(record.GetKeywords().at("k"), text);
    }
}

TEST(QxLogRecordTests, SinkDeliversToTheCallbackOrPrints)
{
    // With no callback set, Logout prints the line and a newline to standard output and still
    // returns the record, which the caller then owns.
    CCompileLog sink;
    testing::internal::CaptureStdout();
    std::unique_ptr<QXCompileLogInfo> printed(sink.Logout("id", Info, QXEGlobal, "进度", nullptr, -1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;进度\n");

    LogCapture capture;
    sink.setCallBack(LogCapture::Collect);
    EXPECT_EQ(sink.getCallBack(), &LogCapture::Collect);
    // With a callback set, the sink passes it the source id, the record and the user pointer, and
    // keeps even a Debug record.
    std::unique_ptr<QXCompileLogInfo> delivered(
        sink.Logout("src", Debug, QXEParser, 300, 2, 3, {{"词", "x"}}, &capture, 4));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.sources[0], "src");
    EXPECT_EQ(capture.lines[0], "语句编号:4;模块名:QXEParser;行号:2;位置:3;日志等级:Debug;错误码:300;词:x;语法错误");
    EXPECT_EQ(delivered->GetLevel(), Debug) << "the sink filters nothing";
}

TEST(QxDataLoggingTests, DropsRecordsBelowTheLevelAndKeepsTheLastError)
{
    QXLanguageData data;
    // A fresh object logs at level 1 under source id 0, so the Debug record below is dropped and
    // only three of the four records reach the callback; Warnings do not count as errors.
    EXPECT_EQ(data.GetLogLevel(), 1);
    EXPECT_EQ(data.GetSourceId(), "0");
    EXPECT_FALSE(data.HasErr());

    LogCapture capture;
    data.SetLogout("0", LogCapture::Collect, &capture);
    data.Logout(Debug, QXEGlobal, "不可见", -1);
    data.Logout(Info, QXEGlobal, "可见", -1);
    data.LogoutInfo(Warning, QXELexer, 115, 3, 4, "名称", "甲", 2);
    data.Logout(Warning, QXELexer, 117, 5, 6, 2);
    EXPECT_FALSE(data.HasErr());
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.sources, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(capture.lines[1],
              "语句编号:2;模块名:QXELexer;行号:3;位置:4;日志等级:Warning;错误码:115;名称:甲;名称未定义");
    EXPECT_EQ(capture.lines[2], "语句编号:2;模块名:QXELexer;行号:5;位置:6;日志等级:Warning;错误码:117;内容为空");

    // Each Error replaces the kept one; an Error given only as text gets code 6000, with its text
    // under the keyword 原因 and the trailing newline dropped.
    data.Logout(Error, QXELanguageData, 107, 1, -1, {{"表名", "变量表"}}, -1);
    QXCompileLogInfo* first = data.GetErr();
    ASSERT_NE(first, nullptr);
    // An Error told in words has a code all the same, and keeps the words.
    data.Logout(Error, QXEGlobal, "第二个\n", 3);
    ASSERT_TRUE(data.HasErr());
    EXPECT_EQ(data.GetErr()->LogToString(),
              "语句编号:3;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:6000;原因:第二个;其它错误");

    // SetLogout can be called again to change the source id, and the callback and user pointer
    // read back as they were set.
    data.SetLogout("7", LogCapture::Collect, &capture);
    EXPECT_EQ(data.GetSourceId(), "7");
    EXPECT_EQ(data.GetLogout(), &LogCapture::Collect);
    EXPECT_EQ(data.GetUserData(), &capture);
}

TEST(QxDataLoggingTests, KeepsAnErrorAlsoWithoutCallback)
{
    QXLanguageData data;
    testing::internal::CaptureStdout();
    // Without a callback, the Error is printed to standard output and is still kept.
    data.Logout(Error, QXELanguageData, 100, -1, -1, {{"名称", "系统文件"}}, -1);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:100;名称:系统文件;文件内容为空\n");
    ASSERT_TRUE(data.HasErr());
    EXPECT_EQ(data.GetErr()->GetCode(), 100);
}

} // namespace
