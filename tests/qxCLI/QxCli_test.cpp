// The built qxCLI program, run on the example home in a fresh folder per case.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qxCLI/CliEarlierSet.h"
#include "qxCLI/CliOutputPlan.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "tests/qxCLI/CliFolder.h"
#include "tests/support/Repeated.h"
#include "tests/support/RecordLine.h"
#include "tests/support/TextFile.h"
#include "tests/support/YlcReader.h"

namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;
using Lines = std::vector<std::string>;

const Arguments kCompile{"-i", "user.txt", "system.json", "project.json"};
const Lines kInputs{"project.json", "system.json", "user.txt"};
const Arguments kListTokens{"-t", "user.txt", "system.json", "project.json", "split.json"};
// The example's glossary statement, as a split file gives it.
const std::string kSplitStatement =
    R"({"eventCondition":"卧室人感是有人","partCondition":"夜间时段","trueResult":"打开卧室灯"})";
const std::string kHeader = "***************输出文件******************";
const std::string kFooter = "*****************************************";

const std::string kFrame(69, '*');
const std::string kUsage = kFrame + "\n" +
    "用法:vk [选项] ...\n"
    "选项:\n"
    "  程序信息:\n"
    "     -h, --help, 显示工具的使用说明。\n"
    "     -v, --version, 显示工具的版本号，及所使用的家居编译器SDK的版本号。\n"
    "  输入:\n"
    "     -i, --input, 指定3个输入文件,用户文件/系统文件/工程文件\n"
    "     -t, --tokenList, 指定4个输入文件,用户文件/系统文件/工程文件/语句拆分数据文件\n"
    "     -m, --maxTextBytes, 指定每个输入文件的最大字节数，1到268435456。默认4194304。\n"
    "  输出:\n"
    "     -o, --output, 指定文件路径。默认当前路径下的outFile.json/outFileYlc/outFileTxt/outFileMoni等文件\n"
    "     -l, --log, 指定编译日志文件名。默认当前路径下的qxlog.txt。\n" +
    kFrame + "\n";
const std::string kVersions =
    "QXCLI version:4.01.01.14\n"
    R"({"qxCompilerVersion":"4.01.01.14","termWeaveVersion":"1.0.1.2","compilerVersion":"4.00.04.30"})"
    "\n"
    "家居规则编译工具：检查家居规则，并打包为家居控制器运行的YLC规则文件。\n";

// The example's summary with the default folder, worked out by hand.
const std::string kHomeSummary =
    R"({"QX_FILE_TYPE_YLC":[{"ylcId":"living","logicNoList":[2,3,4,5,8],"content":"./outFileYlc_living.ylc"},)"
    R"({"ylcId":"bedroom","logicNoList":[1,6,7],"content":"./outFileYlc_bedroom.ylc"}],)"
    R"("QX_FILE_TYPE_TXT":[{"ylcId":"living","logicNoList":[2,3,4,5,8],"content":"./outFileTxt_living.txt"},)"
    R"({"ylcId":"bedroom","logicNoList":[1,6,7],"content":"./outFileTxt_bedroom.txt"}],)"
    R"("QX_FILE_TYPE_MONI":[{"ylcId":"living","logicNoList":[2,3,4,5,8],"content":"./outFileMoni_living.json"},)"
    R"({"ylcId":"bedroom","logicNoList":[1,6,7],"content":"./outFileMoni_bedroom.json"}]})";

const Lines kHomeOutputs{"outFileMoni_bedroom.json", "outFileMoni_living.json", "outFileTxt_bedroom.txt",
                         "outFileTxt_living.txt",    "outFileYlc_bedroom.ylc",  "outFileYlc_living.ylc"};

// The example's glossary statement's token trees: its token rules make each phrase
// {"TokenType": kind, "Pos": position in the parts, "Words": captures}.
const std::string kStatementTokens =
    R"j({"eventCondition":{"TokenType":"条件","Pos":0,"Words":["卧室人感","有人"]},)j"
    R"j("partCondition":{"TokenType":"条件","Pos":7,"Words":["夜间"]},)j"
    R"j("trueResult":{"TokenType":"动作","Pos":11,"Words":["卧室灯"]},"falseResult":{}})j";

std::string Golden(const std::string& name)
{
    return ReadFile(std::string(QX_SOURCE_DIR) + "/tests/qxcompiler/golden/" + name);
}

// The example project with its group "living" renamed; the id is JSON text.
std::string ProjectWithGroupId(const std::string& id)
{
    return Replaced(CliFolder::Example("project.json"), R"("ylcId": "living")", R"("ylcId": ")" + id + "\"");
}

bool IsRecord(const std::string& line)
{
    return line.rfind("语句编号:", 0) == 0;
}

// What the program says itself: the lines before the first log record and after the
// last (a record, or the conversion script, may print lines of its own in between).
// The CPU time reads "N".
Lines Messages(const std::string& out)
{
    Lines lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const auto first = std::find_if(lines.begin(), lines.end(), IsRecord);
    const auto last = std::find_if(lines.rbegin(), lines.rend(), IsRecord).base();
    if (first != lines.end())
        lines.erase(first, last);
    for (std::string& line : lines)
        if (line.rfind("总用时:", 0) == 0 && line.find_first_not_of("0123456789", 10) == line.size() - 6)
            line = "总用时:N毫秒";
    return lines;
}

// The log records of standard output, each with its newline, as the log file holds them.
std::string Records(const std::string& out)
{
    std::string records;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (IsRecord(line))
            records += line + "\n";
    return records;
}

// The Error records among them.
std::string ErrorRecords(const std::string& out)
{
    std::string records;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (IsRecord(line) && line.find(";日志等级:Error;") != std::string::npos)
            records += line + "\n";
    return records;
}

Lines Joined(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The entries of a folder that holds the inputs and these further ones.
Lines WithInputs(const Lines& more)
{
    Lines entries = Joined(kInputs, more);
    std::sort(entries.begin(), entries.end());
    return entries;
}

Lines InFolder(const std::string& folder, const Lines& names)
{
    Lines paths{folder};
    for (const std::string& name : names)
        paths.push_back(folder + "/" + name);
    return paths;
}

// The example's summary with the output folder given on the command line.
std::string SummaryIn(const std::string& folder)
{
    std::string summary = kHomeSummary;
    for (size_t at = 0; (at = summary.find("\"./", at)) != std::string::npos; at += folder.size())
        summary.replace(at + 1, 1, folder);
    return summary;
}

// What a successful compile of the example prints around its records.
Lines Written(const std::string& folder, bool debugModel = true)
{
    const std::string in = folder + "/";
    Lines lines{"总用时:N毫秒",
                "编译成功！",
                kHeader,
                "outFile文件:" + in + "outFile.json",
                "QX_FILE_TYPE_YLC文件:" + in + "outFileYlc_living.ylc",
                "QX_FILE_TYPE_YLC文件:" + in + "outFileYlc_bedroom.ylc"};
    if (debugModel)
        lines = Joined(lines,
                       {"QX_FILE_TYPE_TXT文件:" + in + "outFileTxt_living.txt",
                        "QX_FILE_TYPE_TXT文件:" + in + "outFileTxt_bedroom.txt",
                        "QX_FILE_TYPE_MONI文件:" + in + "outFileMoni_living.json",
                        "QX_FILE_TYPE_MONI文件:" + in + "outFileMoni_bedroom.json"});
    lines.push_back(kFooter);
    return lines;
}

// What a folder holds, one line per entry: a file with its permissions and bytes, a
// link with where it leads, anything else by its kind. Links are not followed.
Lines Snapshot(const CliFolder& folder, const std::string& below)
{
    Lines lines;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path / below)) {
        const std::string name = entry.path().lexically_relative(folder.path).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            lines.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        else if (fs::is_regular_file(status))
            lines.push_back(name + " " + std::to_string(static_cast<int>(status.permissions())) + " " +
                            folder.Read(name));
        else
            lines.push_back(name + " kind " + std::to_string(static_cast<int>(status.type())));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What a run whose first argument is no road says: that line, then one that names the
// argument and says what it must be.
std::string NoRoad(const std::string& shownArgument)
{
    return "指令错误，请输入-h(--help)可以查看使用方式\n"
           "第一个参数应为-i(--input)、-t(--tokenList)、-h(--help)、-v(--version)之一，不是:" +
        shownArgument + "\n";
}

TEST(QxCliTest, FirstArgumentChoosesTheRoad)
{
    const std::string missing = "缺少输入文件！\n";
    const struct {
        Arguments arguments;
        int status;
        std::string out;
    } cases[] = {
        {{}, 0, kUsage},
        {{"-h"}, 0, kUsage},
        {{"--help", "-o", "out"}, 0, kUsage},
        {{"-v"}, 0, kVersions},
        {{"--version", "-l"}, 0, kVersions},
        {{"-x"}, 2, NoRoad("-x")},
        {{"-o", "out", "-i", "user.txt", "system.json", "project.json"}, 2, NoRoad("-o")},
        {{"-l", "x.log", "-i", "user.txt", "system.json", "project.json"}, 2, NoRoad("-l")},
        {{"user.txt", "system.json", "project.json"}, 2, NoRoad("user.txt")},
        {{""}, 2, NoRoad("")},
        {{"-i", "user.txt", "system.json"}, 2, missing},
        {{"--input", "user.txt", "system.json"}, 2, missing},
        {{"-t", "user.txt", "system.json", "project.json"}, 2, missing},
        {{"--tokenList", "user.txt", "system.json", "project.json"}, 2, missing},
        {{"-t", "user.txt", "system.json", "project.json", "split.json", "-l"}, 2, "缺少选项-l的值！\n"},
        {{"-i", "user.txt", "system.json", "project.json", "-o"}, 2, "缺少选项-o的值！\n"},
        {{"-i", "user.txt", "system.json", "project.json", "-o", ".", "--log"},
         2,
         "m_json:outFile.json\n缺少选项--log的值！\n"},
        // A file argument that reads as an option is one, and the file list ran into it:
        // that is the first fault, however the command line goes on.
        {{"-i", "-o", "out", "project.json"}, 2, "缺少输入文件！\n用户文件的位置上是选项-o，不是文件路径\n"},
        {{"-i", "-o", "out"}, 2, "缺少输入文件！\n用户文件的位置上是选项-o，不是文件路径\n"},
        {{"-i", "user.txt", "system.json", "-o", "out"}, 2, "缺少输入文件！\n工程文件的位置上是选项-o，不是文件路径\n"},
        {{"-t", "user.txt", "system.json", "project.json", "--log", "my.log"},
         2,
         "缺少输入文件！\n语句拆分数据文件的位置上是选项--log，不是文件路径\n"},
        {{"-i", "--help", "system.json", "project.json"},
         2,
         "缺少输入文件！\n用户文件的位置上是选项--help，不是文件路径\n"},
        // "--" is no option of the program: here it is the user file, and the last file one too many.
        {{"-i", "--", "user.txt", "system.json", "project.json"}, 2, "多余的参数:project.json\n"},
        {{"--", "-i", "user.txt", "system.json", "project.json"}, 2, NoRoad("--")},
        // An empty folder would put the files at the root ("/outFile.json"). It is refused
        // before any file is read: here none exists, so that no run writes there.
        {{"-i", "none", "none", "none", "-o", ""}, 2, "选项-o的值为空！\n"},
        {{"-t", "none", "none", "none", "none", "--log", ""}, 2, "选项--log的值为空！\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CliFolder folder;
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(folder.Entries(), kInputs);
    }
}

TEST(QxCliTest, CompilesTheExampleIntoTheCurrentFolder)
{
    CliFolder folder;
    folder.Write("qxlog.txt", "a line of an earlier run\n");
    const CliFolder::Result result = folder.Run(kCompile);
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Messages(result.out), Written("."));
    EXPECT_EQ(folder.Entries(), WithInputs(Joined(kHomeOutputs, {"outFile.json", "qxlog.txt"})));

    // No whitespace and no final newline.
    EXPECT_EQ(folder.Read("outFile.json"), kHomeSummary);
    for (const std::string group : {"living", "bedroom"}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(folder.Read("outFileTxt_" + group + ".txt"), Golden("home_" + group + ".txt"));
        // Written with the list's terminating zero byte.
        EXPECT_EQ(folder.Read("outFileMoni_" + group + ".json"), Golden("home_moni.json") + '\0');
        const std::string ylc = folder.Read("outFileYlc_" + group + ".ylc");
        ylctest::YlcFile file;
        ASSERT_EQ(ylctest::ReadYlc(ylc.data(), ylc.size(), file), "");
        EXPECT_EQ(file.totalLength, ylc.size());
        EXPECT_EQ(file.crc, ylctest::Crc16(file.bytes.data() + 2, file.bytes.size() - 2));
    }

    // The log was emptied, then got every record printed.
    const std::string records = Records(result.out);
    EXPECT_EQ(folder.Read("qxlog.txt"), records);
    EXPECT_EQ(records.substr(0, records.find('\n')),
              "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;qxcompiler version: 4.01.01.14");
}

TEST(QxCliTest, ReleaseModelListsEmptyTextAndListArrays)
{
    CliFolder folder;
    folder.Write("project.json", Replaced(CliFolder::Example("project.json"), "\"Debug\"", "\"Release\""));
    const CliFolder::Result result = folder.Run(kCompile);
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Messages(result.out), Written(".", false));
    EXPECT_EQ(
        folder.Read("outFile.json"),
        R"({"QX_FILE_TYPE_YLC":[{"ylcId":"living","logicNoList":[2,3,4,5,8],"content":"./outFileYlc_living.ylc"},)"
        R"({"ylcId":"bedroom","logicNoList":[1,6,7],"content":"./outFileYlc_bedroom.ylc"}],)"
        R"("QX_FILE_TYPE_TXT":[],"QX_FILE_TYPE_MONI":[]})");
    EXPECT_EQ(folder.Entries(),
              WithInputs({"outFile.json", "outFileYlc_bedroom.ylc", "outFileYlc_living.ylc", "qxlog.txt"}));
}

