/*
 * Tests CCompileLogInfo, which turns one compile message into a single line, and CLanguageLogger,
 * which filters records by level and passes them to a callback or to standard output. A Sink
 * gathers what the callback receives and notes the logger's last error at each call, so tests can
 * check the order of the two. A record with a table code shows the table's text instead of its
 * message, while codes 0 and -5 keep the message. The logger keeps its latest Error record as the
 * last error even when the level hides it, and setters act from the next record on.
 */
#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"
#include "tests/support/LogRecorder.h"

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;

namespace {

using Keywords = std::map<std::string, std::string>;

// Builds a record from the given fields and returns its line, so cases compare plain strings.
std::string line(CompileLogLevel level, const std::string& message, CompileModule module, int code, int rowNo, int pos,
                 const Keywords& keywords = {})
{
    return CCompileLogInfo(level, message, module, code, rowNo, pos, keywords).ToString();
}

// Keeps what the logger hands to its callback, and the logger's last error at each call.
struct Sink {
    // Set only by tests that check the last error; while null, each callback call notes nullptr.
    const CLanguageLogger* logger = nullptr;
    LogRecorder log;
    // One entry per callback call, showing whether the last error had already changed when the
    // record was passed on.
    std::vector<const CCompileLogInfo*> lastErrDuringCall;

    // Matches the logger's callback signature; data is the userdata pointer given to the logger,
    // here the Sink itself, and the record is handed to LogRecorder::Record.
    static void callback(const std::string& sourceId, const CCompileLogInfo* record, void* data)
    {
        Sink* sink = static_cast<Sink*>(data);
        LogRecorder::Record(sourceId, record, &sink->log);
        sink->lastErrDuringCall.push_back(sink->logger ? sink->logger->GetErr() : nullptr);
    }
    // Source ids in the order the callback received them.
    std::vector<std::string> Sources() const
    {
        std::vector<std::string> sources;
        for (const LoggedRecord& record : log.records)
            sources.push_back(record.sourceId);
        return sources;
    }
    // Formatted lines in the order the callback received them.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const LoggedRecord& record : log.records)
            lines.push_back(record.line);
        return lines;
    }
};

} // namespace

