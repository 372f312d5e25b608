// qxCLI: compiles a home-automation project (user, system and project file) from disk
// into YLC, TXT and MONI files and a summary, or lists the tokens of one statement for
// an editor. Without arguments it prints its usage.
// Exit status: 0 done; 1 the compile or token list failed, an input was empty, missing
// or refused, or the outputs were refused or could not be written (then none is); 2
// the command line is wrong, which an output folder that cannot take files, and a log
// that is a link, an input or an output file, or takes no writes, make it too.
#include <cjson/cJSON.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliInputFile.h"
#include "qxCLI/CliOutputFile.h"
#include "qxCLI/CliOutputSet.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxSplitText.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/UnsafeCharacters.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Arguments = std::vector<std::string>;

enum ExitStatus : int { Done = 0, Failed = 1, WrongCommandLine = 2 };

constexpr char kCliVersion[] = "4.01.01.14";
constexpr char kVersionNotice[] = "家居规则编译工具：检查家居规则，并打包为家居控制器运行的YLC规则文件。";
// The log goes to its disk at every so many records.
constexpr int kLogRecordsPerFlush = 1000;
const std::string kUsageFrame(69, '*');
constexpr char kOutputsHeader[] = "***************输出文件******************";
constexpr char kOutputsFooter[] = "*****************************************";
constexpr char kMissingFiles[] = "缺少输入文件！";
// The longest file name, and the longest path with its terminating zero, when the
// output folder cannot say what it takes.
constexpr long kFallbackNameMax = 255;
constexpr long kFallbackPathMax = 4096;

// Where a run reads and writes. Only the output folder and the log path come from the
// command line; the file names are fixed.
std::string g_outDir = ".";
const std::string g_outFile = "outFile.json";
const std::string g_ylcFile = "outFileYlc";
const std::string g_txtFile = "outFileTxt";
const std::string g_moniFile = "outFileMoni";
const std::string g_tokenListFile = "getTokenListData";
const std::string kTokenListName = g_tokenListFile + ".json";
std::string g_log = "./qxlog.txt";
std::string g_txt;
std::string g_system;
std::string g_project;
std::string g_tokenlist;
CliOutputFile g_logOut;
// The log is opened once and then kept: opening it again by its path could reach
// another file, put there meanwhile.
bool g_logOpened = false;
int sizecount = 0;
// A log line that could not be kept fails the run; it is said once.
bool g_logLost = false;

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
    {"  输出:", nullptr},
    {nullptr, &kOutput},
    {nullptr, &kLog},
};

// The options that may stand anywhere behind a compile or token-list request, and
// what each one echoes once it is set.
const struct PathOption {
    const Option& option;
    std::string& setting;
    const char* echoLabel;
    const std::string& echoed;
} kPathOptions[] = {
    {kLog, g_log, "m_log:", g_log},
    {kOutput, g_outDir, "m_json:", g_outFile},
};

// The files a request reads, in their order on the command line behind its first
// argument.
const struct FileArgument {
    std::string& path;
    const char* name;
} kFileArguments[] = {
    {g_txt, "用户文件"},
    {g_system, "系统文件"},
    {g_project, "工程文件"},
    {g_tokenlist, "语句拆分数据文件"},
};

// The three input files, in the order they are read and checked.
const struct InputFile {
    QX_INTFILE_TYPE key;
    const std::string& path;
    const char* emptyMessage;
} kInputFiles[] = {
    {QX_FILE_TYPE_USER, g_txt, "userdata文件为空或路径错误"},
    {QX_FILE_TYPE_PROJECT, g_project, "project文件为空或路径错误"},
    {QX_FILE_TYPE_SYSTEM, g_system, "system文件为空或路径错误"},
};