TEST(QxCliTest, OutputFolderAndLogComeFromTheScan)
{
    const struct {
        Arguments options;
        Lines echoes;
        std::string log;
    } cases[] = {
        {{"-o", "out", "-l", "my.log"}, {"m_json:outFile.json", "m_log:my.log"}, "my.log"},
        {{"--log", "my.log", "--output", "out"}, {"m_log:my.log", "m_json:outFile.json"}, "my.log"},
        // An output's name outside the output folder is no output.
        {{"-o", "out", "-l", "outFile.json"}, {"m_json:outFile.json", "m_log:outFile.json"}, "outFile.json"},
        // A log of its own name in the output folder is no output either.
        {{"-o", "out", "-l", "out/qxlog.txt"}, {"m_json:outFile.json", "m_log:out/qxlog.txt"}, "out/qxlog.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        CliFolder folder;
        std::filesystem::create_directory(folder.path / "out");
        folder.Write(c.log, "a line of an earlier run\n");
        Arguments arguments = kCompile;
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliFolder::Result result = folder.Run(arguments);
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(Messages(result.out), Joined(c.echoes, Written("out"))) << result.out;
        EXPECT_EQ(folder.Entries(),
                  WithInputs(Joined(InFolder("out", Joined(kHomeOutputs, {"outFile.json"})), {c.log})));
        EXPECT_EQ(folder.Read("out/outFile.json"), SummaryIn("out"));
        EXPECT_EQ(folder.Read(c.log), Records(result.out));
    }
}

// An argument behind the files that is neither an option nor an option's value, an
// option given twice, and an option where a value belongs are a wrong command line: the
// first fault, in the order the arguments are written, is named, and nothing is read or
// written.
TEST(QxCliTest, ACommandLineWithMoreThanItTakesIsRefused)
{
    Arguments many = Joined(kCompile, {"first"});
    many.resize(many.size() + 100000, "more");
    const struct {
        Arguments arguments;
        std::string out;
    } cases[] = {
        {Joined(kCompile, {"extra"}), "多余的参数:extra\n"},
        {Joined(kListTokens, {"extra"}), "多余的参数:extra\n"},
        {Joined(kCompile, {"-o", "out", "extra", "more"}), "m_json:outFile.json\n多余的参数:extra\n"},
        // An option where a value belongs leaves the value out: no file "-o" is written.
        {Joined(kCompile, {"-l", "-o", "out"}), "缺少选项-l的值！\n选项-l的值的位置上是选项-o，不是路径\n"},
        {Joined(kCompile, {"-o", "-l", "x.log"}), "缺少选项-o的值！\n选项-o的值的位置上是选项-l，不是路径\n"},
        {Joined(kCompile, {"-o", "out", "--log", "--help"}),
         "m_json:outFile.json\n缺少选项--log的值！\n选项--log的值的位置上是选项--help，不是路径\n"},
        {many, "多余的参数:first\n"},
        {Joined(kCompile, {"-t"}), "多余的参数:-t\n"},
        {Joined(kCompile, {"-o", "out", "-o", "out"}), "m_json:outFile.json\n选项-o重复！\n"},
        {Joined(kCompile, {"--log", "a.log", "-l", "b.log"}), "m_log:a.log\n选项-l重复！\n"},
        {Joined(kCompile, {"--output", "out", "-l", "-o"}),
         "m_json:outFile.json\n缺少选项-l的值！\n选项-l的值的位置上是选项-o，不是路径\n"},
        // The first fault in the order the arguments are written is named, whatever follows it.
        {Joined(kCompile, {"extra", "-o", "a", "-o", "b"}), "多余的参数:extra\n"},
        {Joined(kCompile, {"-o", "none", "extra"}), "m_json:outFile.json\n输出目录不存在:none\n"},
        {Joined(kCompile, {"-l", "outFile.json", "extra"}), "m_log:outFile.json\n日志文件就是输出文件:outFile.json\n"},
        // The log is judged against the output folder that a later "-o" names.
        {Joined(kCompile, {"-l", "out/outFile.json", "-o", "out", "-o", "b"}),
         "m_log:out/outFile.json\n日志文件就是输出文件:out/outFile.json\n"},
        {Joined(kCompile, {"-l", "out/outFile.json", "-o", "-l"}),
         "m_log:out/outFile.json\n缺少选项-o的值！\n选项-o的值的位置上是选项-l，不是路径\n"},
        {Joined(kCompile, kCompile), "选项-i重复！\n"},
        {Joined(kListTokens, {"--tokenList"}), "选项--tokenList重复！\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.arguments.size()) + " arguments, " + c.out);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(folder.Entries(), WithInputs({"out"}));
    }
}

// The log, emptied of an earlier run's lines, keeps the lines that say why: a log left
// empty would not tell why the run stopped.
TEST(QxCliTest, EmptyOrMissingInputsStopBeforeTheCompile)
{
    const struct {
        Arguments arguments;
        std::string out; // after the echo of a log given
    } cases[] = {
        // The user file is read first, then the project file, then the system file; a
        // second line says what is wrong with the file.
        {{"-i", "none.txt", "none.json", "none.json"}, "userdata文件为空或路径错误\n输入文件不存在:none.txt\n"},
        {{"-i", "empty", "system.json", "project.json"}, "userdata文件为空或路径错误\n输入文件为空:empty\n"},
        {{"-i", "user.txt", "none.json", "empty"}, "project文件为空或路径错误\n输入文件为空:empty\n"},
        {{"-i", "user.txt", "empty", "project.json"}, "system文件为空或路径错误\n输入文件为空:empty\n"},
        {{"-i", "user.txt", "user.txt/none", "project.json"},
         "system文件为空或路径错误\n输入文件不存在:user.txt/none\n"},
        {{"-i", "locked", "system.json", "project.json"}, "userdata文件为空或路径错误\n输入文件不能读取:locked\n"},
        {{"-i", "none.txt", "none.json", "none.json", "-l", "my.log"},
         "userdata文件为空或路径错误\n输入文件不存在:none.txt\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CliFolder folder;
        folder.Write("empty", "");
        folder.Write("locked", CliFolder::Example("user.txt"));
        fs::permissions(folder.path / "locked", fs::perms::none);
        const bool logGiven = c.arguments.back() == "my.log";
        const std::string log = logGiven ? "my.log" : "qxlog.txt";
        folder.Write(log, "a line of an earlier run\n");
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, (logGiven ? "m_log:my.log\n" : "") + c.out);
        EXPECT_EQ(folder.Read(log), c.out);
        EXPECT_EQ(folder.Entries(), WithInputs({"empty", "locked", log}));
    }
}

// A fifo or a device would hold the run or feed it without end, and a file past the
// ceiling is refused by its size before a byte of it is read ("big" is sparse).
TEST(QxCliTest, InputsThatAreNoRegularFileOrPastTheCeilingAreRefused)
{
    const std::string tooLarge = "输入文件大于" + std::to_string(QuixaLanugage::kDefaultTextCeiling) + "字节:";
    const struct {
        Arguments arguments;
        std::string out;
    } cases[] = {
        {{"-i", "fifo", "system.json", "project.json"}, "输入文件是命名管道，不是普通文件:fifo\n"},
        {{"-i", "user.txt", "system.json", "fifo"}, "输入文件是命名管道，不是普通文件:fifo\n"},
        {{"-i", "user.txt", "socket", "project.json"}, "输入文件是套接字，不是普通文件:socket\n"},
        {{"-i", ".", "system.json", "project.json"}, "输入文件是目录，不是普通文件:.\n"},
        {{"-i", "/dev/zero", "system.json", "project.json"}, "输入文件是字符设备，不是普通文件:/dev/zero\n"},
        {{"-i", "big", "system.json", "project.json"}, tooLarge + "big\n"},
        {{"-i", "user.txt", "big", "project.json"}, tooLarge + "big\n"},
        // The token list reads the same three files, which may be missing there, and
        // the split file.
        {{"-t", "fifo", "system.json", "project.json", "split.json"}, "输入文件是命名管道，不是普通文件:fifo\n"},
        {{"-t", "none", "none", "big", "split.json"}, tooLarge + "big\n"},
        {{"-t", "user.txt", "system.json", "project.json", "fifo"}, "输入文件是命名管道，不是普通文件:fifo\n"},
        {{"-t", "user.txt", "system.json", "project.json", "/dev/zero"},
         "输入文件是字符设备，不是普通文件:/dev/zero\n"},
        {{"-t", "user.txt", "system.json", "project.json", "big"}, tooLarge + "big\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CliFolder folder;
        folder.Fifo("fifo");
        folder.Socket("socket");
        folder.Write("big", "");
        fs::resize_file(folder.path / "big", QuixaLanugage::kDefaultTextCeiling + 1);
        folder.Write("split.json", kSplitStatement);
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, c.out);
        Lines made{"big", "fifo", "socket", "split.json"};
        if (c.arguments.front() == "-i") { // the compile opens its log before it reads
            made.push_back("qxlog.txt");
            EXPECT_EQ(folder.Read("qxlog.txt"), c.out);
        }
        EXPECT_EQ(folder.Entries(), WithInputs(made));
    }
}

// The ceiling on each input file is the option -m's, a whole number of bytes from 1 to
// 256 MiB: a file above it is refused by its size before it is read, and the compile
// gets the same ceiling. A value that is no such number is a wrong command line.
TEST(QxCliTest, TheCeilingOnAnInputFileIsTheOptionsToSet)
{
    const std::string wrong = "选项-m的值应为1到268435456之间的字节数:";
    const struct {
        Arguments arguments;
        int status;
        std::string out;
    } cases[] = {
        {Joined(kCompile, {"-m", "1000"}), 1, "输入文件大于1000字节:user.txt\n"},
        {Joined(kCompile, {"--maxTextBytes", "1841"}), 1, "输入文件大于1841字节:user.txt\n"},
        {Joined(kCompile, {"-m", "0"}), 2, wrong + "0\n"},
        {Joined(kCompile, {"-m", "268435457"}), 2, wrong + "268435457\n"},
        {Joined(kCompile, {"-m", "18446744073709551617"}), 2, wrong + "18446744073709551617\n"},
        {Joined(kCompile, {"-m", "+5"}), 2, wrong + "+5\n"},
        {Joined(kCompile, {"-m", "4k"}), 2, wrong + "4k\n"},
        {Joined(kCompile, {"-m", "1000", "-m", "2000"}), 2, "选项-m重复！\n"},
        {Joined(kCompile, {"-m"}), 2, "缺少选项-m的值！\n"},
        {Joined(kListTokens, {"-m", "1000"}), 1, "输入文件大于1000字节:user.txt\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
    }
    // A file above the default ceiling is read under a higher one: here it holds zero
    // bytes, which the compile refuses once it has read them.
    CliFolder folder;
    folder.Write("big", "");
    fs::resize_file(folder.path / "big", QuixaLanugage::kDefaultTextCeiling + 1);
    const std::string ceiling = std::to_string(QuixaLanugage::kDefaultTextCeiling + 1);
    const CliFolder::Result big = folder.Run({"-i", "big", "system.json", "project.json", "-m", ceiling});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(ErrorRecords(big.out), "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;"
                                     "名称:用户文件;零字节偏移:0;数据内容错误\n");
    // The token list's compile gets the ceiling too: the example's user text, one byte
    // above the default ceiling by the lines before its first table, is listed.
    const std::string example = CliFolder::Example("user.txt");
    folder.Write("user.txt", std::string(QuixaLanugage::kDefaultTextCeiling - example.size(), 'x') + "\n" + example);
    folder.Write("split.json", kSplitStatement);
    const CliFolder::Result listed = folder.Run(Joined(kListTokens, {"-m", "8388608"}));
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_EQ(folder.Read("getTokenListData.json"), kStatementTokens);
}

// Memory that runs out, here under an address space of 128 MiB, ends the run with the
// one record that says so, which blames no statement, and nothing is written: in the
// compile (100,000 statements), as the program reads a file of 100 MB under a ceiling
// that lets it through, as the JSON parser reads a project member of 4 million elements,
// or as the conversion script fills a table of 8 million, each of which compiles with the
// memory it needs. The sanitizers need more address space than that to start.
TEST(QxCliTest, MemoryThatRunsOutIsToldAsSuch)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit the limit";
#endif
    const std::string outOfMemory =
        "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:136;内存不足\n";
    const std::string project = R"({"ConfigInfo": {"QxConfig": {"QX_CONFIG_MAX_LOGICCOUNT": 0}})";
    std::string statements = CliFolder::Example("user.txt");
    statements.erase(statements.find("<<语句表>>"));
    statements += "<<语句表>>\n语句编号|条件|结果\n";
    for (int statement = 1; statement <= 100000; ++statement)
        statements += std::to_string(statement) + "|室温>=30|空调=1\n";
    std::string elements;
    for (int element = 0; element < 4000000; ++element)
        elements += "0,";
    // The example's script, filling the table as it loads, in a folder of its own.
    const CliFolder scripts;
    const std::string home = std::string(QX_SOURCE_DIR) + "/examples/home/convert.lua";
    const std::filesystem::path script = scripts.path / "convert.lua";
    scripts.Write("convert.lua", ReadFile(home) + "\nlocal big = {} for i = 1, 8000000 do big[i] = i end\n");
    const Lines failed{"m_json:outFile.json", "总用时:N毫秒", "编译失败！"};
    const struct {
        const char* what;
        const char* file;
        std::string text;
        Lines said;
    } cases[] = {
        {"in the compile", "user.txt", statements, failed},
        {"reading a file", "user.txt", std::string(100000000, 'a'), {"m_json:outFile.json"}},
        {"parsing the project", "project.json", project + R"(, "elements": [)" + elements + "0]}", failed},
        {"in the script", "system.json", Replaced(CliFolder::Example("system.json"), home, script.string()), failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CliFolder folder;
        folder.Write("project.json", project + "}");
        folder.Write(c.file, c.text);
        std::filesystem::create_directory(folder.path / "out");
        const CliFolder::Result result =
            folder.Run(Joined(kCompile, {"-o", "out", "-m", "134217728"}), nullptr, 0, 128u << 20);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out), c.said);
        EXPECT_EQ(ErrorRecords(result.out), outOfMemory);
        EXPECT_EQ(ErrorRecords(folder.Read("qxlog.txt")), outOfMemory);
        EXPECT_EQ(folder.Entries(), WithInputs({"out", "qxlog.txt"}));
    }
}

// Under the tightest limits of the address space the program either is not loaded
// (127) or runs and tells that memory ran out, never ending with a signal: the
// libraries make nothing as they load, and a run that finds too little memory to go on
// says so before its first throw, which would otherwise end it with SIGABRT where the
// C++ library found no memory for its block to throw from. The limits tried are those
// from the smallest at which the program loads, found by halving, 256 KiB up.
TEST(QxCliTest, UnderTheTightestLimitsARunIsNotLoadedOrTellsThatMemoryRanOut)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit the limit";
#endif
    const std::string outOfMemory =
        "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:136;内存不足\n";
    constexpr int kNotLoaded = 127;
    constexpr size_t kStep = 4096;
    CliFolder folder;
    std::filesystem::create_directory(folder.path / "out");
    const auto run = [&](size_t limit) { return folder.Run(Joined(kCompile, {"-o", "out"}), nullptr, 0, limit); };
    size_t notLoaded = 1u << 20;
    size_t loaded = 1u << 30;
    ASSERT_EQ(run(notLoaded).status, kNotLoaded);
    ASSERT_NE(run(loaded).status, kNotLoaded);
    while (loaded - notLoaded > kStep) {
        const size_t limit = (notLoaded + loaded) / 2 / kStep * kStep;
        (run(limit).status == kNotLoaded ? notLoaded : loaded) = limit;
    }
    for (size_t limit = loaded; limit < loaded + 256 * 1024; limit += kStep) {
        SCOPED_TRACE("address space of " + std::to_string(limit) + " bytes");
        const CliFolder::Result result = run(limit);
        if (result.status == kNotLoaded)
            continue;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(ErrorRecords(result.out), outOfMemory);
        if (testing::Test::HasFailure())
            break;
    }
}

