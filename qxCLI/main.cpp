// qxCLI: compiles a home-automation project (user, system and project file) from disk
// into YLC, TXT and MONI files and a summary, or lists the tokens of one statement for
// an editor. Without arguments it prints its usage.
// Exit status, each with what it says of the output folder: 0 done, every output of
// the run in place, and no file of the earlier compile that it does not write; 1 the
// run failed (the compile or the token list, an input that is empty, missing or
// refused, outputs refused or not written, a log line lost), and the folder holds what
// it held before, unless a line names what could not be put back; 2 the command line
// is wrong (a first argument that asks for nothing, files missing, an argument too
// many, an option repeated or without a value, an output folder that cannot take
// files, a log refused or that cannot be opened, a text ceiling that is no whole number
// of bytes a host may set, an input that is a file of the earlier compile in the
// output folder), the first faulty argument named, told before any input is read, and
// nothing is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliInputFile.h"
#include "qxCLI/CliLog.h"
#include "qxCLI/CliOutputFile.h"
#include "qxCLI/CliOutputPlan.h"
#include "qxCLI/CliOutputSet.h"
#include "qxCLI/CliText.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxOutOfMemory.h"
#include "qxcompiler/api/QxSplitText.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/StringUtil.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Arguments = std::vector<std::string>;

enum ExitStatus : int { Done = 0, Failed = 1, WrongCommandLine = 2 };

constexpr char kCliVersion[] = "4.01.01.14";
constexpr char kVersionNotice[] = "家居规则编译工具：检查家居规则，并打包为家居控制器运行的YLC规则文件。";
constexpr size_t kUsageFrameWidth = 69;
constexpr char kOutputsHeader[] = "***************输出文件******************";
constexpr char kOutputsFooter[] = "*****************************************";
constexpr char kMissingFiles[] = "缺少输入文件！";
constexpr char kUnwritableFolder[] = "输出目录不能写入";
constexpr char kNoRoad[] = "指令错误，请输入-h(--help)可以查看使用方式";

// Where a run reads and writes. Only the output folder and the log path come from the
// command line; the output names are fixed (CliOutputPlan).
struct Settings {
    std::string outDir = ".";
    std::string log = "./qxlog.txt";
    std::string txt;
    std::string system;
    std::string project;
    std::string tokenlist;
    // The ceiling on each input file as the command line gives it; empty for the default.
    std::string ceiling;
};

// The run's settings and its log are made once main runs, as everything of the
// program is: before it, memory that runs out could not be told.
Settings& Given()
{
    static Settings settings;
    return settings;
}

void ReportLogLost(const std::string& path);
void SayLogWaiting(const std::string& path);

CliLog& LogOut()
{
    static CliLog log(Given().log, ReportLogLost, SayLogWaiting);
    return log;
}

struct Option {
    const char* shortName;
    const char* longName;
    const char* help;

    bool Names(const std::string& argument) const { return argument == shortName || argument == longName; }
};

const Option kHelp{"-h", "--help", "显示工具的使用说明。"};
const Option kVersion{"-v", "--version", "显示工具的版本号，及所使用的家居编译器SDK的版本号。"};
const Option kInput{"-i", "--input", "指定3个输入文件,用户文件/系统文件/工程文件"};
const Option kTokenList{"-t", "--tokenList", "指定4个输入文件,用户文件/系统文件/工程文件/语句拆分数据文件"};
const Option kOutput{"-o", "--output",
                     "指定文件路径。默认当前路径下的outFile.json/outFileYlc/outFileTxt/outFileMoni等文件"};
const Option kLog{"-l", "--log", "指定编译日志文件名。默认当前路径下的qxlog.txt。"};
static_assert(kMaxInputTextBytes == 268435456 && kDefaultTextCeiling == 4194304, "the help of -m names the ceilings");
const Option kCeiling{"-m", "--maxTextBytes", "指定每个输入文件的最大字节数，1到268435456。默认4194304。"};
const Option* const kOptions[] = {&kHelp, &kVersion, &kInput, &kTokenList, &kOutput, &kLog, &kCeiling};