// The produced files, in the order they are written and listed in the summary; each
// kind names a group's file by its prefix, the group's id and its extension.
const struct OutputKind {
    QX_OUTFILE_TYPE key;
    const std::string& prefix;
    const std::string extension;

    std::string Head() const { return prefix + "_"; }
    std::string NameFor(const std::string& id) const { return Head() + id + extension; }
    // Whether the kind gives that name to some group.
    bool Gives(const std::string& name) const
    {
        return name.size() > Head().size() + extension.size() && CStringUtil::StringStartWith(name, Head()) &&
            CStringUtil::StringEndWith(name, extension);
    }
} kOutputKinds[] = {
    {QX_FILE_TYPE_YLC, g_ylcFile, ".ylc"},
    {QX_FILE_TYPE_TXT, g_txtFile, ".txt"},
    {QX_FILE_TYPE_MONI, g_moniFile, ".json"},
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

// False, after saying why, when the file is refused; one that is missing or cannot
// be opened reads as the empty text.
bool ReadInput(const std::string& path, std::string& text)
{
    const std::string refusal = CliInputFile::Read(path, kMaxInputTextBytes, text);
    if (!refusal.empty())
        Say(refusal);
    return refusal.empty();
}

// Whether the path names one of the files the run reads, however it is written.
bool IsInputFile(const std::string& path)
{
    return std::any_of(std::begin(kFileArguments), std::end(kFileArguments),
                       [&](const FileArgument& file) { return CliFileStat::SameFile(path, file.path); });
}

void ReportLogLost()
{
    if (g_logLost)
        return;
    g_logLost = true;
    Say("文件写入失败:" + g_log);
}

// A text as a JSON string, so that a message shows every character of it.
std::string Quoted(const std::string& text)
{
    cJSON* string = cJSON_CreateString(text.c_str());
    const std::string quoted = JsonView::Print(string);
    cJSON_Delete(string);
    return quoted;
}

void echoFormat(const char* shortName, const char* longName, const char* text)
{
    std::printf("%7s, %5s, %5s\n", shortName, longName, text);
    std::fflush(stdout);
}

void showHelp()
{
    Say(kUsageFrame);
    for (const UsageLine& line : kUsageLines) {
        if (line.option)
            echoFormat(line.option->shortName, line.option->longName, line.option->help);
        else
            Say(line.heading);
    }
    Say(kUsageFrame);
}

void showVersion()
{
    Say(std::string("QXCLI version:") + kCliVersion);
    Say(GetQxSdkVersion());
    Say(kVersionNotice);
}

void OpenLog(CliOutputFile::Mode mode)
{
    g_logOpened = true;
    if (!g_logOut.Open(g_log, mode))
        ReportLogLost();
}

// The compile opened its log before it started; the token list opens its own, for
// appending, only at the first flush.
void FlushLog()
{
    if (!g_logOpened)
        OpenLog(CliOutputFile::Mode::Append);
    else if (g_logOut.IsOpen() && !g_logOut.Flush())
        ReportLogLost();
}

void CloseLog()
{
    if (!g_logOut.Close())
        ReportLogLost();
}

void msgCompilerTest(const std::string& /*sourceId*/, QXCompileLogInfo* record, void* /*user*/)
{
    if (record == nullptr)
        return;
    const std::string line = record->LogToString();
    Say(line);
    const std::string logLine = line + '\n';
    if (g_logOut.IsOpen() && !g_logOut.Write(logLine.data(), logLine.size()))
        ReportLogLost();
    if (++sizecount < kLogRecordsPerFlush)
        return;
    sizecount = 0;
    FlushLog();
}

// The three texts of a request; false, after saying so, at the first refused file, or
// the first empty one when empty texts are refused.
bool ReadRequest(bool refuseEmpty, Request& request)
{
    for (const InputFile& input : kInputFiles) {
        std::string text;
        if (!ReadInput(input.path, text))
            return false;
        if (refuseEmpty && text.empty()) {
            Say(input.emptyMessage);
            Say(CliInputFile::WhyEmpty(input.path));
            return false;
        }
        request[input.key] = std::move(text);
    }
    return true;
}

// No file name of an output may hold a character unsafe to show: a control character,
// which a terminal or a listing acts on, one that shows nothing, which makes two names
// look alike, or one of text direction, which shows a name in another order than it
// is written.
bool IsUnsafeToShow(wchar_t character)
{
    return TERMWEAVE::isUnsafeToShow(static_cast<char32_t>(character));
}

// An output group's id is part of a file name: it must name one file inside the output
// folder, no other group's, and show as it is written. An ill-formed sequence decodes
// to U+FFFD and is left to the UTF-8 check; a control byte within one still counts.
bool NamesOneFile(const std::string& id)
{
    if (id.empty() || id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos)
        return false;
    const std::wstring characters = CStringUtil::String2WString(id);
    return std::none_of(characters.begin(), characters.end(), IsUnsafeToShow);
}

// An id as a message shows it: a JSON string, each ill-formed UTF-8 sequence as U+FFFD
// and each character past ASCII that no file name may hold as its escape, so that the
// message shows in the order it is written.
std::string Shown(const std::string& id)
{
    std::wstring shown;
    for (const wchar_t character : CStringUtil::String2WString(Quoted(id))) {
        if (character < 0x80 || !IsUnsafeToShow(character)) {
            shown += character;
            continue;
        }
        char escape[sizeof "\\uffffffff"];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
        shown.append(escape, escape + std::strlen(escape));
    }
    return CStringUtil::WString2String(shown);
}

// One file of a compile's output, as it is to be written.
struct PlannedFile {
    const OutputKind& kind;
    QXFileInfo& info;
    std::string name;
    std::string path;
};

std::string InOutDir(const std::string& name)
{
    return g_outDir + "/" + name;
}

std::vector<PlannedFile> PlanFiles(const QxOutFiles& outputs)
{
    std::vector<PlannedFile> plan;
    for (const OutputKind& kind : kOutputKinds)
        for (QXFileInfo* file : outputs.Of(kind.key))
            if (file != nullptr) {
                const std::string name = kind.NameFor(file->getName());
                plan.push_back({kind, *file, name, InOutDir(name)});
            }
    return plan;
}

// What the output folder takes, from its file system.
size_t OutDirLimit(int which, long fallback)
{
    const long limit = pathconf(g_outDir.c_str(), which);
    return static_cast<size_t>(limit > 0 ? limit : fallback);
}

// Why a group's file cannot be written under its name; empty when it can. `names`
// holds the names of the files before it.
std::string RefusedGroupFile(const PlannedFile& file, size_t nameMax, std::set<std::string>& names)
{
    const std::string& id = file.info.getName();
    if (!NamesOneFile(id))
        return "不能用作文件名";
    if (!CStringUtil::IsUtf8(id))
        return "不是有效的UTF-8文本";
    if (file.name.size() > nameMax)
        return "过长，文件名长于" + std::to_string(nameMax) + "字节";
    return names.insert(file.name).second ? "" : "重复";
}

// Why no file can be written at the path; empty when one can.
std::string RefusedPath(const std::string& path, size_t pathMax)
{
    if (path.size() >= pathMax)
        return "输出文件路径长于" + std::to_string(pathMax - 1) + "字节" + CliOutputSet::kNothingWritten + ":" + path;
    if (IsInputFile(path))
        return std::string("输出文件就是输入文件") + CliOutputSet::kNothingWritten + ":" + path;
    return "";
}

// Why the files cannot all be written; empty when they can. Whatever would stop one of
// them is looked at before the first is written, so that a run writes all or none.
std::string RefusedPlan(const std::vector<PlannedFile>& plan, const std::string& summaryPath)
{
    const size_t nameMax = OutDirLimit(_PC_NAME_MAX, kFallbackNameMax);
    const size_t pathMax = OutDirLimit(_PC_PATH_MAX, kFallbackPathMax);
    std::string refusal = RefusedPath(summaryPath, pathMax);
    std::set<std::string> names;
    for (auto file = plan.begin(); refusal.empty() && file != plan.end(); ++file) {
        const std::string idRefusal = RefusedGroupFile(*file, nameMax, names);
        refusal = idRefusal.empty()
            ? RefusedPath(file->path, pathMax)
            : "输出组编号" + Shown(file->info.getName()) + idRefusal + CliOutputSet::kNothingWritten;
    }
    return refusal;
}

// Each file in the summary's array of its kind.
std::string Summary(const std::vector<PlannedFile>& plan)
{
    cJSON* summary = cJSON_CreateObject();
    for (const OutputKind& kind : kOutputKinds)
        cJSON_AddArrayToObject(summary, QxOutFileName(kind.key));
    for (const PlannedFile& file : plan)
        cJSON_AddItemToArray(cJSON_GetObjectItemCaseSensitive(summary, QxOutFileName(file.kind.key)),
                             QxFileJson::Entry(file.info, file.path));
    const std::string printed = JsonView::Print(summary);
    cJSON_Delete(summary);
    return printed;
}

// Writes every produced file and the summary, all or none; false when they could not
// be written. The summary is added last, which makes it the set's marker.
bool outFileJson(const QxOutFiles& outputs)
{
    const std::string summaryPath = InOutDir(g_outFile);
    const std::vector<PlannedFile> plan = PlanFiles(outputs);
    const std::string refusal = RefusedPlan(plan, summaryPath);
    if (!refusal.empty()) {
        Say(refusal);
        return false;
    }
    CliOutputSet set(g_outDir);
    for (const PlannedFile& file : plan)
        set.Add(file.name, file.info.getData(), static_cast<size_t>(std::max(file.info.getDataSize(), 0)));
    const std::string summary = Summary(plan);
    set.Add(g_outFile, summary.data(), summary.size());
    if (!set.Commit()) {
        SayLines(set.Failure());
        return false;
    }
    Say("outFile文件:" + summaryPath);
    for (const PlannedFile& file : plan)
        Say(std::string(QxOutFileName(file.kind.key)) + "文件:" + file.path);
    return true;
}

// A road that got to its outputs succeeds only when every file and log line was kept.
int Outcome(bool written)
{
    return written && !g_logLost ? Done : Failed;
}

long CpuMilliseconds()
{
    return static_cast<long>(std::clock()) / (CLOCKS_PER_SEC / 1000);
}

int showStd()
{
    Request request;
    if (!ReadRequest(true, request))
        return Failed;
    OpenLog(CliOutputFile::Mode::Truncate);
    QXCompiler compiler;
    compiler.SetLogout("1", msgCompilerTest, nullptr);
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
    CloseLog();
    Say(kOutputsFooter);
    return Outcome(written);
}

// The statement's parts from the split file, a missing one being empty; false, after
// saying why, when the file cannot be read as one.
bool ReadSplitFile(QxStatementTexts& parts)
{
    std::string text;
    if (!ReadInput(g_tokenlist, text))
        return false;
    const QxTextVerdict verdict = QxSplitText::Read(text, parts);
    if (!verdict.Accepted()) {
        const std::string reason = verdict.Reason();
        Say(g_tokenlist + "文件解析失败" + (reason.empty() ? "" : ":" + reason));
        return false;
    }
    for (std::string& part : parts)
        part = CStringUtil::Utf8ToAnsi(part);
    return true;
}

int showTokenList()
{
    Request request;
    if (!ReadRequest(false, request))
        return Failed;
    QxStatementTexts parts;
    if (!ReadSplitFile(parts))
        return Failed;
    QXCompiler compiler;
    compiler.SetLogout("1", msgCompilerTest, nullptr);
    const std::string tokens = compiler.GetTokenList(request, parts[QX_EVENT_CONDITION], parts[QX_PART_CONDITION],
                                                     parts[QX_TRUE_RESULT], parts[QX_FALSE_RESULT]);
    if (tokens.empty()) {
        Say("拆分语句失败！");
        return Failed;
    }
    Say("拆分语句成功！");
    Say(kOutputsHeader);
    const std::string path = InOutDir(kTokenListName);
    const std::string refusal = RefusedPath(path, OutDirLimit(_PC_PATH_MAX, kFallbackPathMax));
    if (!refusal.empty()) {
        Say(refusal);
        Say(kOutputsFooter);
        return Failed;
    }
    CliOutputSet set(g_outDir);
    set.Add(kTokenListName, tokens.data(), tokens.size());
    const bool written = set.Commit();
    if (written)
        Say("GetTokenList文件:" + path);
    else
        SayLines(set.Failure());
    Say(kOutputsFooter);
    return Outcome(written);
}

// Why the option at `at` has no value to take; empty when it has one.
std::string RefusedValue(const Arguments& arguments, size_t at)
{
    if (at + 1 == arguments.size())
        return "缺少选项" + arguments[at] + "的值！";
    // An empty output folder would put every file at the root ("/outFile.json").
    if (arguments[at + 1].empty())
        return "选项" + arguments[at] + "的值为空！";
    return "";
}

// "-l" and "-o" are looked for at every position, the file positions included. The value
// after an option is not skipped, so it is looked at as an option in turn.
bool ScanPathOptions(const Arguments& arguments)
{
    for (size_t at = 0; at < arguments.size(); ++at)
        for (const PathOption& path : kPathOptions) {
            if (!path.option.Names(arguments[at]))
                continue;
            const std::string refusal = RefusedValue(arguments, at);
            if (!refusal.empty()) {
                Say(refusal);
                return false;
            }
            path.setting = arguments[at + 1];
            Say(path.echoLabel + path.echoed);
        }
    return true;
}

// Whether a file of that name in the output folder is one that a run writes there.
bool IsOutputName(const std::string& name)
{
    return name == g_outFile || name == kTokenListName ||
        std::any_of(std::begin(kOutputKinds), std::end(kOutputKinds),
                    [&](const OutputKind& kind) { return kind.Gives(name); });
}

// Whether the path names a file that a run writes into the output folder. Which groups
// there are is known only after the compile, so every name an output may have counts.
bool IsOutputFile(const std::string& path)
{
    return IsOutputName(CliFileStat::NameOf(path)) && CliFileStat::SameFile(CliFileStat::FolderOf(path), g_outDir);
}

// Why the log cannot be written: it is a link, which could lead anywhere, or names an
// input file, which opening it would empty, an output, which would take the place of
// the lines, or a file the run could wait on or harm by writing (a fifo, a socket, a
// folder, a disk). Empty when it can, also when it does not exist yet.
std::string RefusedLog()
{
    struct stat status {};
    if (lstat(g_log.c_str(), &status) == 0) {
        if (!CliOutputFile::TakesWrites(status.st_mode))
            return "日志文件是" + CliFileStat::KindName(status.st_mode) + "，不能写入:" + g_log;
        if (IsInputFile(g_log))
            return "日志文件就是输入文件:" + g_log;
    }
    return IsOutputFile(g_log) ? "日志文件就是输出文件:" + g_log : "";
}

// Why the output folder cannot take the files; empty when it can. A folder that stops
// taking them during the run is said so once the files are written.
std::string RefusedOutDir()
{
    struct stat status {};
    if (stat(g_outDir.c_str(), &status) != 0)
        return (errno == ENOENT || errno == ENOTDIR ? "输出目录不存在:" : "输出目录不能写入:") + g_outDir;
    if (!S_ISDIR(status.st_mode))
        return "输出目录是" + CliFileStat::KindName(status.st_mode) + "，不是目录:" + g_outDir;
    if (faccessat(AT_FDCWD, g_outDir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "输出目录不能写入:" + g_outDir;
    return "";
}

bool IsPathOption(const std::string& argument)
{
    return std::any_of(std::begin(kPathOptions), std::end(kPathOptions),
                       [&](const PathOption& path) { return path.option.Names(argument); });
}

// The first `count` file arguments; false, after saying so, when the list runs into an
// option, which the scan took as one.
bool TakeFiles(const Arguments& arguments, size_t count)
{
    for (size_t at = 0; at < count; ++at) {
        const std::string& argument = arguments[at + 1];
        if (IsPathOption(argument)) {
            Say(kMissingFiles);
            Say(std::string(kFileArguments[at].name) + "的位置上是选项" + argument + "，不是文件路径");
            return false;
        }
        kFileArguments[at].path = argument;
    }
    return true;
}

// The options are taken, the files named, and the output folder and the log looked at
// before any file is read or written.
bool AcceptCommandLine(const Arguments& arguments, size_t files)
{
    if (!ScanPathOptions(arguments) || !TakeFiles(arguments, files))
        return false;
    std::string refusal = RefusedOutDir();
    if (refusal.empty())
        refusal = RefusedLog();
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

// What the first argument asks for, the files that must follow it, and the road it
// takes. Only a road that reads files takes options.
const struct Mode {
    const Option& option;
    size_t files;
    int (*road)();
} kModes[] = {
    {kInput, 3, showStd},
    {kTokenList, 4, showTokenList},
    {kHelp, 0, RunHelp},
    {kVersion, 0, RunVersion},
};

int Run(const Arguments& arguments)
{
    if (arguments.empty())
        return RunHelp();
    for (const Mode& mode : kModes) {
        if (!mode.option.Names(arguments[0]))
            continue;
        if (arguments.size() <= mode.files) {
            Say(kMissingFiles);
            return WrongCommandLine;
        }
        if (mode.files > 0 && !AcceptCommandLine(arguments, mode.files))
            return WrongCommandLine;
        return mode.road();
    }
    Say("指令错误，请输入-h(--help)可以查看使用方式");
    return WrongCommandLine;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(Arguments(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        Say(std::string("qxCLI内部错误:") + error.what());
        return Failed;
    }
}