// Opening the log empties it, and a fifo would hold the run: a log that is an input
// file, however it is named, or a file that takes no writes, is refused before any
// file is read.
TEST(QxCliTest, LogThatWouldDestroyAnInputOrHoldTheRunIsRefused)
{
    const std::string isInput = "日志文件就是输入文件:";
    const struct {
        Arguments arguments;
        std::string log;
        std::string refusal;
    } cases[] = {
        {kCompile, "user.txt", isInput + "user.txt"},
        {kCompile, "./system.json", isInput + "./system.json"},
        {kCompile, "project.json", isInput + "project.json"},
        {kCompile, "second-name", isInput + "second-name"},      // a hard link to the user file
        {kCompile, "link", "日志文件是符号链接，不能写入:link"}, // to the project file, refused as any link
        {kListTokens, "split.json", isInput + "split.json"},
        {kListTokens, "user.txt", isInput + "user.txt"},
        {kCompile, "fifo", "日志文件是命名管道，不能写入:fifo"},
        {kListTokens, "fifo", "日志文件是命名管道，不能写入:fifo"},
        {kCompile, "socket", "日志文件是套接字，不能写入:socket"},
        {kCompile, "out", "日志文件是目录，不能写入:out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        fs::create_hard_link(folder.path / "user.txt", folder.path / "second-name");
        fs::create_symlink("project.json", folder.path / "link");
        folder.Fifo("fifo");
        folder.Socket("socket");
        fs::create_directory(folder.path / "out");
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-l", c.log}));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "m_log:" + c.log + "\n" + c.refusal + "\n");
        EXPECT_EQ(folder.Entries(), WithInputs({"fifo", "link", "out", "second-name", "socket", "split.json"}));
        for (const std::string input : {"user.txt", "system.json", "project.json"})
            EXPECT_EQ(folder.Read(input), CliFolder::Example(input)) << input;
        EXPECT_EQ(folder.Read("split.json"), kSplitStatement);
    }
}

// A command line that names no log writes "./qxlog.txt": the default is judged as a log
// given would be, before any file is read.
TEST(QxCliTest, TheDefaultLogIsJudgedAsAGivenOneIs)
{
    const struct {
        const char* name;
        void (*plant)(CliFolder& folder);
        Arguments arguments;
        std::string refusal;
    } cases[] = {
        {"a second name of the user file",
         [](CliFolder& folder) { fs::create_hard_link(folder.path / "user.txt", folder.path / "qxlog.txt"); }, kCompile,
         "日志文件就是输入文件:./qxlog.txt"},
        {"a second name of an earlier set's file",
         [](CliFolder& folder) {
             fs::create_hard_link(folder.path / "out/outFileYlc_living.ylc", folder.path / "qxlog.txt");
         },
         Joined(kCompile, {"-o", "out"}), "日志文件就是输出目录中的文件:./qxlog.txt"},
        {"a link", [](CliFolder& folder) { fs::create_symlink("project.json", folder.path / "qxlog.txt"); }, kCompile,
         "日志文件是符号链接，不能写入:./qxlog.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        folder.Write("out/outFileYlc_living.ylc", "an earlier file");
        c.plant(folder);
        const Lines before = Snapshot(folder, ".");
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.out.find(c.refusal + "\n"), std::string::npos) << result.out;
        EXPECT_EQ(Snapshot(folder, "."), before);
    }
}

// The summary or any file a run may write into the output folder would take the
// place of the log's lines: such a log is refused, however its path reaches the
// folder, before any file is read. Which groups there are is not known then, so any
// group's name counts; and so does any file of the folder, or of a hidden folder a
// run left there, that the log is under another name.
TEST(QxCliTest, LogThatIsAnOutputIsRefused)
{
    const Arguments intoOut = Joined(kCompile, {"-o", "out"});
    const std::string isOutput = "日志文件就是输出文件:";
    const std::string inFolder = "日志文件就是输出目录中的文件:";
    const std::string isLink = "日志文件是符号链接，不能写入:";
    const struct {
        Arguments arguments; // "-l" and the log follow
        std::string log;
        std::string refusal; // the log follows
    } cases[] = {
        {intoOut, "out/outFile.json", isOutput},
        {kCompile, "outFile.json", isOutput},
        {kCompile, "./outFileYlc_living.ylc", isOutput},
        {intoOut, "out/outFileTxt_anyone.txt", isOutput},
        {intoOut, "out/outFileMoni_living.json", isOutput},
        {intoOut, "out/../out/outFileYlc_bedroom.ylc", isOutput},
        {intoOut, "linked-folder/outFile.json", isOutput},
        // Refused as any link at the log's name.
        {intoOut, "link-to-summary", isLink}, // which does not exist yet
        {intoOut, "link-to-link-to-summary", isLink},
        {kListTokens, "getTokenListData.json", isOutput},
        {Joined(kListTokens, {"-o", "out"}), "out/getTokenListData.json", isOutput},
        // Second names of files in the folder.
        {intoOut, "notes.log", inFolder}, // of an earlier set's YLC file
        {Joined(kListTokens, {"-o", "out"}), "notes.log", inFolder},
        {intoOut, "aside.log", inFolder},     // of a file a killed run set aside
        {intoOut, "out/qxlog.txt", inFolder}, // of the earlier summary
        {kCompile, "out/qxlog.txt", ""},      // no file of the output folder "."
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        fs::create_directory(folder.path / "out");
        folder.Write("out/outFileYlc_living.ylc", "an earlier file");
        fs::create_hard_link(folder.path / "out/outFileYlc_living.ylc", folder.path / "notes.log");
        fs::create_directory(folder.path / "out/.qxCLI-0123456789abcdef");
        folder.Write("out/.qxCLI-0123456789abcdef/0.old", "an earlier file");
        fs::create_hard_link(folder.path / "out/.qxCLI-0123456789abcdef/0.old", folder.path / "aside.log");
        folder.Write("out/outFile.json", "an earlier summary");
        fs::create_hard_link(folder.path / "out/outFile.json", folder.path / "out/qxlog.txt");
        fs::create_directory_symlink("out", folder.path / "linked-folder");
        fs::create_symlink("out/outFile.json", folder.path / "link-to-summary");
        fs::create_symlink("link-to-summary", folder.path / "link-to-link-to-summary");
        const Lines before = Snapshot(folder, ".");
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-l", c.log}));
        if (c.refusal.empty()) {
            EXPECT_EQ(result.status, 0) << result.out;
            EXPECT_EQ(folder.Read(c.log), Records(result.out));
            continue;
        }
        EXPECT_EQ(result.status, 2);
        const bool intoFolder = std::find(c.arguments.begin(), c.arguments.end(), "-o") != c.arguments.end();
        const std::string echo = intoFolder ? "m_json:outFile.json\n" : "";
        EXPECT_EQ(result.out, echo + "m_log:" + c.log + "\n" + c.refusal + c.log + "\n");
        EXPECT_EQ(Snapshot(folder, "."), before);
    }
}

// A link at the log's name could lead anywhere, outside the output folder too: it is
// refused, whether it leads to a file or nowhere yet, and nothing is written, emptied
// or made where it leads.
TEST(QxCliTest, LogThatIsALinkIsRefused)
{
    const struct {
        Arguments arguments; // "-l out/qxlog.txt" follows
        std::string target;
    } cases[] = {
        {Joined(kCompile, {"-o", "out"}), "../victim.txt"},
        {Joined(kCompile, {"-o", "out"}), "../nowhere.txt"},
        {Joined(kListTokens, {"-o", "out"}), "../victim.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.target);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        folder.Write("victim.txt", "not to be written");
        fs::create_directory(folder.path / "out");
        fs::create_symlink(c.target, folder.path / "out/qxlog.txt");
        const Lines before = Snapshot(folder, ".");
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-l", "out/qxlog.txt"}));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "m_json:outFile.json\nm_log:out/qxlog.txt\n日志文件是符号链接，不能写入:out/qxlog.txt\n");
        EXPECT_EQ(Snapshot(folder, "."), before);
    }
}

// The example home grown to the 500 statements a project may have, which log over
// 2,000 records.
void WriteLargeHome(const CliFolder& folder)
{
    std::string user = CliFolder::Example("user.txt");
    std::string living = "2, 3, 4, 5, 8";
    for (int number = 9; number <= 500; ++number) {
        user += std::to_string(number) + "|室温>=" + std::to_string(number % 50) + "|空调=制冷\n";
        living += ", " + std::to_string(number);
    }
    folder.Write("user.txt", user);
    std::string project = Replaced(CliFolder::Example("project.json"), "[2, 3, 4, 5, 8]", "[" + living + "]");
    project = Replaced(project, R"("QX_CONFIG_MAX_LOGICCOUNT": 100)", R"("QX_CONFIG_MAX_LOGICCOUNT": 500)");
    project = Replaced(project, R"("QX_CONFIG_MAX_LOGIC_TRIGGERED": 50)", R"("QX_CONFIG_MAX_LOGIC_TRIGGERED": 500)");
    folder.Write("project.json", project);
}

// A character device takes the log as a file does, and the flushes of a long log too.
TEST(QxCliTest, LogMayBeACharacterDevice)
{
    CliFolder folder;
    WriteLargeHome(folder);
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-l", "/dev/null"}));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Messages(result.out), Joined({"m_log:/dev/null"}, Written(".")));
    EXPECT_EQ(folder.Entries(), WithInputs(Joined(kHomeOutputs, {"outFile.json"})));
}

TEST(QxCliTest, FailedCompileWritesNoOutput)
{
    const std::string zeroId =
        Replaced(CliFolder::Example("project.json"), R"("ylcId": "living")", R"("ylcId": "a\u0000b")");
    const struct {
        const char* name;
        const char* file;
        std::string from;
        std::string to;
        std::string error;
    } cases[] = {
        {"a phrase the script cannot convert", "user.txt", "把灯光调到柔和", "把灯光调到温暖",
         "语句编号:8;模块名:QXESenseCheck;行号:48;位置:-1;日志等级:Error;错误码:104;把灯光调到温暖:"
         "自适应场景灯光没有温暖;术语库报错"},
        // The first group was compiled; it is not written either.
        {"an error in the second group", "user.txt", "6|室温低于16|把空调设为制热同时通知室温过低", "6|湿度<16|空调=2",
         "语句编号:6;模块名:QXECompiler;行号:46;位置:-1;日志等级:Error;错误码:4100;tokenValue:湿度;未声明的标识符"},
        // The JSON reader would end the id at its zero, and "a" would be written.
        {"a group id holding a zero character", "project.json", R"("ylcId": "living")", R"("ylcId": "a\u0000b")",
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;名称:项目文件;零字符偏移:" +
             std::to_string(zeroId.find("\\u0000")) + ";数据内容错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        folder.Write(c.file, Replaced(CliFolder::Example(c.file), c.from, c.to));
        const CliFolder::Result result = folder.Run(kCompile);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out), (Lines{"总用时:N毫秒", "编译失败！"}));
        EXPECT_EQ(folder.Entries(), WithInputs({"qxlog.txt"}));
        const std::string log = folder.Read("qxlog.txt");
        EXPECT_EQ(log, Records(result.out));
        EXPECT_NE(log.find("\n" + c.error + "\n"), std::string::npos);
    }
}

// Under `ulimit -s 256` the deepest statement the parsers take needs more stack than
// the program has left once the script has run: the run fails with the record naming
// the statement and exit status 1, writing nothing, instead of being killed.
TEST(QxCliTest, AStatementTooDeepForTheStackLimitFailsWithItsRecord)
{
    CliFolder folder;
    const std::string deep = "5|" + std::string(990, '(') + "室温>=30" + std::string(990, ')') + "|空调=制冷";
    folder.Write("user.txt", Replaced(CliFolder::Example("user.txt"), "5|室温>=30|空调=制冷", deep));
    const CliFolder::Result result = folder.Run(kCompile, nullptr, 256u * 1024u);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Messages(result.out), (Lines{"总用时:N毫秒", "编译失败！"}));
    EXPECT_EQ(folder.Entries(), WithInputs({"qxlog.txt"}));
    EXPECT_NE(folder.Read("qxlog.txt")
                  .find("\n语句编号:5;模块名:QXECompiler;行号:45;位置:-1;日志等级:Error;错误码:6004;"
                        "tokenValue:(;线程栈剩余空间不足以编译语句\n"),
              std::string::npos);
}

// The least stack, in KiB, on which the program starts at all (`ulimit -s 20`): the
// system's loader takes most of it before the program runs.
constexpr size_t kLeastStackToStartKiB = 20;