// The usage between its frames: a heading, or the line of an option.
const struct UsageLine {
    const char* heading;
    const Option* option;
} kUsageLines[] = {
    {"用法:vk [选项] ...", nullptr},
    {"选项:", nullptr},
    {"  程序信息:", nullptr},
    {nullptr, &kHelp},
    {nullptr, &kVersion},
    {"  输入:", nullptr},
    {nullptr, &kInput},
    {nullptr, &kTokenList},
    {nullptr, &kCeiling},
    {"  输出:", nullptr},
    {nullptr, &kOutput},
    {nullptr, &kLog},
};

std::string RefusedLog();
std::string RefusedOutDir();
std::string RefusedCeiling();

// The options that may stand anywhere behind a compile or token-list request, what
// each one echoes once it is set (nothing without a label), and why the value set
// cannot serve (empty when it can). The output folder comes first: an option left out
// keeps its default, which is judged after the arguments in this order, and the log is
// judged against the folder.
const struct ValueOption {
    const Option& option;
    std::string Settings::*setting;
    const char* echoLabel;
    const char* echoedName; // null: the value set is echoed
    std::string (*refusal)();
} kValueOptions[] = {
    {kOutput, &Settings::outDir, "m_json:", CliOutputPlan::g_outFile, RefusedOutDir},
    {kLog, &Settings::log, "m_log:", nullptr, RefusedLog},
    {kCeiling, &Settings::ceiling, nullptr, nullptr, RefusedCeiling},
};

// The files a request reads, in their order on the command line behind its first
// argument.
const struct FileArgument {
    std::string Settings::*path;
    const char* name;
} kFileArguments[] = {
    {&Settings::txt, "用户文件"},
    {&Settings::system, "系统文件"},
    {&Settings::project, "工程文件"},
    {&Settings::tokenlist, "语句拆分数据文件"},
};

// The three input files, in the order they are read and checked.
const struct InputFile {
    QX_INTFILE_TYPE key;
    std::string Settings::*path;
    const char* emptyMessage;
} kInputFiles[] = {
    {QX_FILE_TYPE_USER, &Settings::txt, "userdata文件为空或路径错误"},
    {QX_FILE_TYPE_PROJECT, &Settings::project, "project文件为空或路径错误"},
    {QX_FILE_TYPE_SYSTEM, &Settings::system, "system文件为空或路径错误"},
};

void Say(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void SayLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Say(line);
}

// A line the log keeps too: a record, or why the run stopped before the compile, so
// that the log says what ended the run.
void Report(const std::string& line)
{
    Say(line);
    LogOut().Keep(line);
}