TEST(CompileLogInfo, OneLineForm)
{
    struct Case {
        std::string actual;
        std::string expected;
    };
    // A line reads module:row:pos: Level(code), then the keywords in std::map order as key:value;,
    // then a space and the message. With no keywords, two spaces separate the code and the
    // message. Keys sort bytewise, so B comes before a, and the multi-byte key comes last. Level 4
    // or -1 and module 10 or -1 print empty names.
    const Case cases[] = {
        {line(LEVEL_INFO, "开始加载", MODULE_LANGUAGEDATA, 0, -1, -1), "LanguageData:-1:-1: Info(0)  开始加载"},
        {line(LEVEL_ERROR, "", MODULE_PARSER, ErrorCode::SyntaxError, 3, 7, {{"tokenValue", "x"}, {"a", "1"}}),
         "Parser:3:7: Error(3801) a:1;tokenValue:x; 附近出现语法错误"},
        // A coded record shows the table's text, never the message it was built with.
        {line(LEVEL_WARNING, "ignored", MODULE_LEXER, ErrorCode::QuoteUnmatched, 0, 0),
         "Lexer:0:0: Warning(3700)  找不到匹配的双引号"},
        // A code the table lacks prints an empty message.
        {line(LEVEL_DEBUG, "ignored", MODULE_GLOBAL, 3003, 1, 2, {{"k", "v"}}), "Global:1:2: Debug(3003) k:v; "},
        {line(LEVEL_INFO, "kept", MODULE_MAKEFILE, -5, -1, -1), "Makefile:-1:-1: Info(-5)  kept"},
        {line(static_cast<CompileLogLevel>(4), "x", static_cast<CompileModule>(10), 0, -1, -1), ":-1:-1: (0)  x"},
        {line(static_cast<CompileLogLevel>(-1), "x", static_cast<CompileModule>(-1), 0, -1, -1), ":-1:-1: (0)  x"},
        {line(LEVEL_ERROR, "", MODULE_OUTFORGE, 0, 0, 0, {{"b", "2"}, {"名称", "n"}, {"a", "1"}, {"B", "0"}}),
         "OutForge:0:0: Error(0) B:0;a:1;b:2;名称:n; "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    // Module names indexed by enum value 0 to 9; each must open its line.
    const char* modules[] = {"Global",     "LanguageData", "PreCompile", "Lexer",    "Parser",
                             "SenseCheck", "MidForm",      "Optimizer",  "OutForge", "Makefile"};
    for (int module = 0; module < 10; ++module)
        EXPECT_EQ(line(LEVEL_INFO, "m", static_cast<CompileModule>(module), 0, -1, -1),
                  std::string(modules[module]) + ":-1:-1: Info(0)  m");
}

TEST(CompileLogInfo, GettersReturnWhatWasGiven)
{
    CCompileLogInfo record(LEVEL_WARNING, "message", MODULE_SENSECHECK, ErrorCode::SyntaxError, 4, 9,
                           {{"tokenValue", "t"}});
    EXPECT_EQ(record.GetLevel(), LEVEL_WARNING);
    EXPECT_EQ(record.GetModule(), MODULE_SENSECHECK);
    EXPECT_EQ(record.GetCode(), ErrorCode::SyntaxError);
    EXPECT_EQ(record.GetRowNo(), 4);
    EXPECT_EQ(record.GetPos(), 9);
    EXPECT_EQ(record.GetKeywords(), (Keywords{{"tokenValue", "t"}}));
    // With a table code, GetMessageInfo gives the table's text rather than the constructor's
    // message; with code 0 it gives the message as passed.
    EXPECT_EQ(record.GetMessageInfo(), "附近出现语法错误");

    CCompileLogInfo freeText(LEVEL_INFO, "message", MODULE_GLOBAL, 0, -1, -1, {});
    EXPECT_EQ(freeText.GetMessageInfo(), "message");
}

// A caller that builds a long text for a record builds only the part the record
// shows: the record of that part is the record of the whole text, line breaks at the
// place of the cut, unsafe bytes and text that runs to its end included.
TEST(CompileLogInfo, ShownPartShowsAsTheWholeText)
{
    // The cases put line-break runs, escape bytes and high bytes near kShownAtMost, where a cut
    // could land.
    const size_t at = CCompileLogInfo::kShownAtMost;
    const std::string run(at, 'a');
    const std::string wide = std::string(at / 3 + 5, ' ') + std::string((at / 3) * 3, '\xE6');
    const struct {
        std::string text;
        // An upper bound, not the exact length: the part may be any prefix up to this size, as
        // long as its line matches the whole text's line.
        size_t longest; // of the part
    } cases[] = {
        {"", 0},
        {"short\r\n", 7},
        {run, at},
        {run + "b", at + 1},
        {run + "\r\n\r\nb" + std::string(3 * at, 'c'), at + 5},
        {run.substr(1) + "\n" + std::string(3 * at, 'c'), at + 1},
        {run + std::string(at, '\n'), at},
        // a record shows a run of line breaks inside a text, but leaves out the one
        // that ends it: the part runs on to the character after them
        {"x" + std::string(2 * at, '\n') + "y" + std::string(at, 'z'), 2 * at + 2},
        {std::string(at / 2, '\x1B') + std::string(2 * at, 'x') + "\n", at + 1},
        {wide + "\xE4\xB8\x80" + std::string(at, 'y'), at + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::string_view part = CCompileLogInfo::ShownPart(c.text);
        // The part must be a prefix of the text, and formatting it must give the same line as
        // formatting the whole text.
        EXPECT_EQ(part, std::string_view(c.text).substr(0, part.size()));
        EXPECT_LE(part.size(), c.longest);
        EXPECT_EQ(line(LEVEL_INFO, std::string(part), MODULE_LEXER, 0, -1, -1),
                  line(LEVEL_INFO, c.text, MODULE_LEXER, 0, -1, -1));
    }
}

TEST(LanguageLogger, DefaultsAndVersion)
{
    // A default logger has source id "default", level Error, no callback and no last error.
    CLanguageLogger logger;
    EXPECT_EQ(logger.GetSourceId(), "default");
    EXPECT_EQ(logger.GetLogLevel(), LEVEL_ERROR);
    EXPECT_EQ(logger.GetCallBack(), nullptr);
    EXPECT_EQ(logger.GetErr(), nullptr);
    EXPECT_EQ(GetSdkVersion(), "4.00.04.30");
    EXPECT_STREQ(Version::CORE_VERION, "4.00.04.30");
    EXPECT_STREQ(Version::VERSION, "4.1");
}

TEST(LanguageLogger, RecordsBelowTheLevelAreDropped)
{
    Sink sink;
    // At level Error, Debug, Info and Warning records are hidden: none reaches the callback, and
    // none sets the last error.
    CLanguageLogger logger("job", LEVEL_ERROR, &Sink::callback, &sink);
    logger.Logout(LEVEL_DEBUG, MODULE_LEXER, "d");
    logger.Logout(LEVEL_INFO, MODULE_LEXER, "i");
    logger.Logout(LEVEL_WARNING, MODULE_LEXER, ErrorCode::SyntaxError, 1, 1, {});
    EXPECT_TRUE(sink.Lines().empty());
    EXPECT_EQ(logger.GetErr(), nullptr);

    // IsEmitted is true for the set level and every level above it.
    logger.SetLogLevel(LEVEL_INFO);
    EXPECT_FALSE(logger.IsEmitted(LEVEL_DEBUG));
    EXPECT_TRUE(logger.IsEmitted(LEVEL_INFO));
    EXPECT_TRUE(logger.IsEmitted(LEVEL_ERROR));
    logger.Logout(LEVEL_DEBUG, MODULE_LEXER, "d");
    logger.Logout(LEVEL_INFO, MODULE_LEXER, "i");
    logger.Logout(LEVEL_WARNING, MODULE_LEXER, ErrorCode::SyntaxError, 1, 1, {{"tokenValue", "a"}});
    // The text overload prints row and position -1 with code 0, and the coded overload prints the
    // row, position and keywords it is given.
    EXPECT_EQ(sink.Lines(),
              (std::vector<std::string>{"Lexer:-1:-1: Info(0)  i",
                                        "Lexer:1:1: Warning(3801) tokenValue:a; 附近出现语法错误"}));
    EXPECT_EQ(sink.Sources(), (std::vector<std::string>{"job", "job"}));
    EXPECT_EQ(logger.GetErr(), nullptr);
}

TEST(LanguageLogger, LastErrorIsTheLatestErrorRecord)
{
    Sink sink;
    CLanguageLogger logger("job", LEVEL_DEBUG, &Sink::callback, &sink);
    sink.logger = &logger;

    // A coded Error record becomes the last error.
    logger.Logout(LEVEL_ERROR, MODULE_PARSER, ErrorCode::TerminalExpected, 2, 3, {});
    const CCompileLogInfo* first = logger.GetErr();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCode(), ErrorCode::TerminalExpected);

    logger.Logout(LEVEL_WARNING, MODULE_PARSER, "w");
    // A Warning record leaves the last error as it was.
    EXPECT_EQ(logger.GetErr(), first);

    // An Error told in words has a code all the same, and keeps the words.
    logger.Logout(LEVEL_ERROR, MODULE_SENSECHECK, "second\n");
    ASSERT_NE(logger.GetErr(), nullptr);
    // A text Error gets code 6000, and its words go under a keyword with the trailing line feed
    // dropped, followed by the table's text for 6000.
    EXPECT_EQ(logger.GetErr()->ToString(), "SenseCheck:-1:-1: Error(6000) 原因:second; 其它错误");

    // The callback sees each Error record before it replaces the last error.
    ASSERT_EQ(sink.lastErrDuringCall.size(), 3u);
    // There are three calls, and the Warning's entry is not checked: the first Error saw no last
    // error, and the second Error still saw the first one.
    EXPECT_EQ(sink.lastErrDuringCall[0], nullptr);
    EXPECT_EQ(sink.lastErrDuringCall[2], first);

    // ClearErr sets the last error to null, and calling it again when the last error is already
    // null is allowed.
    logger.ClearErr();
    EXPECT_EQ(logger.GetErr(), nullptr);
    logger.ClearErr();
    EXPECT_EQ(logger.GetErr(), nullptr);
}

TEST(LanguageLogger, ErrorRecordIsKeptEvenWhenTheLevelHidesIt)
{
    Sink sink;
    // At level 4 even an Error record is not emitted, yet it still becomes the last error.
    CLanguageLogger logger("job", static_cast<CompileLogLevel>(4), &Sink::callback, &sink);
    logger.Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::TextFileInvalid, 1, 0, {});
    EXPECT_TRUE(sink.Lines().empty());
    EXPECT_FALSE(logger.IsEmitted(LEVEL_ERROR));
    ASSERT_NE(logger.GetErr(), nullptr);
    EXPECT_EQ(logger.GetErr()->GetCode(), ErrorCode::TextFileInvalid);
}

TEST(LanguageLogger, LevelsAboveErrorAreEmittedButNotKept)
{
    Sink sink;
    CLanguageLogger logger("job", LEVEL_DEBUG, &Sink::callback, &sink);
    // Level 5 has no name but is at or above Debug, so it prints with an empty level name; only
    // Error records, not higher levels, become the last error.
    logger.Logout(static_cast<CompileLogLevel>(5), MODULE_GLOBAL, "x");
    EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"Global:-1:-1: (0)  x"}));
    EXPECT_EQ(logger.GetErr(), nullptr);
}