// Every input file, the summary and the records of an earlier set are read before a
// compile measures its stack: on any stack the program starts on, every run ends with
// its lines and its exit status, never a signal, and writes nothing on a stack too small
// for a request, which fails where it starts with the stack record. So it does with an
// earlier set and a killed run's record in the output folder, which are read at the
// command-line check, and for a run whose user file is missing.
TEST(QxCliTest, EveryRunOnAStackItStartsOnEndsWithItsLines)
{
    const std::string stackRecord =
        "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:137;线程栈剩余空间不足以编译语句";
    const Lines compileFailed{"m_json:outFile.json", "总用时:N毫秒", "编译失败！"};
    const struct {
        const char* name;
        Arguments arguments;
        bool earlierSet;
        int status;
        Lines said;
        std::string record; // the one record of the run, when it makes one
    } cases[] = {
        {"versions", {"-v"}, false, 0, Messages(kVersions), ""},
        {"a compile", Joined(kCompile, {"-o", "out"}), false, 1, compileFailed, stackRecord},
        {"a compile over an earlier set", Joined(kCompile, {"-o", "out"}), true, 1, compileFailed, stackRecord},
        {"a missing user file",
         {"-i", "missing.txt", "system.json", "project.json", "-o", "out"},
         true,
         1,
         {"m_json:outFile.json", "userdata文件为空或路径错误", "输入文件不存在:missing.txt"},
         ""},
        {"a token list",
         Joined(kListTokens, {"-o", "out"}),
         true,
         1,
         {"m_json:outFile.json", "拆分语句失败！"},
         stackRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        fs::create_directory(folder.path / "out");
        if (c.earlierSet) {
            ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
            fs::create_directory(folder.path / "out/.qxCLI-00000000000000e1");
            folder.Write("out/.qxCLI-00000000000000e1/names", "outFileYlc_killed.ylc\n");
        }
        const Lines before = Snapshot(folder, "out");
        const size_t stacksKiB[] = {kLeastStackToStartKiB, 24, 32, 48, 64, 72, 76, 96, 128, 192};
        for (const size_t kib : stacksKiB) {
            SCOPED_TRACE(std::to_string(kib) + " KiB");
            const CliFolder::Result result = folder.Run(c.arguments, nullptr, kib * 1024);
            EXPECT_EQ(result.status, c.status) << result.out;
            EXPECT_EQ(Messages(result.out), c.said);
            EXPECT_EQ(Records(result.out), c.record.empty() ? "" : c.record + "\n");
            EXPECT_EQ(Snapshot(folder, "out"), before);
        }
    }
}

// A group's id becomes part of a file name. One that names no file of its own in any
// folder (it would leave the folder, or name another group's file) is the compile's to
// refuse, with its record, and the run fails; one whose file name is longer than this
// output folder takes is refused before anything is written.
TEST(QxCliTest, GroupIdsThatCannotNameAFileAreRefused)
{
    const std::string refused = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;ylcId:";
    const struct {
        std::string id; // in place of "living", as JSON text
        std::string record;
        Lines said;
    } cases[] = {
        {"", refused + R"("";原因:为空;输出组编号不能用作文件名)", {"总用时:N毫秒", "编译失败！"}},
        {"../living",
         refused + R"("../living";原因:含有路径分隔符;输出组编号不能用作文件名)",
         {"总用时:N毫秒", "编译失败！"}},
        {R"(living\u202etxt.gpj)",
         refused + R"("living\xE2\x80\xAEtxt.gpj";原因:含有无法显示的字符;输出组编号不能用作文件名)",
         {"总用时:N毫秒", "编译失败！"}},
        // Its files would look like those of "living".
        {R"(liv\u00ading)",
         refused + R"("liv\xC2\xADing";原因:含有无法显示的字符;输出组编号不能用作文件名)",
         {"总用时:N毫秒", "编译失败！"}},
        {"bedroom", refused + R"("bedroom";原因:重复;输出组编号不能用作文件名)", {"总用时:N毫秒", "编译失败！"}},
        // "outFileMoni_<id>.json" must fit the folder's 255 bytes.
        {std::string(239, 'a'),
         "",
         {"总用时:N毫秒", "编译成功！", kHeader,
          "输出组编号\"" + std::string(239, 'a') + "\"过长，文件名长于255字节，未写出任何文件", kFooter}},
        {std::string(300, 'a'),
         "",
         {"总用时:N毫秒", "编译成功！", kHeader,
          "输出组编号\"" + std::string(300, 'a') + "\"过长，文件名长于255字节，未写出任何文件", kFooter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.id));
        CliFolder folder;
        std::filesystem::create_directory(folder.path / "out");
        folder.Write("project.json", ProjectWithGroupId(c.id));
        const CliFolder::Result result = folder.Run(kCompile);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out), c.said);
        if (!c.record.empty()) {
            EXPECT_EQ(ErrorRecords(result.out), c.record + "\n");
            EXPECT_EQ(ErrorRecords(folder.Read("qxlog.txt")), c.record + "\n");
        }
        EXPECT_EQ(folder.Entries(), WithInputs({"out", "qxlog.txt"}));
    }
}

// A group id of some MiB names no file: it is refused before any name, path or summary
// is made of it, so that the run costs what its compile costs (about seven times the
// id), and the refusal quotes as much of it as a record quotes of a text, cut before a
// character and before its closing quote. Under the sanitizers the memory is theirs to
// spend.
TEST(QxCliTest, AVeryLongGroupIdIsRefusedCutAtTheCostOfItsCompile)
{
    CliFolder exampleFolder;
    const CliFolder::Result example = exampleFolder.Run(kCompile);
    ASSERT_EQ(example.status, 0);
    const std::string big(4 << 20, 'a');
    const std::string controls = R"(\u001b[2J\u0007\r\u202e)";
    const std::string shown = R"(\x1B[2J\x07\x0D\xE2\x80\xAE)"; // 27 bytes of the record
    const std::string said = "，未写出任何文件";
    const Lines failed{"总用时:N毫秒", "编译失败！"};
    const auto written = [](const std::string& refusal) {
        return Lines{"总用时:N毫秒", "编译成功！", kHeader, refusal, kFooter};
    };
    const struct {
        const char* name;
        std::string id; // in place of "living", as JSON text
        std::string record;
        Lines said;
    } cases[] = {
        {"unsafe", controls + big,
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;ylcId:\"" + shown +
             std::string(4086 - shown.size(), 'a') + "…(cut)\";原因:含有无法显示的字符;输出组编号不能用作文件名\n",
         failed},
        {"too long", big, "",
         written("输出组编号\"" + std::string(4086, 'a') + "…(cut)\"过长，文件名长于255字节" + said)},
        {"cut before a character", std::string(4085, 'a') + "室" + big, "",
         written("输出组编号\"" + std::string(4085, 'a') + "…(cut)\"过长，文件名长于255字节" + said)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        folder.Write("project.json", ProjectWithGroupId(c.id));
        // Above the default ceiling on a text: a host that takes such texts raises it.
        const CliFolder::Result result = folder.Run(Joined(kCompile, {"-m", std::to_string(8 << 20)}));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out), c.said);
        EXPECT_EQ(ErrorRecords(result.out), c.record);
        EXPECT_EQ(folder.Entries(), WithInputs({"qxlog.txt"}));
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(result.peakKilobytes - example.peakKilobytes, 10 * static_cast<long>(big.size() / 1024));
#endif
    }
}

// The longest id that fits: in the "Debug" model the MONI file's name is the longest,
// the "Release" model writes YLC files only.
TEST(QxCliTest, LongestGroupIdsThatFitAreWritten)
{
    const struct {
        std::string model;
        size_t idBytes;
        Lines files; // as written for the id "<id>", the longest last
    } cases[] = {
        {"Debug", 238, {"outFileYlc_<id>.ylc", "outFileTxt_<id>.txt", "outFileMoni_<id>.json"}},
        {"Release", 240, {"outFileYlc_<id>.ylc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        CliFolder folder;
        const std::string id(c.idBytes, 'a');
        folder.Write("project.json", Replaced(ProjectWithGroupId(id), "\"Debug\"", "\"" + c.model + "\""));
        const CliFolder::Result result = folder.Run(kCompile);
        ASSERT_EQ(result.status, 0) << testing::PrintToString(Messages(result.out));
        for (const std::string& file : c.files)
            EXPECT_FALSE(folder.Read(Replaced(file, "<id>", id)).empty()) << file;
        EXPECT_EQ(Replaced(c.files.back(), "<id>", id).size(), 255u);
    }
}

// An output must not empty an input, nor find its path too long halfway through the
// outputs: both are seen before the first file is written.
TEST(QxCliTest, OutputsThatCannotAllBeWrittenAreRefusedBeforeTheFirst)
{
    // 4071 bytes: the summary and most files fit the 4095 bytes of a path, the MONI
    // file of "bedroom" does not.
    std::string longFolder;
    for (int step = 0; step < 2033; ++step)
        longFolder += "./";
    longFolder += "other";
    const std::string said = "，未写出任何文件:";
    const struct {
        const char* name;
        Arguments arguments;
        Lines out;
    } cases[] = {
        {"the summary is the user file",
         {"-i", "outFile.json", "system.json", "project.json"},
         {"总用时:N毫秒", "编译成功！", kHeader, "输出文件就是输入文件" + said + "./outFile.json", kFooter}},
        {"a file of a group links to the project file",
         Joined(kCompile, {"-o", "out"}),
         {"m_json:outFile.json", "总用时:N毫秒", "编译成功！", kHeader,
          "输出文件就是输入文件" + said + "out/outFileYlc_living.ylc", kFooter}},
        {"the token list is the split file",
         {"-t", "user.txt", "system.json", "project.json", "getTokenListData.json"},
         {"拆分语句成功！", kHeader, "输出文件就是输入文件" + said + "./getTokenListData.json", kFooter}},
        {"a path too long",
         Joined(kCompile, {"-o", longFolder}),
         {"m_json:outFile.json", "总用时:N毫秒", "编译成功！", kHeader,
          "输出文件路径长于4095字节" + said + longFolder + "/outFileMoni_bedroom.json", kFooter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "other");
        fs::create_directory(folder.path / "out");
        fs::create_symlink("../project.json", folder.path / "out/outFileYlc_living.ylc");
        folder.Write("outFile.json", CliFolder::Example("user.txt"));
        folder.Write("getTokenListData.json", kSplitStatement);
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out), c.out);
        Lines entries{"getTokenListData.json", "other", "out", "out/outFileYlc_living.ylc", "outFile.json"};
        if (c.arguments.front() == "-i") // the compile road has opened its log
            entries.push_back("qxlog.txt");
        EXPECT_EQ(folder.Entries(), WithInputs(entries));
        EXPECT_EQ(folder.Read("outFile.json"), CliFolder::Example("user.txt"));
        EXPECT_EQ(folder.Read("project.json"), CliFolder::Example("project.json"));
        EXPECT_EQ(folder.Read("getTokenListData.json"), kSplitStatement);
    }
}

// What a run says of a summary that no compile wrote, once its own set is in place.
const std::string kNoSummary = "汇总文件不是编译写出的汇总，未按它删除上次编译的文件:";

// An earlier run's outputs in "out", in the ways a run may find them: read-only, a
// link planted to send a write outside, a name that a file outside shares.
void PlantEarlierRun(const CliFolder& folder)
{
    fs::create_directory(folder.path / "out");
    folder.Write("victim.txt", "not to be written");
    folder.Write("kept.ylc", "an earlier file");
    folder.Write("out/outFile.json", "an earlier summary");
    fs::permissions(folder.path / "out/outFile.json", fs::perms::owner_read | fs::perms::group_read);
    folder.Write("out/outFileYlc_living.ylc", "an earlier file");
    fs::create_symlink("../victim.txt", folder.path / "out/outFileTxt_living.txt");
    fs::create_hard_link(folder.path / "kept.ylc", folder.path / "out/outFileYlc_bedroom.ylc");
}

// The files are written under other names and renamed into place once all are
// written. Whatever keeps one of them from its place, however late in the set,
// leaves the folder as it was: the files renamed before it go again, and what they
// replaced comes back.
TEST(QxCliTest, AnOutputSetIsWrittenWholeOrNotAtAll)
{
    const std::string none = "，不能替换，未写出任何文件:out/";
    const struct {
        const char* name;
        Arguments arguments;
        std::string obstacle; // its name in "out"
        fs::file_type kind;
        std::string refusal;
    } cases[] = {
        // Five files are in place by then.
        {"a folder at the last file's name", kCompile, "outFileMoni_bedroom.json", fs::file_type::directory,
         "输出文件是目录" + none + "outFileMoni_bedroom.json"},
        // Set aside first, before any file it lists is touched.
        {"a folder at the summary's name", kCompile, "outFile.json", fs::file_type::directory,
         "输出文件是目录" + none + "outFile.json"},
        {"a fifo", kCompile, "outFileTxt_bedroom.txt", fs::file_type::fifo,
         "输出文件是命名管道" + none + "outFileTxt_bedroom.txt"},
        {"a socket", kCompile, "outFileYlc_living.ylc", fs::file_type::socket,
         "输出文件是套接字" + none + "outFileYlc_living.ylc"},
        {"a folder at the token list's name", kListTokens, "getTokenListData.json", fs::file_type::directory,
         "输出文件是目录" + none + "getTokenListData.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        PlantEarlierRun(folder);
        const fs::path obstacle = folder.path / "out" / c.obstacle;
        fs::remove(obstacle);
        if (c.kind == fs::file_type::directory) {
            fs::create_directory(obstacle);
            folder.Write("out/" + c.obstacle + "/inside", "kept");
        } else if (c.kind == fs::file_type::fifo) {
            folder.Fifo("out/" + c.obstacle);
        } else if (c.kind == fs::file_type::socket) {
            folder.Socket("out/" + c.obstacle);
        }
        const Lines before = Snapshot(folder, "out");
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-o", "out"}));
        EXPECT_EQ(result.status, 1);
        const Lines success = c.arguments == kCompile ? Lines{"总用时:N毫秒", "编译成功！"} : Lines{"拆分语句成功！"};
        EXPECT_EQ(Messages(result.out),
                  Joined(Joined({"m_json:outFile.json"}, success), {kHeader, c.refusal, kFooter}));
        EXPECT_EQ(Snapshot(folder, "out"), before);
        EXPECT_EQ(folder.Read("victim.txt"), "not to be written");
        EXPECT_EQ(folder.Read("kept.ylc"), "an earlier file");
    }
}

// An output folder that cannot take the files is a wrong command line: it is refused
// before any file is read.
TEST(QxCliTest, AnOutputFolderThatCannotTakeFilesIsRefusedBeforeTheCompile)
{
    const struct {
        Arguments arguments; // "-o" and the folder follow
        std::string folder;
        std::string refusal;
    } cases[] = {
        {kCompile, "none", "输出目录不存在:none"},
        {kCompile, "user.txt/out", "输出目录不存在:user.txt/out"},
        {kCompile, "user.txt", "输出目录是普通文件，不是目录:user.txt"},
        {kCompile, "fifo", "输出目录是命名管道，不是目录:fifo"},
        {kCompile, "locked", "输出目录不能写入:locked"},
        {kListTokens, "none", "输出目录不存在:none"},
        {kListTokens, "locked", "输出目录不能写入:locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.folder);
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        folder.Fifo("fifo");
        fs::create_directory(folder.path / "locked");
        fs::permissions(folder.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-o", c.folder}));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "m_json:outFile.json\n" + c.refusal + "\n");
        EXPECT_EQ(folder.Entries(), WithInputs({"fifo", "locked", "split.json"}));
    }
}

// A folder that stops taking files during the run is said so once the files are to be
// written, in the plain line: no call of the system is named, as none is refused that
// a folder taking files would take. Here it is gone by then, or made read-only, which
// refuses the hidden folder's making.
TEST(QxCliTest, AnOutputFolderThatStopsTakingFilesDuringTheRunTakesNoFiles)
{
    const struct {
        const char* name;
        void (*stop)(const fs::path& out);
        Lines entries; // beside the inputs
    } cases[] = {
        {"gone", [](const fs::path& out) { fs::remove_all(out); }, {"qxlog.txt"}},
        {"read-only",
         [](const fs::path& out) { fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec); },
         {"out", "qxlog.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        const auto stopTaking = [&](const std::string& out, pid_t) {
            if (out.find("\n语句编号:") != std::string::npos)
                c.stop(folder.path / "out");
        };
        const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}), stopTaking);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out),
                  (Lines{"m_json:outFile.json", "总用时:N毫秒", "编译成功！", kHeader,
                         "输出目录不能写入，未写出任何文件:out", kFooter}));
        EXPECT_EQ(folder.Entries(), WithInputs(c.entries));
    }
}