// The ceiling the command line sets, as a number when it is one a host may set; 0
// otherwise.
size_t CeilingGiven()
{
    const std::string& ceiling = Given().ceiling;
    if (ceiling.empty() || ceiling.size() > std::to_string(kMaxInputTextBytes).size() ||
        ceiling.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const size_t bytes = std::stoul(ceiling);
    return IsTextCeiling(bytes) ? bytes : 0;
}

// The ceiling on each input file: the one the command line sets, or the default.
size_t TextCeiling()
{
    return Given().ceiling.empty() ? kDefaultTextCeiling : CeilingGiven();
}

// False, after saying why, when the file is refused; one that is missing or cannot
// be opened reads as the empty text.
bool ReadInput(const std::string& path, std::string& text)
{
    const std::string refusal = CliInputFile::Read(path, TextCeiling(), text);
    if (!refusal.empty())
        Report(refusal);
    return refusal.empty();
}

// Whether the path names one of the files the run reads, however it is written.
bool IsInputFile(const std::string& path)
{
    return std::any_of(std::begin(kFileArguments), std::end(kFileArguments),
                       [&](const FileArgument& file) { return CliFileStat::SameFile(path, Given().*file.path); });
}

void ReportLogLost(const std::string& path)
{
    Say(CliText::Naming("文件写入失败", path));
}

void echoFormat(const char* shortName, const char* longName, const std::string& text)
{
    std::printf("%7s, %5s, %5s\n", shortName, longName, text.c_str());
    std::fflush(stdout);
}

void showHelp()
{
    const std::string frame(kUsageFrameWidth, '*');
    Say(frame);
    for (const UsageLine& line : kUsageLines) {
        if (line.option)
            echoFormat(line.option->shortName, line.option->longName, line.option->help);
        else
            Say(line.heading);
    }
    Say(frame);
}

void showVersion()
{
    Say(std::string("QXCLI version:") + kCliVersion);
    Say(GetQxSdkVersion());
    Say(kVersionNotice);
}

void msgCompilerTest(const std::string& /*sourceId*/, QXCompileLogInfo* record, void* /*user*/)
{
    if (record == nullptr)
        return;
    Report(record->LogToString());
}

// The three texts of a request; false, after saying so, at the first refused file, or
// the first empty one when empty texts are refused.
bool ReadRequest(bool refuseEmpty, Request& request)
{
    for (const InputFile& input : kInputFiles) {
        const std::string& path = Given().*input.path;
        std::string text;
        if (!ReadInput(path, text))
            return false;
        if (refuseEmpty && text.empty()) {
            Report(input.emptyMessage);
            Report(CliInputFile::WhyEmpty(path));
            return false;
        }
        request[input.key] = std::move(text);
    }
    return true;
}

void SayWaiting(const std::string& folder)
{
    Say(CliText::Naming("另一次运行正在写入输出目录，等它写完", folder));
}

void SayLogWaiting(const std::string& path)
{
    Say(CliText::Naming("另一次运行正在写入日志文件，等它写完", path));
}

void SayWritten(const CliOutputPlan::File& file)
{
    Say(CliText::Naming(file.label + std::string("文件"), file.path));
}

// Why the inputs cannot be read: one of them is a file of an earlier compile in the
// output folder, which the compile would replace or take away; empty when none is.
std::string TakenInput(const CliEarlierSet& earlier, const std::string& after)
{
    const std::string taken = earlier.FirstTaken(IsInputFile);
    return taken.empty() ? "" : CliText::Naming("输入文件就是输出目录中上次编译的文件" + after, taken);
}

// Takes away with the set the files of the earlier sets that the plan does not write,
// and keeps what of them it cannot take, to say once the set is in place; false, after
// saying why, when one of them is an input, which the run read before the folder was
// its own.
bool TakeEarlier(const CliOutputPlan& plan, CliOutputSet& set, std::vector<std::string>& notTaken)
{
    const CliEarlierSet& earlier = set.Earlier(CliOutputPlan::EarlierReading(Given().outDir));
    notTaken = earlier.Notices();
    const std::string refusal = TakenInput(earlier, CliOutputSet::kNothingWritten);
    if (!refusal.empty()) {
        Say(refusal);
        return false;
    }
    for (const std::string& name : plan.Stale(earlier))
        set.Remove(name);
    return true;
}

// Writes the planned files as one set, all or none, and names each, the marker
// first; false, after saying why, when they are not written. The log is closed
// first: a run whose log is not whole writes none, so that a run that fails leaves
// the output folder as it was.
bool WriteSet(const CliOutputPlan& plan)
{
    LogOut().Close();
    const std::string refusal = LogOut().Lost()
        ? CliText::Naming("日志文件写入失败" + std::string(CliOutputSet::kNothingWritten), Given().log)
        : plan.Refusal(IsInputFile);
    if (!refusal.empty()) {
        Say(refusal);
        return false;
    }
    CliOutputSet set(Given().outDir, SayWaiting);
    const std::vector<CliOutputPlan::File>& files = plan.Files();
    for (const CliOutputPlan::File& file : files)
        set.Add(file.name, file.data, file.size);
    std::vector<std::string> notTaken;
    if (plan.ReplacesEarlier() && !TakeEarlier(plan, set, notTaken))
        return false;
    if (!set.Commit()) {
        SayLines(set.Failure());
        return false;
    }
    SayLines(notTaken);
    SayWritten(files.back());
    for (auto file = files.begin(); file + 1 != files.end(); ++file)
        SayWritten(*file);
    return true;
}

// Writes every produced file and the summary, which is added last and so marks the set.
bool outFileJson(const QxOutFiles& outputs)
{
    return WriteSet(CliOutputPlan(Given().outDir, outputs));
}

long CpuMilliseconds()
{
    return static_cast<long>(std::clock()) / (CLOCKS_PER_SEC / 1000);
}

// The log is opened before any input is read: one that cannot be is a wrong command
// line, which leaves nothing done.
int showStd()
{
    const std::string logRefusal = LogOut().Open();
    if (!logRefusal.empty()) {
        Say(logRefusal);
        return WrongCommandLine;
    }
    Request request;
    if (!ReadRequest(true, request))
        return Failed;
    QXCompiler compiler;
    compiler.SetLogout("1", msgCompilerTest, nullptr);
    compiler.SetTextCeiling(TextCeiling());
    QxOutFiles outputs;
    const long start = CpuMilliseconds();
    const bool compiled = compiler.QXCompile(request, outputs.Map());
    Say("总用时:" + std::to_string(CpuMilliseconds() - start) + "毫秒");
    if (!compiled) {
        Say("编译失败！");
        return Failed;
    }
    Say("编译成功！");
    Say(kOutputsHeader);
    const bool written = outFileJson(outputs);
    Say(kOutputsFooter);
    return written ? Done : Failed;
}

// The statement's parts from the split file, a missing one being empty, and the names
// of its other members; false, after saying why, when the file cannot be read as one.
bool ReadSplitFile(QxStatementTexts& parts, std::vector<std::string>& ignored)
{
    std::string text;
    const std::string& path = Given().tokenlist;
    if (!ReadInput(path, text))
        return false;
    const QxTextVerdict verdict = QxSplitText::Read(text, parts);
    if (!verdict.Accepted()) {
        // The member a reason names is the file's own text.
        const std::string reason = QxTextVerdict{verdict.refusal, CliText::Shown(verdict.member)}.Reason();
        Say(CliText::Shown(path) + "文件解析失败" + (reason.empty() ? "" : ":" + reason));
        return false;
    }
    for (std::string& part : parts)
        part = CStringUtil::Utf8ToAnsi(part);
    ignored = verdict.ignored;
    return true;
}

int showTokenList()
{
    Request request;
    if (!ReadRequest(false, request))
        return Failed;
    QxStatementTexts parts;
    std::vector<std::string> ignored;
    if (!ReadSplitFile(parts, ignored))
        return Failed;
    QXCompiler compiler;
    compiler.SetLogout("1", msgCompilerTest, nullptr);
    compiler.SetTextCeiling(TextCeiling());
    compiler.SetIgnoredMembers(ignored);
    const std::string tokens = compiler.GetTokenList(request, parts[QX_EVENT_CONDITION], parts[QX_PART_CONDITION],
                                                     parts[QX_TRUE_RESULT], parts[QX_FALSE_RESULT]);
    if (tokens.empty()) {
        Say("拆分语句失败！");
        return Failed;
    }
    Say("拆分语句成功！");
    Say(kOutputsHeader);
    const bool written = WriteSet(CliOutputPlan(Given().outDir, tokens));
    Say(kOutputsFooter);
    return written ? Done : Failed;
}

// Why the log cannot be written: it is a link, which could lead anywhere, or names an
// input file, which opening it would empty, an output, which would take the place of
// the lines, a file of the output folder under another name, which a run may replace
// or remove, or a file the run could wait on or harm by writing (a fifo, a socket, a
// folder, a disk). Empty when it can, also when it does not exist yet.
std::string RefusedLog()
{
    const std::string& log = Given().log;
    const std::string& outDir = Given().outDir;
    struct stat status {};
    if (lstat(log.c_str(), &status) == 0) {
        if (!CliOutputFile::TakesWrites(status.st_mode))
            return CliText::Naming("日志文件是" + CliFileStat::KindName(status.st_mode) + "，不能写入", log);
        if (IsInputFile(log))
            return CliText::Naming("日志文件就是输入文件", log);
    }
    if (CliOutputPlan::IsOutputFile(log, outDir))
        return CliText::Naming("日志文件就是输出文件", log);
    return CliOutputSet::HoldsAnotherName(outDir, log) ? CliText::Naming("日志文件就是输出目录中的文件", log) : "";
}

// Why the ceiling the command line sets cannot serve: it is no whole number of bytes
// that a host may set. Empty when it can, and for the default.
std::string RefusedCeiling()
{
    if (TextCeiling() != 0)
        return "";
    return CliText::Naming("选项" + std::string(kCeiling.shortName) + "的值应为1到" +
                               std::to_string(kMaxInputTextBytes) + "之间的字节数",
                           Given().ceiling);
}

// Why the output folder cannot take the files; empty when it can. A folder that stops
// taking them during the run is said so once the files are written.
std::string RefusedOutDir()
{
    const std::string& outDir = Given().outDir;
    struct stat status {};
    if (stat(outDir.c_str(), &status) != 0)
        return CliText::Naming(errno == ENOENT || errno == ENOTDIR ? "输出目录不存在" : kUnwritableFolder, outDir);
    if (!S_ISDIR(status.st_mode))
        return CliText::Naming("输出目录是" + CliFileStat::KindName(status.st_mode) + "，不是目录", outDir);
    if (faccessat(AT_FDCWD, outDir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return CliText::Naming(kUnwritableFolder, outDir);
    return "";
}

std::string Repeated(const std::string& option)
{
    return "选项" + option + "重复！";
}

bool IsOption(const std::string& argument)
{
    return std::any_of(std::begin(kOptions), std::end(kOptions),
                       [&](const Option* option) { return option->Names(argument); });
}

const ValueOption* ValueOptionNamed(const std::string& argument)
{
    for (const ValueOption& path : kValueOptions)
        if (path.option.Names(argument))
            return &path;
    return nullptr;
}

// Why the argument at `at` is no value of the option before it; empty when it is one.
// A value that is an option is one left out, not a path to write: "-l -o out" would
// write the log into a file named "-o".
std::string RefusedValue(const Arguments& arguments, size_t at)
{
    const std::string& option = arguments[at - 1];
    const std::string missing = "缺少选项" + option + "的值！";
    if (at == arguments.size())
        return missing;
    // An empty output folder would put every file at the root ("/outFile.json").
    if (arguments[at].empty())
        return "选项" + option + "的值为空！";
    if (IsOption(arguments[at]))
        return missing + "\n选项" + option + "的值的位置上是选项" + arguments[at] + "，不是路径";
    return "";
}

// The files, right after the first argument, in turn; why the first place that holds
// none is refused (the list ends, or runs into an option), or empty when all do.
std::string TakeFiles(const Arguments& arguments, size_t count)
{
    for (size_t at = 1; at <= count; ++at) {
        if (at == arguments.size())
            return kMissingFiles;
        const FileArgument& file = kFileArguments[at - 1];
        if (IsOption(arguments[at]))
            return kMissingFiles + std::string("\n") + file.name + "的位置上是选项" + arguments[at] + "，不是文件路径";
        Given().*file.path = arguments[at];
    }
    return "";
}

// Takes the argument at `at`, behind the files: an option, moving `at` to its value,
// which it sets, echoes and judges. Why it is refused: it is no option of this road
// (the road's first option given again), an option given again, or a value that
// cannot serve; empty when it is taken.
std::string TakeOption(const Arguments& arguments, size_t& at, const Option& mode, std::set<const ValueOption*>& taken)
{
    const std::string& argument = arguments[at];
    const ValueOption* path = ValueOptionNamed(argument);
    if (path == nullptr)
        return mode.Names(argument) ? Repeated(argument) : CliText::Naming("多余的参数", argument);
    if (!taken.insert(path).second)
        return Repeated(argument);
    const std::string refusal = RefusedValue(arguments, ++at);
    if (!refusal.empty())
        return refusal;
    Given().*path->setting = arguments[at];
    if (path->echoLabel)
        Say(path->echoLabel + CliText::Shown(path->echoedName ? path->echoedName : arguments[at]));
    return path->refusal();
}

// The output folder the command line names: the value of its first "-o" behind the
// files, the current folder when it names none, and none at all when that "-o" has no
// value that can serve, which is refused where it stands.
std::string FolderNamed(const Arguments& arguments, size_t files)
{
    for (size_t at = files + 1; at < arguments.size(); ++at)
        if (kOutput.Names(arguments[at]))
            return RefusedValue(arguments, at + 1).empty() ? arguments[at + 1] : "";
    return ".";
}

// What the first argument asks for, the files that must follow it, the road it
// takes, and whether the road's outputs replace the earlier compile's in the output
// folder. Only a road that reads files takes options.
struct Mode {
    const Option& option;
    size_t files;
    int (*road)();
    bool replacesEarlier;
};

// The arguments are judged one by one, in the order they are written, and the first
// that is refused is named; an option's value is judged where it stands, the log
// against the output folder the whole command line names, and an option left out with
// its default once the arguments are taken; then the inputs, against the files of the
// earlier compile that the road would replace or take away. All of it is done before
// any file is read or written.
bool AcceptCommandLine(const Arguments& arguments, const Mode& mode)
{
    std::string& outDir = Given().outDir;
    outDir = FolderNamed(arguments, mode.files);
    std::string refusal = TakeFiles(arguments, mode.files);
    std::set<const ValueOption*> taken;
    for (size_t at = mode.files + 1; refusal.empty() && at < arguments.size(); ++at)
        refusal = TakeOption(arguments, at, mode.option, taken);
    for (const ValueOption& path : kValueOptions)
        if (refusal.empty() && taken.count(&path) == 0)
            refusal = path.refusal();
    if (refusal.empty() && mode.replacesEarlier)
        refusal = TakenInput(CliEarlierSet(outDir, CliOutputPlan::EarlierReading(outDir)), "");
    if (!refusal.empty())
        Say(refusal);
    return refusal.empty();
}

int RunHelp()
{
    showHelp();
    return Done;
}

int RunVersion()
{
    showVersion();
    return Done;
}

const Mode kModes[] = {
    {kInput, 3, showStd, true},
    {kTokenList, 4, showTokenList, false},
    {kHelp, 0, RunHelp, false},
    {kVersion, 0, RunVersion, false},
};

// What the first argument may be, from the roads themselves, and what it was.
std::string NotARoad(const std::string& argument)
{
    std::string roads;
    for (const Mode& mode : kModes)
        roads += (roads.empty() ? "" : "、") + std::string(mode.option.shortName) + "(" + mode.option.longName + ")";
    return CliText::Naming("第一个参数应为" + roads + "之一，不是", argument);
}

int Run(const Arguments& arguments)
{
    if (arguments.empty())
        return RunHelp();
    for (const Mode& mode : kModes) {
        if (!mode.option.Names(arguments[0]))
            continue;
        if (mode.files > 0 && !AcceptCommandLine(arguments, mode))
            return WrongCommandLine;
        return mode.road();
    }
    Say(kNoRoad);
    Say(NotARoad(arguments[0]));
    return WrongCommandLine;
}

// A block held from the start of the run and given back when memory runs out, so that
// the record that says so has room. The C++ library asks for a smaller one as it loads,
// to throw std::bad_alloc from once memory has run out (71 KiB in GCC 12's); a process
// that found none for it would end with SIGABRT at its first throw. One that finds none
// for this block either is told at once that memory ran out, with neither a throw nor a
// block of its own.
constexpr size_t kReserveBytes = 128 * 1024;
void* g_reserve = nullptr;

// Standard output writes unbuffered where it finds no memory for its buffer.
void SayWithoutMemory(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

// Memory that runs out in the program itself, as it reads the files or writes the
// outputs, ends the run with the record every road gives for it; the set of outputs
// is undone as for any failure. The compile tells its own.
int main(int argc, char** argv)
{
    g_reserve = std::malloc(kReserveBytes);
    if (!g_reserve) {
        SayWithoutMemory(kOutOfMemoryLine);
        return Failed;
    }
    try {
        return Run(Arguments(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::free(g_reserve);
        g_reserve = nullptr;
        Report(kOutOfMemoryLine);
        return Failed;
    } catch (const std::exception& error) {
        Say(std::string("qxCLI内部错误:") + error.what());
        return Failed;
    }
}