TEST(LanguageLogger, SettersActFromTheNextRecord)
{
    Sink first, second;
    CLanguageLogger logger("a", LEVEL_DEBUG, &Sink::callback, &first);
    logger.Logout(LEVEL_INFO, MODULE_GLOBAL, "1");
    logger.SetSourceId("b");
    logger.SetUserdata(&second);
    logger.Logout(LEVEL_INFO, MODULE_GLOBAL, "2");
    // The record sent before the setters stays with the first sink and source id, and only the
    // next record goes to the new ones.
    EXPECT_EQ(first.Sources(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(second.Sources(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(logger.GetSourceId(), "b");
    EXPECT_EQ(logger.GetCallBack(), &Sink::callback);
}

TEST(LanguageLogger, WithoutCallbackEachRecordIsOneLineOnStandardOutput)
{
    CLanguageLogger logger;
    logger.SetLogLevel(LEVEL_INFO);
    // Without a callback, each emitted record is printed as its line plus a line feed, and the
    // hidden Debug record prints nothing.
    testing::internal::CaptureStdout();
    logger.Logout(LEVEL_DEBUG, MODULE_GLOBAL, "hidden");
    logger.Logout(LEVEL_INFO, MODULE_LANGUAGEDATA, "加载");
    logger.Logout(LEVEL_ERROR, MODULE_LEXER, ErrorCode::QuoteUnmatched, 5, 6, {{"tokenValue", "\""}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LanguageData:-1:-1: Info(0)  加载\n"
              "Lexer:5:6: Error(3700) tokenValue:\"; 找不到匹配的双引号\n");
    EXPECT_NE(logger.GetErr(), nullptr);

    Sink sink;
    // Once a callback is set, records go to it and nothing reaches standard output.
    logger.SetCallBack(&Sink::callback);
    logger.SetUserdata(&sink);
    testing::internal::CaptureStdout();
    logger.Logout(LEVEL_INFO, MODULE_GLOBAL, "to callback");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sink.Lines().size(), 1u);
    logger.SetCallBack(nullptr);
}