// A system that refuses renameat2, as older container runtimes' profiles and systemd's
// SystemCallFilter= do, still takes the files: the hidden folder gets its name after a
// look. Where the plain rename is refused too, nothing is written, and the run names
// the call and its error.
TEST(QxCliTest, ARefusedRenameat2StillTakesTheFiles)
{
    for (const int error : {EPERM, ENOSYS, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(error);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        const CliFolder::Result result =
            folder.RunRefusing({{SYS_renameat2, error}}, Joined(kCompile, {"-o", "out"}));
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(Messages(result.out), Joined({"m_json:outFile.json"}, Written("out")));
        EXPECT_EQ(folder.Entries(),
                  WithInputs(Joined(InFolder("out", Joined(kHomeOutputs, {"outFile.json"})), {"qxlog.txt"})));
    }
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    const CliFolder::Result result =
        folder.RunRefusing({{SYS_renameat2, EPERM}, {SYS_renameat, EPERM}}, Joined(kCompile, {"-o", "out"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Messages(result.out),
              (Lines{"m_json:outFile.json", "总用时:N毫秒", "编译成功！", kHeader,
                     "输出目录不能写入，系统调用renameat失败(Operation not permitted)，未写出任何文件:out", kFooter}));
    EXPECT_EQ(folder.Entries(), WithInputs({"out", "qxlog.txt"}));
}

// Two runs into one output folder put their sets there one after the other: a run
// that finds the folder locked by another says so and waits, with no file of its own
// in the folder meanwhile, and then puts its whole set in place.
TEST(QxCliTest, ARunWaitsForTheOutputFolderThatAnotherRunHolds)
{
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    int held = open((folder.path / "out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::string waiting = "另一次运行正在写入输出目录，等它写完:out";
    Lines entriesWhileWaiting;
    const auto releaseOnceWaiting = [&](const std::string& out, pid_t) {
        if (held < 0 || out.find(waiting + "\n") == std::string::npos)
            return;
        entriesWhileWaiting = folder.Entries();
        close(held);
        held = -1;
    };
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}), releaseOnceWaiting);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(entriesWhileWaiting, WithInputs({"out", "qxlog.txt"}));
    Lines said = Joined({"m_json:outFile.json"}, Written("out"));
    said.insert(said.begin() + 4, waiting);
    EXPECT_EQ(Messages(result.out), said);
    EXPECT_EQ(folder.Read("out/outFile.json"), SummaryIn("out"));
    if (held >= 0)
        close(held);
}

// A run that waited for the output folder puts its files there only if the folder's
// path still names the folder it locked: one renamed, or replaced by a link, while it
// waited takes no files, and the run says so. A link to the folder where it now is
// names it still.
TEST(QxCliTest, AnOutputFolderMovedWhileTheRunWaitsTakesNoFiles)
{
    const struct {
        const char* name;
        void (*move)(const fs::path& folder); // "out" goes to "moved"
        Lines entries;                        // beside the inputs and the log; none when the run succeeds
    } cases[] = {
        {"renamed", [](const fs::path& folder) { fs::rename(folder / "out", folder / "moved"); }, {"moved"}},
        {"renamed, and another folder made at its name",
         [](const fs::path& folder) {
             fs::rename(folder / "out", folder / "moved");
             fs::create_directory(folder / "out");
         },
         {"moved", "out"}},
        {"replaced by a link to another folder",
         [](const fs::path& folder) {
             fs::rename(folder / "out", folder / "moved");
             fs::create_directory(folder / "other");
             fs::create_directory_symlink("other", folder / "out");
         },
         {"moved", "other", "out"}},
        {"replaced by a link to where it now is",
         [](const fs::path& folder) {
             fs::rename(folder / "out", folder / "moved");
             fs::create_directory_symlink("moved", folder / "out");
         },
         {}},
    };
    const std::string waiting = "另一次运行正在写入输出目录，等它写完:out";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        int held = open((folder.path / "out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        const auto moveOnceWaiting = [&](const std::string& out, pid_t) {
            if (held < 0 || out.find(waiting + "\n") == std::string::npos)
                return;
            c.move(folder.path);
            close(held);
            held = -1;
        };
        const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}), moveOnceWaiting);
        if (held >= 0)
            close(held);
        Lines said = Joined({"m_json:outFile.json"}, Written("out"));
        said.insert(said.begin() + 4, waiting);
        if (c.entries.empty()) {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(Messages(result.out), said);
            EXPECT_EQ(folder.Read("out/outFile.json"), SummaryIn("out"));
            continue;
        }
        EXPECT_EQ(result.status, 1);
        said.erase(said.begin() + 5, said.end() - 1);
        said.insert(said.end() - 1, "输出目录已被移动或替换，未写出任何文件:out");
        EXPECT_EQ(Messages(result.out), said);
        EXPECT_EQ(folder.Entries(), WithInputs(Joined(c.entries, {"qxlog.txt"})));
    }
}

// Two runs with one log keep it one after the other: a run that finds its log held by
// another says so and waits, before it empties the log, and then keeps every record of
// its own there. A character device is shared, and never waited for.
TEST(QxCliTest, ARunWaitsForTheLogThatAnotherRunHolds)
{
    const std::string earlier = "a line of an earlier run\n";
    const struct {
        std::string log;
        bool waits;
    } cases[] = {
        {"./qxlog.txt", true},
        {"/dev/null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        CliFolder folder;
        folder.Write("qxlog.txt", earlier);
        const std::string held = c.log == "/dev/null" ? c.log : (folder.path / c.log).string();
        int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        const std::string waiting = "另一次运行正在写入日志文件，等它写完:" + c.log;
        std::string logWhileWaiting;
        const auto releaseOnceWaiting = [&](const std::string& out, pid_t) {
            if (holder < 0 || out.find(waiting + "\n") == std::string::npos)
                return;
            logWhileWaiting = folder.Read("qxlog.txt");
            close(holder);
            holder = -1;
        };
        const Arguments arguments = c.waits ? kCompile : Joined(kCompile, {"-l", c.log});
        const CliFolder::Result result = folder.Run(arguments, releaseOnceWaiting);
        if (holder >= 0)
            close(holder);
        EXPECT_EQ(result.status, 0);
        if (c.waits) {
            EXPECT_EQ(logWhileWaiting, earlier);
            EXPECT_EQ(Messages(result.out), Joined({waiting}, Written(".")));
            EXPECT_EQ(folder.Read("qxlog.txt"), Records(result.out));
        } else {
            EXPECT_EQ(Messages(result.out), Joined({"m_log:" + c.log}, Written(".")));
        }
    }
}

// No output is written through a link, into an earlier file or into a name another
// file shares: each takes its name afresh, and what stood there is gone from it
// alone (a link's target, a folder a link leads to, the other name of a file are
// left as they were, and a dangling link makes no file where it leads).
TEST(QxCliTest, OutputsTakeTheirNamesWithoutWritingThroughWhatStoodThere)
{
    CliFolder folder;
    PlantEarlierRun(folder);
    fs::create_directory(folder.path / "elsewhere");
    fs::create_symlink("../nowhere.json", folder.path / "out/outFileMoni_living.json");
    fs::create_symlink("../elsewhere", folder.path / "out/outFileMoni_bedroom.json");
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
    ASSERT_EQ(result.status, 0) << result.out;
    Lines said = Joined({"m_json:outFile.json"}, Written("out"));
    said.insert(said.begin() + 4, kNoSummary + "out/outFile.json");
    EXPECT_EQ(Messages(result.out), said);
    EXPECT_EQ(folder.Entries(),
              WithInputs(Joined(InFolder("out", Joined(kHomeOutputs, {"outFile.json"})),
                                {"elsewhere", "kept.ylc", "qxlog.txt", "victim.txt"})));
    for (const std::string& name : Joined(kHomeOutputs, {"outFile.json"}))
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path / "out" / name))) << name;
    EXPECT_EQ(folder.Read("out/outFile.json"), SummaryIn("out"));
    EXPECT_EQ(folder.Read("out/outFileTxt_living.txt"), Golden("home_living.txt"));
    EXPECT_EQ(folder.Read("out/outFileMoni_bedroom.json"), Golden("home_moni.json") + '\0');
    EXPECT_EQ(folder.Read("victim.txt"), "not to be written");
    EXPECT_EQ(folder.Read("kept.ylc"), "an earlier file");

    // The token list's one file alike.
    fs::create_symlink("../victim.txt", folder.path / "out/getTokenListData.json");
    folder.Write("split.json", kSplitStatement);
    const CliFolder::Result listed = folder.Run(Joined(kListTokens, {"-o", "out"}));
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path / "out/getTokenListData.json")));
    EXPECT_EQ(folder.Read("out/getTokenListData.json"), kStatementTokens);
    EXPECT_EQ(folder.Read("victim.txt"), "not to be written");
}

// The names in the output folder "out", the hidden folders left out.
Lines NamesInOut(const CliFolder& folder)
{
    Lines names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path / "out"))
        if (entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Lines Sorted(Lines lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The output folder holds the last set only: a compile takes away the files of the
// earlier set that it does not write (a "Debug" set's TXT and MONI files, a renamed
// group's files), however the folder is written, and nothing else: no file the
// summary does not name, and no token list's, which replaces no compile's set.
TEST(QxCliTest, AnOutputFolderHoldsTheLastSetOnly)
{
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    const Lines users{"notes.txt", "outFileYlc_mine.ylc"};
    for (const std::string& name : users)
        folder.Write("out/" + name, "the user's");
    folder.Write("split.json", kSplitStatement);
    ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
    ASSERT_EQ(folder.Run(Joined(kListTokens, {"-o", "out"})).status, 0);
    EXPECT_EQ(NamesInOut(folder),
              Sorted(Joined(Joined(kHomeOutputs, users), {"getTokenListData.json", "outFile.json"})));

    const std::string release = Replaced(CliFolder::Example("project.json"), "\"Debug\"", "\"Release\"");
    folder.Write("project.json", Replaced(release, R"("ylcId": "living")", R"("ylcId": "livingroom")"));
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "./out/"}));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(
        NamesInOut(folder),
        Sorted(Joined(
            users, {"getTokenListData.json", "outFile.json", "outFileYlc_bedroom.ylc", "outFileYlc_livingroom.ylc"})));
    for (const std::string& name : users)
        EXPECT_EQ(folder.Read("out/" + name), "the user's");
    EXPECT_EQ(folder.Read("out/getTokenListData.json"), kStatementTokens);
}

// A run that fails, however late, leaves the earlier set whole: the files it took away
// come back with the rest. Here a "Release" set takes the "Debug" set's TXT and MONI
// files away, and then its last file is refused, or one of those files cannot be taken
// away (another user's, in a folder with the sticky bit that the run does not own
// either), which is named as such.
TEST(QxCliTest, AFailedRunBringsBackTheFilesItTookAway)
{
    const struct {
        const char* name;
        void (*obstruct)(const CliFolder& folder);
        std::string refusal;
    } cases[] = {
        {"the last file refused",
         [](const CliFolder& folder) {
             fs::remove(folder.path / "out/outFileYlc_bedroom.ylc");
             fs::create_directory(folder.path / "out/outFileYlc_bedroom.ylc");
         },
         "输出文件是目录，不能替换，未写出任何文件:out/outFileYlc_bedroom.ylc"},
        {"an earlier file that cannot be taken away",
         [](const CliFolder& folder) {
             constexpr uid_t kNobody = 65534;
             ASSERT_EQ(chown((folder.path / "out/outFileTxt_living.txt").c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(chown((folder.path / "out").c_str(), kNobody, kNobody), 0);
             fs::permissions(folder.path / "out", fs::perms::all | fs::perms::sticky_bit);
         },
         "上次编译的文件删除失败，未写出任何文件:out/outFileTxt_living.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
        c.obstruct(folder);
        const Lines before = Snapshot(folder, "out");
        folder.Write("project.json", Replaced(CliFolder::Example("project.json"), "\"Debug\"", "\"Release\""));
        const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(Messages(result.out),
                  (Lines{"m_json:outFile.json", "总用时:N毫秒", "编译成功！", kHeader, c.refusal, kFooter}));
        EXPECT_EQ(Snapshot(folder, "out"), before);
    }
}

// A summary's entry as a compile writes it.
std::string ListedEntry(const std::string& id, const std::string& content)
{
    return R"({"ylcId":")" + id + R"(","logicNoList":[1],"content":")" + content + "\"}";
}

std::string Listing(const std::string& ylc, const std::string& txt = "", const std::string& moni = "")
{
    return R"({"QX_FILE_TYPE_YLC":[)" + ylc + R"(],"QX_FILE_TYPE_TXT":[)" + txt + R"(],"QX_FILE_TYPE_MONI":[)" + moni +
        "]}";
}

// The summary in the output folder is outside input: only a summary in the shape a
// compile writes it, each entry's path ending in its group's file name, takes anything
// away, and then only that group's file in this folder, where the summary lies,
// whatever folder the path names (the earlier run may have run anywhere). A summary not
// taken is said so, in one line, once the set is in place.
TEST(QxCliTest, OnlyASummaryOfTheFolderTakesItsFilesAway)
{
    const std::string victim = "out/outFileYlc_victim.ylc";
    const std::string good = ListedEntry("victim", victim);
    const std::string noSummary = "汇总文件不是编译写出的汇总";
    const struct {
        const char* name;
        std::string summary; // in the place of the summary, or, linked, where a link there leads; "<here>"
                             // stands for the folder the run is in
        bool linked;
        std::string notTaken; // why the summary is not taken; empty when it is
    } cases[] = {
        {"a summary of the folder", Listing(good), false, ""},
        {"the folder written another way", Listing(ListedEntry("victim", "./out/../out//outFileYlc_victim.ylc")), false,
         ""},
        {"the folder's absolute path", Listing(ListedEntry("victim", "<here>/out/outFileYlc_victim.ylc")), false, ""},
        {"the folder as another working folder named it",
         Listing(ListedEntry("victim", "../a/out/outFileYlc_victim.ylc")), false, ""},
        {"an absolute path from another working folder", Listing(ListedEntry("victim", "/a/out/outFileYlc_victim.ylc")),
         false, ""},
        {"escapes, read as JSON reads them", Listing(ListedEntry(R"(vi\u0063tim)", R"(out\/outFileYlc_victim.ylc)")),
         false, ""},
        {"a path out of the folder", Listing(ListedEntry("victim", "out/../victim.txt")), false, noSummary},
        {"an id that leaves the folder", Listing(ListedEntry("../../victim", "out/outFileYlc_../../victim.ylc")), false,
         noSummary},
        {"a file of no group", Listing(ListedEntry("victim", "out/notes.txt")), false, noSummary},
        {"a bare name", Listing(ListedEntry("victim", "outFileYlc_victim.ylc")), false, noSummary},
        {"the id of another file", Listing(ListedEntry("other", victim)), false, noSummary},
        {"a file listed as another kind", Listing("", good), false, noSummary},
        {"an entry of another shape", Listing(good + R"(,{"ylcId":"x","content":"out/outFileYlc_x.ylc"})"), false,
         noSummary},
        {"a number no compile writes",
         Listing(R"({"ylcId":"victim","logicNoList":[1.5],"content":"out/outFileYlc_victim.ylc"})"), false, noSummary},
        {"white space", Listing(good).insert(1, " "), false, noSummary},
        {"a list more", Listing(good).insert(1, R"("QX_FILE_TYPE_X":[],)"), false, noSummary},
        {"lists in another order",
         R"({"QX_FILE_TYPE_TXT":[],"QX_FILE_TYPE_YLC":[)" + good + R"(],"QX_FILE_TYPE_MONI":[]})", false, noSummary},
        {"an id ended by a zero character", Listing(ListedEntry(R"(victim\u0000x)", victim)), false, noSummary},
        {"no JSON", victim, false, noSummary},
        {"a link to a summary of the folder", Listing(good), true, "汇总文件是符号链接"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        fs::create_directory(folder.path / "other");
        for (const std::string name :
             {"out/outFileYlc_victim.ylc", "out/notes.txt", "other/outFileYlc_victim.ylc", "victim.txt"})
            folder.Write(name, "a victim");
        const size_t here = c.summary.find("<here>");
        const std::string summary =
            here == std::string::npos ? c.summary : std::string(c.summary).replace(here, 6, folder.path.string());
        folder.Write(c.linked ? "elsewhere.json" : "out/outFile.json", summary);
        if (c.linked)
            fs::create_symlink("../elsewhere.json", folder.path / "out/outFile.json");
        const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(fs::exists(folder.path / victim), !c.notTaken.empty());
        for (const std::string name : {"out/notes.txt", "other/outFileYlc_victim.ylc", "victim.txt"})
            EXPECT_EQ(folder.Read(name), "a victim") << name;
        EXPECT_EQ(folder.Read("out/outFile.json"), SummaryIn("out"));
        Lines said = Joined({"m_json:outFile.json"}, Written("out"));
        if (!c.notTaken.empty())
            said.insert(said.begin() + 4, c.notTaken + "，未按它删除上次编译的文件:out/outFile.json");
        EXPECT_EQ(Messages(result.out), said);
    }
}

// The example compiled in one folder into "out", then, with its group "living" renamed,
// from another working folder into that "out", named from there or by its absolute
// path: the summary lies in the folder, and the earlier group's files go.
TEST(QxCliTest, TheEarlierSetGoesWhateverFolderTheRunsAreIn)
{
    for (const bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "an absolute path" : "a relative path");
        CliFolder first;
        fs::create_directory(first.path / "out");
        ASSERT_EQ(first.Run(Joined(kCompile, {"-o", "out"})).status, 0);
        CliFolder second;
        second.Write("project.json", ProjectWithGroupId("lounge"));
        const std::string out =
            absolute ? (first.path / "out").string() : "../" + first.path.filename().string() + "/out";
        const CliFolder::Result result = second.Run(Joined(kCompile, {"-o", out}));
        ASSERT_EQ(result.status, 0) << result.out;
        Lines said = Joined({"m_json:outFile.json"}, Written(out));
        for (std::string& line : said)
            if (line.find("_living.") != std::string::npos)
                line = Replaced(line, "_living.", "_lounge.");
        EXPECT_EQ(Messages(result.out), said);
        EXPECT_EQ(
            NamesInOut(first),
            (Lines{"outFile.json", "outFileMoni_bedroom.json", "outFileMoni_lounge.json", "outFileTxt_bedroom.txt",
                   "outFileTxt_lounge.txt", "outFileYlc_bedroom.ylc", "outFileYlc_lounge.ylc"}));
    }
}

// A hidden folder as a killed run leaves it, its name shaped as a run makes one.
const std::string kLeftFolder = "out/.qxCLI-0123456789abcdef";

// An input that is one of the files of the earlier compile in the output folder, which
// the compile would replace or take away, is a wrong command line: it is refused
// before any file is read or written. So is one in the hidden folder of a killed run,
// which the compile removes. When such a file appears while the run waits for the
// folder, the run writes nothing.
TEST(QxCliTest, ARunNeverTakesAwayItsOwnInput)
{
    const std::string release = Replaced(CliFolder::Example("project.json"), "\"Debug\"", "\"Release\"");
    const std::string earlierFile = "输入文件就是输出目录中上次编译的文件";
    const struct {
        const char* name;
        void (*plant)(const CliFolder& folder); // after a compile into "out"
        std::string user;                       // the user file's path
        std::string refusal;
    } cases[] = {
        {"a file the summary lists",
         [](const CliFolder& folder) { folder.Write("out/outFileTxt_living.txt", CliFolder::Example("user.txt")); },
         "out/outFileTxt_living.txt", earlierFile + ":out/outFileTxt_living.txt"},
        {"another name of one",
         [](const CliFolder& folder) {
             fs::remove(folder.path / "out/outFileTxt_living.txt");
             fs::create_hard_link(folder.path / "user.txt", folder.path / "out/outFileTxt_living.txt");
         },
         "user.txt", earlierFile + ":out/outFileTxt_living.txt"},
        {"a file of a killed run",
         [](const CliFolder& folder) {
             fs::create_directory(folder.path / kLeftFolder);
             folder.Write(kLeftFolder + "/0.old", CliFolder::Example("user.txt"));
         },
         kLeftFolder + "/0.old", earlierFile + ":" + kLeftFolder + "/0.old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.path / "out");
        ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
        c.plant(folder);
        folder.Write("project.json", release);
        const Lines before = Snapshot(folder, ".");
        const CliFolder::Result result = folder.Run({"-i", c.user, "system.json", "project.json", "-o", "out"});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "m_json:outFile.json\n" + c.refusal + "\n");
        EXPECT_EQ(Snapshot(folder, "."), before);
    }

    // The summary in place names the input only once the run holds the folder.
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    int held = open((folder.path / "out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const auto listInputOnceWaiting = [&](const std::string& out, pid_t) {
        if (held < 0 || out.find("等它写完:out\n") == std::string::npos)
            return;
        fs::create_hard_link(folder.path / "user.txt", folder.path / "out/outFileTxt_old.txt");
        folder.Write("out/outFile.json", Listing("", ListedEntry("old", "out/outFileTxt_old.txt")));
        close(held);
        held = -1;
    };
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}), listInputOnceWaiting);
    if (held >= 0)
        close(held);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("\n" + earlierFile + "，未写出任何文件:out/outFileTxt_old.txt\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(NamesInOut(folder), (Lines{"outFile.json", "outFileTxt_old.txt"}));
    EXPECT_EQ(folder.Read("user.txt"), CliFolder::Example("user.txt"));
}

// The hidden folders of "out" and what each holds, links not followed.
Lines HiddenInOut(const CliFolder& folder)
{
    Lines hidden;
    for (const std::string& line : Snapshot(folder, "out"))
        if (line.rfind("out/.", 0) == 0)
            hidden.push_back(line);
    return hidden;
}

// The paths of the hidden folders of "out" and of what each holds; no file is read.
Lines HiddenPathsInOut(const CliFolder& folder)
{
    Lines paths;
    for (const std::string& entry : folder.Entries())
        if (entry.rfind("out/.", 0) == 0)
            paths.push_back(entry);
    return paths;
}

// Once its set is in place, a compile removes the hidden folders of runs that have
// ended, whose records it took over; never the folder of a run still alive (whose lock
// is held), nor anything a run does not make there (a folder, a file of another name,
// a folder of another name, a link), which stays with its folder. A run that fails,
// and a token list, which takes nothing away, remove none.
TEST(QxCliTest, ACompileRemovesTheHiddenFoldersOfEndedRuns)
{
    const std::string ended = "out/.qxCLI-00000000000000a1";
    const std::string empty = "out/.qxCLI-00000000000000a2";
    const std::string alive = "out/.qxCLI-00000000000000a3";
    const std::string odd = "out/.qxCLI-00000000000000a4";
    const std::string otherName = "out/.qxCLI-backup";
    const std::string link = "out/.qxCLI-00000000000000a5";
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
    for (const std::string& hidden : {ended, empty, alive, odd, otherName, std::string("elsewhere")})
        fs::create_directory(folder.path / hidden);
    for (const std::string& hidden : {ended, alive, odd, otherName, std::string("elsewhere")}) {
        const std::string name = "outFileYlc_" + hidden.substr(hidden.size() - 2) + ".ylc";
        folder.Write(hidden + "/names", name + "\n");
        folder.Write(hidden + "/0.old", "set aside");
        folder.Write("out/" + name, "left by a run");
    }
    folder.Write(ended + "/1.new", "staged");
    folder.Write(odd + "/notes", "the user's");
    fs::create_directory(folder.path / odd / "2.old");
    folder.Write(odd + "/2.old/inside", "the user's");
    fs::create_directory_symlink("../elsewhere", folder.path / link);
    const int held = open((folder.path / alive).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const Lines planted = HiddenInOut(folder);

    folder.Write("split.json", kSplitStatement);
    ASSERT_EQ(folder.Run(Joined(kListTokens, {"-o", "out"})).status, 0);
    EXPECT_EQ(HiddenInOut(folder), planted);
    fs::create_directory(folder.path / "out/outFileMoni_bedroom.json.d");
    fs::rename(folder.path / "out/outFileMoni_bedroom.json", folder.path / "moved.json");
    fs::rename(folder.path / "out/outFileMoni_bedroom.json.d", folder.path / "out/outFileMoni_bedroom.json");
    EXPECT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 1);
    EXPECT_EQ(HiddenInOut(folder), planted);
    fs::remove(folder.path / "out/outFileMoni_bedroom.json");

    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
    close(held);
    ASSERT_EQ(result.status, 0) << result.out;
    const std::string aFolder = " kind " + std::to_string(static_cast<int>(fs::file_type::directory));
    EXPECT_EQ(HiddenInOut(folder),
              (Lines{alive + aFolder, alive + "/0.old 420 set aside", alive + "/names 420 outFileYlc_a3.ylc\n",
                     odd + aFolder, odd + "/2.old" + aFolder, odd + "/2.old/inside 420 the user's",
                     odd + "/notes 420 the user's", link + " -> ../elsewhere", otherName + aFolder,
                     otherName + "/0.old 420 set aside", otherName + "/names 420 outFileYlc_up.ylc\n"}));
    // What the records of the ended runs named went; what the others name stays.
    EXPECT_EQ(NamesInOut(folder),
              Sorted(Joined(Joined(kHomeOutputs, {"getTokenListData.json", "outFile.json"}),
                            {"outFileYlc_a3.ylc", "outFileYlc_up.ylc", "outFileYlc_re.ylc"})));
}

// A run that checks its command line reads the output folder without its lock, and
// may be reading the hidden folder of a killed run while a compile puts its set in
// place: the compile still takes away what that run left, and its hidden folder. Here
// the check of `qxCLI -i missing.txt … -o out` is caught in the middle of the killed
// run's record, and the compile runs to its end meanwhile.
TEST(QxCliTest, ARunCheckingItsCommandLineNeverKeepsACompileFromWhatAKilledRunLeft)
{
    const std::string killed = "out/.qxCLI-00000000000000d1";
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    ASSERT_EQ(folder.Run(Joined(kCompile, {"-o", "out"})).status, 0);
    fs::create_directory(folder.path / killed);
    folder.Write(killed + "/names", "outFileYlc_gone.ylc\n");
    folder.Write(killed + "/0.old", "set aside");
    folder.Write("out/outFileYlc_gone.ylc", "left by the killed run");
    const std::string out = (folder.path / "out").string();
    CliEarlierSet::Reading checking = CliOutputPlan::EarlierReading(out);
    bool ran = false;
    CliFolder::Result compiled{};
    checking.isName = [&, isName = checking.isName](const std::string& line) {
        if (!ran)
            compiled = folder.Run(Joined(kCompile, {"-o", "out"}));
        ran = true;
        return isName(line);
    };
    const CliEarlierSet check(out, checking);
    ASSERT_TRUE(ran);
    ASSERT_EQ(compiled.status, 0) << compiled.out;
    EXPECT_EQ(Messages(compiled.out), Joined({"m_json:outFile.json"}, Written("out")));
    EXPECT_EQ(NamesInOut(folder), Sorted(Joined(kHomeOutputs, {"outFile.json"})));
    EXPECT_EQ(HiddenPathsInOut(folder), Lines{});
}

// The summary and the records are read with one budget for all of them, and a record
// line by line: a summary past the budget is not read, a record's lines past it are not
// taken, and the run says so in a line each, keeping the hidden folder whose record it
// did not take whole. Here a record of 64 MiB (its first line a name, then nothing, then
// a last name) stands beside a summary of 32 MiB: the run costs about what the compile
// of the example costs. Under the sanitizers the memory is theirs to spend.
TEST(QxCliTest, WhatEarlierSetsSayIsReadWithinOneBudget)
{
    CliFolder example;
    const CliFolder::Result compiled = example.Run(kCompile);
    ASSERT_EQ(compiled.status, 0);
    CliFolder folder;
    const std::string hidden = "out/.qxCLI-00000000000000b0";
    fs::create_directories(folder.path / hidden);
    const std::string last = "outFileYlc_last.ylc\n";
    folder.Write(hidden + "/names", "outFileYlc_first.ylc\n");
    fs::resize_file(folder.path / hidden / "names", (64u << 20) - last.size());
    std::ofstream(folder.path / hidden / "names", std::ios::binary | std::ios::app) << last;
    folder.Write("out/outFile.json", Listing(ListedEntry("listed", "out/outFileYlc_listed.ylc")));
    fs::resize_file(folder.path / "out/outFile.json", 32u << 20);
    for (const std::string name : {"first", "last", "listed"})
        folder.Write("out/outFileYlc_" + name + ".ylc", "left by a run");
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
    ASSERT_EQ(result.status, 0) << result.out;
    Lines said = Joined({"m_json:outFile.json"}, Written("out"));
    said.insert(said.begin() + 4,
                {"汇总文件超出读取上限1048576字节，未按它删除上次编译的文件:out/outFile.json",
                 "中断的运行留下的记录超出读取上限1048576字节，未读完的记录留在:" + hidden});
    EXPECT_EQ(Messages(result.out), said);
    EXPECT_EQ(NamesInOut(folder),
              Sorted(Joined(Joined(kHomeOutputs, {"outFile.json"}), {"outFileYlc_last.ylc", "outFileYlc_listed.ylc"})));
    EXPECT_EQ(HiddenPathsInOut(folder), (Lines{hidden, hidden + "/names"}));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(result.peakKilobytes - compiled.peakKilobytes, 8 * 1024);
#endif
}

// A file of several names is read once, and costs the budget once: here a record of
// 400 KiB has a name in four hidden folders, which would cost more than the budget if
// each name were read. The run takes it whole, takes away what it names, and removes
// the four folders, saying nothing of a budget.
TEST(QxCliTest, ARecordOfSeveralNamesIsReadOnce)
{
    CliFolder folder;
    fs::create_directory(folder.path / "out");
    folder.Write("record", "outFileYlc_linked.ylc\n");
    fs::resize_file(folder.path / "record", 400u << 10);
    const std::string hidden = "out/.qxCLI-00000000000000c";
    for (char place = '0'; place < '4'; ++place) {
        fs::create_directory(folder.path / (hidden + place));
        fs::create_hard_link(folder.path / "record", folder.path / (hidden + place + "/names"));
    }
    folder.Write("out/outFileYlc_linked.ylc", "left by a run");
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Messages(result.out), Joined({"m_json:outFile.json"}, Written("out")));
    EXPECT_EQ(NamesInOut(folder), Sorted(Joined(kHomeOutputs, {"outFile.json"})));
    EXPECT_EQ(HiddenPathsInOut(folder), Lines{});
}

// A project of `count` groups of one statement each, 3 files a group. `shift` moves each
// group to another statement, so that projects of different shifts give every group
// other files and the summary other lists; the groups' ids begin with `prefix`.
std::string ManyGroups(int count, int shift, const std::string& prefix = "g")
{
    const std::string exampleGroups = R"({"ylcId": "living", "logicNoList": [2, 3, 4, 5, 8]},)"
                                      "\n        "
                                      R"({"ylcId": "bedroom", "logicNoList": [1, 6, 7]})";
    std::string groups;
    for (int group = 0; group < count; ++group)
        groups += (group == 0 ? "{\"ylcId\": \"" : ", {\"ylcId\": \"") + prefix + std::to_string(group) +
            "\", \"logicNoList\": [" + std::to_string((group + shift) % 8 + 1) + "]}";
    const std::string project = Replaced(CliFolder::Example("project.json"), exampleGroups, groups);
    return Replaced(project, R"("QX_CONFIG_MAX_ALL_YLCSEGBYTES": 131072)", R"("QX_CONFIG_MAX_ALL_YLCSEGBYTES": 0)");
}

using Files = std::map<std::string, std::string>;

// The files of the output folder "out" by name, the hidden folder left out.
Files OutputFiles(const CliFolder& folder)
{
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path / "out"))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = folder.Read("out/" + entry.path().filename().string());
    return files;
}

// Compiles a project of that shift into "out", which is made when missing.
Files CompiledSet(const CliFolder& folder, int groups, int shift, const std::string& prefix = "g")
{
    fs::create_directories(folder.path / "out");
    folder.Write("project.json", ManyGroups(groups, shift, prefix));
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out"}));
    EXPECT_EQ(result.status, 0) << testing::PrintToString(Messages(result.out));
    return OutputFiles(folder);
}

// Waits until a name (that name, unless it is empty) was renamed out of or into the
// watched folder, as the mask says, `times` times; false when none was within ten
// seconds.
bool WaitForMove(int watch, uint32_t mask, const std::string& name, int times = 1)
{
    std::map<std::string, int> moved;
    alignas(inotify_event) char events[64 * 1024];
    for (pollfd ready{watch, POLLIN, 0}; poll(&ready, 1, 10000) == 1;) {
        const ssize_t length = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & mask) != 0 && event->len > 0 && (name.empty() || name == event->name) &&
                ++moved[event->name] == times)
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// A run killed while it renames its files into place, over an earlier whole set: the
// summary marks a whole set, so wherever one stands, every file it names stands and
// is of the same run as it. The kill lands at the first file put in place, or, when
// the last file cannot be put in place, at the first file put back.
TEST(QxCliTest, AKilledRunLeavesNoSummaryOverAMixedSet)
{
    constexpr int kGroups = 200;
    const struct {
        const char* name;
        bool lastFails;
        int renamesOfAName; // at which the kill lands
    } cases[] = {
        {"killed while putting files in place", false, 1},
        {"killed while putting the earlier files back", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        const Files earlier = CompiledSet(folder, kGroups, 0);
        std::vector<Files> sets{earlier};
        if (!c.lastFails) {
            CliFolder other;
            sets.push_back(CompiledSet(other, kGroups, 1));
        }
        ASSERT_EQ(earlier.size(), 3 * kGroups + 1);
        // A further group, whose last file is refused by a folder at its name.
        const int groups = c.lastFails ? kGroups + 1 : kGroups;
        if (c.lastFails)
            fs::create_directory(folder.path / ("out/outFileMoni_g" + std::to_string(kGroups) + ".json"));
        folder.Write("project.json", ManyGroups(groups, 1));

        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotify_add_watch(watch, (folder.path / "out").c_str(), IN_MOVED_TO), 0);
        bool killed = false;
        const auto killAtRename = [&](const std::string& out, pid_t program) {
            if (killed || out.find("编译成功！") == std::string::npos)
                return;
            killed = true;
            EXPECT_TRUE(WaitForMove(watch, IN_MOVED_TO, "", c.renamesOfAName));
            kill(program, SIGKILL);
        };
        folder.Run(Joined(kCompile, {"-o", "out"}), killAtRename);
        close(watch);
        ASSERT_TRUE(killed);

        const Files now = OutputFiles(folder);
        const auto summary = now.find("outFile.json");
        if (summary == now.end())
            continue;
        const auto set = std::find_if(sets.begin(), sets.end(),
                                      [&](const Files& files) { return files.at("outFile.json") == summary->second; });
        ASSERT_NE(set, sets.end()) << "a summary of neither run";
        Lines others;
        for (const auto& [name, bytes] : *set)
            if (now.count(name) == 0 || now.at(name) != bytes)
                others.push_back(name);
        EXPECT_TRUE(others.empty()) << others.size() << " files missing or of the other run, such as " << others[0];
    }
}

// A run killed while it replaces an earlier set of other groups leaves the earlier set
// whole, its own set whole with no file of the earlier one beside it, or no summary;
// and the next run, of groups of its own, leaves its set alone in the folder, whatever
// either run left. The kill lands once the earlier summary is set aside, once the
// first file is put in place, or once the new summary is.
TEST(QxCliTest, TheRunAfterAKilledOneTakesAwayWhatItLeft)
{
    constexpr int kGroups = 200;
    const struct {
        const char* name;
        uint32_t mask;
        std::string file;
    } cases[] = {
        {"killed once the earlier summary is set aside", IN_MOVED_FROM, "outFile.json"},
        {"killed once a file is put in place", IN_MOVED_TO, ""},
        {"killed once the new summary is in place", IN_MOVED_TO, "outFile.json"},
    };
    CliFolder killedRun;
    CliFolder nextRun;
    const Files killedSet = CompiledSet(killedRun, kGroups, 1, "h");
    Files nextSet = CompiledSet(nextRun, 10, 2, "k");
    nextSet["notes.txt"] = "the user's";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        const Files earlier = CompiledSet(folder, kGroups, 0);
        folder.Write("out/notes.txt", "the user's");
        folder.Write("project.json", ManyGroups(kGroups, 1, "h"));
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotify_add_watch(watch, (folder.path / "out").c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
        bool killed = false;
        const auto killAtMove = [&](const std::string& out, pid_t program) {
            if (killed || out.find("编译成功！") == std::string::npos)
                return;
            killed = true;
            EXPECT_TRUE(WaitForMove(watch, c.mask, c.file));
            kill(program, SIGKILL);
        };
        folder.Run(Joined(kCompile, {"-o", "out"}), killAtMove);
        close(watch);
        ASSERT_TRUE(killed);

        Files now = OutputFiles(folder);
        now.erase("notes.txt");
        if (now.count("outFile.json") != 0) {
            const Files& set = now["outFile.json"] == earlier.at("outFile.json") ? earlier : killedSet;
            EXPECT_EQ(now["outFile.json"], set.at("outFile.json")) << "a summary of neither run";
            EXPECT_TRUE(now == set) << now.size() << " files beside a summary of " << set.size();
        }
        folder.Write("project.json", ManyGroups(10, 2, "k"));
        const CliFolder::Result next = folder.Run(Joined(kCompile, {"-o", "out"}));
        ASSERT_EQ(next.status, 0) << testing::PrintToString(Messages(next.out));
        now = OutputFiles(folder);
        EXPECT_TRUE(now == nextSet) << now.size() << " files, where the set and the user's file are " << nextSet.size();
    }
}

// A statement far deeper than the parsers take is refused as its depth passes the
// limit, with no work on it after the refusal, so that a run stays within 24 MiB above
// the program at rest however long the statement is: a chain of 300,000 rule-language
// terms (3.6 MB), a glossary chain of 100,000 phrases (2.4 MB), 100,000 nested
// brackets. The program at rest is measured, not assumed: a Debug build's is larger.
TEST(QxCliTest, AStatementFarDeeperThanTheLimitIsRefusedWithin24MiBAboveTheProgramAtRest)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is measured in the plain build";
#endif
    const struct {
        const char* name;
        std::string statement;
        std::string refused;
    } cases[] = {
        {"300,000 terms joined by ||", ::Joined("室温>=30", "||", 300000) + "|空调=制冷",
         "语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:3801;nestingLimit:1000;"
         "tokenValue:||;附近出现语法错误"},
        {"100,000 phrases joined by 且", ::Joined("卧室人感是有人", "且", 100000) + "|打开卧室灯",
         "语句编号:1;模块名:QXEParser;行号:41;位置:-1;日志等级:Error;错误码:300;nestingLimit:1000;tokenValue:且;"
         "语法错误"},
        {"100,000 nested brackets", std::string(100000, '(') + "室温>=30" + std::string(100000, ')') + "|空调=制冷",
         "语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:3801;nestingLimit:1000;"
         "tokenValue:(;附近出现语法错误"},
    };
    CliFolder folder;
    const long atRest = folder.Run({"-v"}).peakKilobytes;
    for (const auto& c : cases) {
        folder.Write("user.txt", Replaced(CliFolder::Example("user.txt"), "1|卧室人感是有人且夜间时段|打开卧室灯",
                                          "1|" + c.statement));
        const CliFolder::Result result = folder.Run(kCompile);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.out.find(c.refused + "\n"), std::string::npos) << c.name << ":\n" << result.out;
        EXPECT_LT(result.peakKilobytes - atRest, 24 * 1024) << c.name;
    }
}

// A group's statement table is held to its budget as it grows: a statement of 100 KB
// that a group lists 1,000 times stops at the budget of one text ceiling, not at the
// 100 MB the whole table would take, and the run stays within 32 MiB.
TEST(QxCliTest, AStatementListedPastTheGroupsBudgetIsRefusedWithin32MiB)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is measured in the plain build";
#endif
    CliFolder folder;
    folder.Write("user.txt", Replaced(CliFolder::Example("user.txt"), "5|室温>=30|空调=制冷",
                                      "5|室温>=30|通知(\"" + std::string(100 * 1000, 'x') + "\")"));
    folder.Write("project.json",
                 Replaced(CliFolder::Example("project.json"), "[2, 3, 4, 5, 8]", "[" + ::Joined("5", ",", 1000) + "]"));
    const CliFolder::Result result = folder.Run(kCompile);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ErrorRecords(result.out),
              "语句编号:-1;模块名:QXETransferTxt;行号:-1;位置:-1;日志等级:Error;错误码:123;ylcId:living;"
              "名称:输出组的语句表;最大字节数:" +
                  std::to_string(QuixaLanugage::kDefaultTextCeiling) + ";数据超范围\n");
    EXPECT_LT(result.peakKilobytes, 32 * 1024);
}

// A phrase that no rule converts, 16 MiB of characters of one byte each (the most a
// phrase costs for its size), costs the run less than ten times its size at the most,
// and its record quotes it cut. The memory is that of a run of the example over it.
// Under the sanitizers the memory is theirs to spend.
TEST(QxCliTest, AFailingLongPhraseCostsASmallMultipleOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is measured in the plain build";
#endif
    CliFolder folder;
    const CliFolder::Result example = folder.Run(kCompile);
    ASSERT_EQ(example.status, 0);
    const std::string phrase = "\x1b[2J" + std::string(16 << 20, 'x');
    folder.Write("user.txt", Replaced(CliFolder::Example("user.txt"), "把灯光调到柔和", phrase));
    folder.Write("project.json",
                 Replaced(CliFolder::Example("project.json"), R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": 1024)",
                          R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": 0)"));
    // Above the default ceiling on a text: a host that takes such texts raises it.
    const CliFolder::Result failed = folder.Run(Joined(kCompile, {"-m", std::to_string(32 << 20)}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Messages(failed.out), (Lines{"总用时:N毫秒", "编译失败！"}));
    const long phraseKilobytes = static_cast<long>(phrase.size() / 1024);
    EXPECT_LT(failed.peakKilobytes - example.peakKilobytes, 10 * phraseKilobytes);
    size_t longest = 0;
    std::istringstream lines(failed.out);
    for (std::string line; std::getline(lines, line);)
        longest = std::max(longest, line.size());
    EXPECT_LT(longest, 9u * 1024u);
}

// What a run prints and logs of its records is one line each, of bounded length and
// moving no terminal, whatever the inputs hold: a group's id, at level 0 each group's
// whole text and each tree, and the script's path.
TEST(QxCliTest, EveryRecordIsOneShownLineOnStandardOutputAndInTheLog)
{
    const std::string controls = R"(\u001b[2J\u0007\r\u202e)";
    const std::string shown = "\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAE";
    const std::string big(1 << 20, 'a');
    std::string level0 = Replaced(CliFolder::Example("project.json"), R"("QX_CONFIG_LOGOUT_LEVEL": 1)",
                                  R"("QX_CONFIG_LOGOUT_LEVEL": 0)");
    level0 = Replaced(level0, R"("ylcId": "living")", R"("ylcId": ")" + controls + big + "\"");
    const std::string system = CliFolder::Example("system.json");
    const struct {
        const char* what;
        std::string project;
        std::string system;
        std::string seen; // in some record
    } cases[] = {
        // An id that no road can make a file name of is refused, and shown.
        {"level 0", level0, system, "错误码:135;ylcId:\"" + shown + "aaaa"},
        {"script path", CliFolder::Example("project.json"),
         Replaced(system, "/examples/home/convert.lua", "/examples/" + controls + big),
         "cannot open " + std::string(QX_SOURCE_DIR) + "/examples/" + shown + "aaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CliFolder folder;
        folder.Write("project.json", c.project);
        folder.Write("system.json", c.system);
        const CliFolder::Result result = folder.Run(kCompile);
        EXPECT_EQ(result.status, 1);
        const std::string log = folder.Read("qxlog.txt");
        EXPECT_EQ(Records(result.out), log);
        EXPECT_NE(log.find(c.seen), std::string::npos);
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(RawControlIn(line), "") << line.substr(0, 200);
            EXPECT_LE(line.size(), kOneFieldRecordLine) << line.substr(0, 200);
        }
    }
}

// Every line of the program's own that quotes a text from outside (an argument, a
// path, a name of the split file) shows it as a record shows a text it quotes: each
// byte that a terminal acts on, or that turns the line around, as its escape, and a
// long text cut; a plain path shows as it is written.
TEST(QxCliTest, EveryLineThatQuotesAUsersTextShowsItEscapedAndCut)
{
    const std::string raw = "\x1b[31m\a\r\xE2\x80\xAE";
    const std::string shown = R"(\x1B[31m\x07\x0D\xE2\x80\xAE)";
    const std::string json = R"(\u001b[31m\u0007\r\u202e)";
    const std::string cut = std::string(4096, 'a') + "…(cut)";
    const std::string tooMany = "多余的参数:";
    const struct {
        const char* name;
        Arguments arguments;
        std::string split; // the split file "s<raw>.json"
        std::string out;
    } cases[] = {
        {"the first argument", {"-" + raw}, "", NoRoad("-" + shown)},
        {"the log's echo and an argument too many", Joined(kCompile, {"-l", "a" + raw + ".log", "b" + raw}), "",
         "m_log:a" + shown + ".log\n" + tooMany + "b" + shown + "\n"},
        {"a long argument", Joined(kCompile, {std::string(131000, 'a')}), "", tooMany + cut + "\n"},
        {"a folder", Joined(kCompile, {"-o", "none" + raw}), "",
         "m_json:outFile.json\n输出目录不存在:none" + shown + "\n"},
        {"a log that cannot be opened", Joined(kCompile, {"-l", "none" + raw + "/x.log"}), "",
         "m_log:none" + shown + "/x.log\n日志文件不能打开，所在目录不存在:none" + shown + "/x.log\n"},
        {"a log that is an input",
         {"-t", "user.txt", "system.json", "project.json", "s" + raw + ".json", "-l", "s" + raw + ".json"},
         "{}",
         "m_log:s" + shown + ".json\n日志文件就是输入文件:s" + shown + ".json\n"},
        {"a missing input",
         {"-i", "none" + raw, "system.json", "project.json"},
         "",
         "userdata文件为空或路径错误\n输入文件不存在:none" + shown + "\n"},
        {"an input that is no file",
         {"-t", "user.txt", "system.json", "project.json", "."},
         "",
         "输入文件是目录，不是普通文件:.\n"},
        {"a name of the split file twice",
         {"-t", "user.txt", "system.json", "project.json", "s" + raw + ".json"},
         R"({"k)" + json + R"(":"","k)" + json + R"(":""})",
         "s" + shown + ".json文件解析失败:k" + shown + "重复\n"},
        {"a long name of the split file twice",
         {"-t", "user.txt", "system.json", "project.json", "s" + raw + ".json"},
         R"({")" + std::string(300000, 'a') + R"(":"",")" + std::string(300000, 'a') + R"(":""})",
         "s" + shown + ".json文件解析失败:" + cut + "重复\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        if (!c.split.empty())
            folder.Write("s" + raw + ".json", c.split);
        const CliFolder::Result result = folder.Run(c.arguments);
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.out, c.out);
    }
}

// The lines of a run into a folder whose name holds such bytes, with a log there, each
// held by another run at first: the echo, both waiting lines and every written file.
TEST(QxCliTest, TheLinesOfAWholeRunShowTheFolderEscaped)
{
    const std::string out = "out\x1b[31m\xE2\x80\xAE";
    const std::string shown = R"(out\x1B[31m\xE2\x80\xAE)";
    const std::string log = out + "/q.log";
    CliFolder folder;
    fs::create_directory(folder.path / out);
    folder.Write(log, "");
    int heldFolder = open((folder.path / out).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int heldLog = open((folder.path / log).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(heldFolder, LOCK_EX), 0);
    ASSERT_EQ(flock(heldLog, LOCK_EX), 0);
    const auto releaseOnceWaiting = [&](const std::string& said, pid_t) {
        for (int* held : {&heldLog, &heldFolder}) {
            if (*held >= 0 &&
                said.find("等它写完:" + shown + (held == &heldLog ? "/q.log\n" : "\n")) != std::string::npos) {
                close(*held);
                *held = -1;
            }
        }
    };
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", out, "-l", log}), releaseOnceWaiting);
    for (const int held : {heldLog, heldFolder})
        if (held >= 0)
            close(held);
    ASSERT_EQ(result.status, 0) << result.out;
    Lines said = Joined({"m_json:outFile.json", "m_log:" + shown + "/q.log",
                         "另一次运行正在写入日志文件，等它写完:" + shown + "/q.log"},
                        Written(shown));
    said.insert(said.begin() + 6, "另一次运行正在写入输出目录，等它写完:" + shown);
    EXPECT_EQ(Messages(result.out), said);
    EXPECT_TRUE(fs::is_regular_file(folder.path / out / "outFile.json"));
}

// A log that cannot be opened is a wrong command line: it is said why, naming the
// log, before any input is read, and nothing is made.
TEST(QxCliTest, ALogThatCannotBeOpenedIsRefusedBeforeAnyInputIsRead)
{
    const std::string longName(300, 'a');
    const struct {
        Arguments arguments; // "-l" and the log follow
        std::string log;
        std::string reason;
    } cases[] = {
        {kCompile, "none/my.log", "所在目录不存在"},
        {kCompile, "user.txt/my.log", "路径中有一项不是目录"},
        {kCompile, longName, "名称过长"},
        {kCompile, "locked/my.log", "没有写入权限"},
        // The inputs are not read: here none exists.
        {{"-i", "none", "none", "none"}, "none/my.log", "所在目录不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        CliFolder folder;
        fs::create_directory(folder.path / "locked");
        fs::permissions(folder.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const CliFolder::Result result = folder.Run(Joined(c.arguments, {"-l", c.log}));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "m_log:" + c.log + "\n日志文件不能打开，" + c.reason + ":" + c.log + "\n");
        EXPECT_EQ(folder.Entries(), WithInputs({"locked"}));
    }
}

// A log that takes no more lines fails the run as a whole: it is said once, when the
// first line is lost, and again where the outputs would be written, and the output
// folder keeps the earlier run's set, as any failed run leaves it.
TEST(QxCliTest, ALostLogFailsTheRunAndWritesNothing)
{
    CliFolder folder;
    PlantEarlierRun(folder);
    const Lines before = Snapshot(folder, "out");
    const CliFolder::Result result = folder.Run(Joined(kCompile, {"-o", "out", "-l", "/dev/full"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Messages(result.out),
              (Lines{"m_json:outFile.json", "m_log:/dev/full", "总用时:N毫秒", "编译成功！", kHeader,
                     "日志文件写入失败，未写出任何文件:/dev/full", kFooter}));
    const std::string lost = "\n文件写入失败:/dev/full\n";
    const size_t first = result.out.find(lost);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(result.out.find(lost, first + 1), std::string::npos);
    EXPECT_EQ(Snapshot(folder, "out"), before);
}

// The log file is flushed every thousand records and keeps them all, in order.
TEST(QxCliTest, LogKeepsEveryRecordPastTwoThousand)
{
    CliFolder folder;
    WriteLargeHome(folder);
    folder.Write("qxlog.txt", "a line of an earlier run\n");

    const CliFolder::Result result = folder.Run(kCompile);
    ASSERT_EQ(result.status, 0) << testing::PrintToString(Messages(result.out));
    const std::string records = Records(result.out);
    EXPECT_GT(std::count(records.begin(), records.end(), '\n'), 2000);
    EXPECT_EQ(folder.Read("qxlog.txt"), records);
}

// The log is opened once and written through that one descriptor: a link put at its
// name during the run gets nothing, however many records follow, and the file the
// log was opened as keeps them all.
TEST(QxCliTest, ALinkPutAtTheLogDuringTheRunGetsNothing)
{
    CliFolder folder;
    WriteLargeHome(folder);
    fs::create_directory(folder.path / "out");
    folder.Write("victim.txt", "not to be written");
    bool swapped = false;
    const auto swapAtFirstRecord = [&](const std::string& out, pid_t) {
        if (swapped || out.find("\n语句编号:") == std::string::npos)
            return;
        fs::rename(folder.path / "out/qxlog.txt", folder.path / "moved.txt");
        fs::create_symlink("../victim.txt", folder.path / "out/qxlog.txt");
        swapped = true;
    };
    const CliFolder::Result result =
        folder.Run(Joined(kCompile, {"-o", "out", "-l", "out/qxlog.txt"}), swapAtFirstRecord);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(result.status, 0) << testing::PrintToString(Messages(result.out));
    EXPECT_EQ(folder.Read("victim.txt"), "not to be written");
    EXPECT_TRUE(fs::is_symlink(folder.path / "out/qxlog.txt"));
    const std::string records = Records(result.out);
    EXPECT_GT(std::count(records.begin(), records.end(), '\n'), 2000);
    EXPECT_EQ(folder.Read("moved.txt"), records);
}

// The token list opens no log before it runs: its log is opened for appending at the
// thousandth record, once, without following a link put there meanwhile. Its
// conversion script prints a line for each of its first records.
TEST(QxCliTest, TokenListOpensItsLogAtTheThousandthRecord)
{
    const std::string record = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Debug;错误码:0;";
    const std::string earlier = "a line of an earlier run\n";
    for (const bool linkPutThere : {false, true}) {
        SCOPED_TRACE(linkPutThere ? "a link put at the log" : "the log kept");
        CliFolder folder;
        folder.Write("split.json", kSplitStatement);
        folder.Write("project.json",
                     Replaced(CliFolder::Example("project.json"), R"("QX_CONFIG_LOGOUT_LEVEL": 1)",
                              R"("QX_CONFIG_LOGOUT_LEVEL": 0)"));
        const std::string script = (folder.path / "printing.lua").string();
        folder.Write("printing.lua", "for line = 1, 1100 do print(line) end\n" + CliFolder::Example("convert.lua"));
        folder.Write("system.json",
                     Replaced(CliFolder::Example("system.json"),
                              std::string(QX_SOURCE_DIR) + "/examples/home/convert.lua", script));
        folder.Write("qxlog.txt", earlier);
        folder.Write("victim.txt", "not to be written");
        const auto putLink = [&](const std::string&, pid_t) {
            if (linkPutThere && !fs::is_symlink(folder.path / "qxlog.txt")) {
                fs::rename(folder.path / "qxlog.txt", folder.path / "moved.txt");
                fs::create_symlink("victim.txt", folder.path / "qxlog.txt");
            }
        };
        const CliFolder::Result result = folder.Run(kListTokens, putLink);
        EXPECT_EQ(folder.Read("victim.txt"), "not to be written");
        const size_t firstKept = result.out.find(record + "1001\n");
        const size_t end = result.out.find("拆分语句成功！\n");
        ASSERT_NE(firstKept, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        if (linkPutThere) {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.out.find(record + "1000\n文件写入失败:./qxlog.txt\n" + record + "1001\n"),
                      std::string::npos);
            EXPECT_EQ(folder.Read("moved.txt"), earlier);
            // A run whose log is lost writes no outputs.
            EXPECT_NE(result.out.find("日志文件写入失败，未写出任何文件:./qxlog.txt\n"), std::string::npos);
            EXPECT_FALSE(fs::exists(folder.path / "getTokenListData.json"));
        } else {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(folder.Read("qxlog.txt"), earlier + result.out.substr(firstKept, end - firstKept));
        }
    }
}

TEST(QxCliTest, TokenListOfOneStatement)
{
    const struct {
        const char* name;
        std::string split;
        Arguments options;
        std::string folder;
    } cases[] = {
        {"a missing false result is empty", kSplitStatement, {}, "."},
        {"a byte-order mark is skipped", "\xEF\xBB\xBF" + kSplitStatement, {}, "."},
        {"into the output folder", kSplitStatement, {"-o", "out"}, "out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::filesystem::create_directory(folder.path / "out");
        folder.Write("split.json", c.split);
        const CliFolder::Result result = folder.Run(Joined(kListTokens, c.options));
        ASSERT_EQ(result.status, 0) << result.out;
        const std::string path = c.folder + "/getTokenListData.json";
        Lines expected = c.options.empty() ? Lines{} : Lines{"m_json:outFile.json"};
        expected = Joined(expected, {"拆分语句成功！", kHeader, "GetTokenList文件:" + path, kFooter});
        EXPECT_EQ(Messages(result.out), expected);
        EXPECT_EQ(folder.Read(path), kStatementTokens);
        // The log file is not opened on this road.
        EXPECT_EQ(folder.Entries(), WithInputs({"out", "split.json", c.folder == "." ? path.substr(2) : path}));
    }
}

// A member of the split file that names no part is read past and named in a Warning:
// a misspelt part would otherwise be an empty one unseen.
TEST(QxCliTest, TokenListNamesTheSplitFilesMembersThatAreNoPart)
{
    CliFolder folder;
    folder.Write("split.json", Replaced(kSplitStatement, "trueResult", "trueresult"));
    const CliFolder::Result result = folder.Run(kListTokens);
    ASSERT_EQ(result.status, 0) << result.out;
    const std::string records = Records(result.out);
    EXPECT_EQ(records.substr(0, records.find('\n')),
              "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Warning;错误码:138;成员:trueresult;"
              "请求中的成员名称未知,已忽略");
    EXPECT_EQ(folder.Read("getTokenListData.json"),
              Replaced(kStatementTokens, R"("trueResult":{"TokenType":"动作","Pos":11,"Words":["卧室灯"]})",
                       R"("trueResult":{})"));
}

TEST(QxCliTest, TokenListThatFailsWritesNothing)
{
    const std::string unparsable = "split.json文件解析失败";
    const struct {
        const char* name;
        bool written; // whether there is a split file
        std::string split;
        std::string out; // exactly; empty when the compiler answered and logged
    } cases[] = {
        {"no split file", false, "", unparsable + "\n"},
        {"an empty split file", true, "", unparsable + "\n"},
        {"no JSON", true, "eventCondition=室温>30", unparsable + "\n"},
        {"text after the JSON", true, kSplitStatement + " x", unparsable + "\n"},
        {"a zero byte", true, R"({"eventCondition":"室温>30)" + std::string(1, '\0') + R"("})",
         unparsable + ":含有零字节\n"},
        {"an escaped zero character", true, R"({"eventCondition":"a\u0000b"})", unparsable + ":含有零字符\n"},
        {"no object", true, R"(["室温>30"])", unparsable + ":不是JSON对象\n"},
        {"a part that is no text", true, R"({"eventCondition":"室温>30","trueResult":5})",
         unparsable + ":trueResult不是文本\n"},
        // An escaped backslash before "u0000" is plain text, which no glossary rule matches.
        {"an escaped backslash", true, R"({"eventCondition":"a\\u0000b","trueResult":"打开卧室灯"})", ""},
        {"a glossary statement with a false result", true,
         R"({"eventCondition":"窗帘是开","trueResult":"关闭窗帘","falseResult":"打开窗帘"})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        if (c.written)
            folder.Write("split.json", c.split);
        const CliFolder::Result result = folder.Run(kListTokens);
        EXPECT_EQ(result.status, 1);
        if (c.out.empty())
            EXPECT_EQ(Messages(result.out), Lines{"拆分语句失败！"});
        else
            EXPECT_EQ(result.out, c.out) << "no compiler is made";
        EXPECT_EQ(folder.Entries(), WithInputs(c.written ? Lines{"split.json"} : Lines{}));
    }
}

} // namespace
