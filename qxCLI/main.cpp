// qxCLI: compiles a home-automation project (user, system and project file) from disk
// into YLC, TXT and MONI files and a summary, or lists the tokens of one statement for
// an editor. Without arguments it prints its usage.
// Exit status: 0 done; 1 the compile or token list failed, an input was empty or could
// not be read, or an output could not be written; 2 the command line is wrong.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxOutFiles.h"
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
constexpr int kLogRecordsPerOpen = 1000;
const std::string kUsageFrame(69, '*');
constexpr char kOutputsHeader[] = "***************输出文件******************";
constexpr char kOutputsFooter[] = "*****************************************";

// Where a run reads and writes. Only the output folder and the log path come from the
// command line; the file names are fixed.
std::string g_outDir = ".";
const std::string g_outFile = "outFile.json";
const std::string g_ylcFile = "outFileYlc";
const std::string g_txtFile = "outFileTxt";
const std::string g_moniFile = "outFileMoni";
const std::string g_tokenListFile = "getTokenListData";
std::string g_log = "./qxlog.txt";
std::string g_txt;
std::string g_system;
std::string g_project;
std::string g_tokenlist;
std::ofstream g_logOut;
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

// The produced files, in the order they are written and listed in the summary.
const struct OutputKind {
    QX_OUTFILE_TYPE key;
    const std::string& prefix;
    const char* extension;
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

// A file that cannot be opened reads as an empty text.
std::string ReadInput(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReportUnwritten(const std::string& path)
{
    Say("文件写入失败:" + path);
}

void ReportLogLost()
{
    if (g_logLost)
        return;
    g_logLost = true;
    ReportUnwritten(g_log);
}

bool WriteFile(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (!out.fail())
        return true;
    ReportUnwritten(path);
    return false;
}

std::string PrintJson(const cJSON* json)
{
    char* printed = cJSON_PrintUnformatted(json);
    const std::string text = printed ? printed : "";
    cJSON_free(printed);
    return text;
}

// A text as a JSON string, so that a message shows every byte of it.
std::string Quoted(const std::string& text)
{
    cJSON* string = cJSON_CreateString(text.c_str());
    const std::string quoted = PrintJson(string);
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

// The log file is closed and opened again for appending every thousand records; it
// keeps every line of the run.
void OpenLog(std::ios::openmode mode)
{
    g_logOut.close();
    g_logOut.clear();
    g_logOut.open(g_log, mode | std::ios::out | std::ios::binary);
    if (!g_logOut.is_open())
        ReportLogLost();
}

void msgCompilerTest(const std::string& /*sourceId*/, QXCompileLogInfo* record, void* /*user*/)
{
    if (record == nullptr)
        return;
    const std::string line = record->LogToString();
    Say(line);
    if (g_logOut.is_open() && !(g_logOut << line << '\n' << std::flush))
        ReportLogLost();
    if (++sizecount < kLogRecordsPerOpen)
        return;
    sizecount = 0;
    OpenLog(std::ios::app);
}

// The three texts of a request; false, after saying so, at the first empty one when
// empty texts are refused.
bool ReadRequest(bool refuseEmpty, Request& request)
{
    for (const InputFile& input : kInputFiles) {
        std::string text = ReadInput(input.path);
        if (refuseEmpty && text.empty()) {
            Say(input.emptyMessage);
            return false;
        }
        request[input.key] = std::move(text);
    }
    return true;
}

// An output group's id is part of a file name: it must name one file inside the output
// folder, and no other group's.
bool NamesOneFile(const std::string& id)
{
    if (id.empty() || id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos)
        return false;
    for (const unsigned char byte : id)
        if (byte < 0x20 || byte == 0x7F)
            return false;
    return true;
}

// Why the output files cannot be named after their groups; empty when they can.
std::string RefusedGroupId(const QxOutFiles& outputs)
{
    for (const OutputKind& kind : kOutputKinds) {
        std::set<std::string> seen;
        for (const QXFileInfo* file : outputs.Of(kind.key)) {
            if (file == nullptr)
                continue;
            const std::string& id = file->getName();
            if (!NamesOneFile(id))
                return "输出组编号" + Quoted(id) + "不能用作文件名，未写出任何文件";
            if (!seen.insert(id).second)
                return "输出组编号" + Quoted(id) + "重复，未写出任何文件";
        }
    }
    return "";
}

// Writes every produced file and the summary of those written; false when anything
// could not be written.
bool outFileJson(const QxOutFiles& outputs)
{
    const std::string refusal = RefusedGroupId(outputs);
    if (!refusal.empty()) {
        Say(refusal);
        return false;
    }
    const std::string summaryPath = g_outDir + "/" + g_outFile;
    Say("outFile文件:" + summaryPath);
    cJSON* summary = cJSON_CreateObject();
    bool allWritten = true;
    for (const OutputKind& kind : kOutputKinds) {
        cJSON* written = cJSON_AddArrayToObject(summary, QxOutFileName(kind.key));
        for (QXFileInfo* file : outputs.Of(kind.key)) {
            if (file == nullptr)
                continue;
            const std::string path = g_outDir + "/" + kind.prefix + "_" + file->getName() + kind.extension;
            Say(std::string(QxOutFileName(kind.key)) + "文件:" + path);
            if (WriteFile(path, file->getData(), static_cast<size_t>(std::max(file->getDataSize(), 0))))
                cJSON_AddItemToArray(written, QxFileJson::Entry(*file, path));
            else
                allWritten = false;
        }
    }
    const std::string printed = PrintJson(summary);
    cJSON_Delete(summary);
    return WriteFile(summaryPath, printed.data(), printed.size()) && allWritten;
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
    OpenLog(std::ios::trunc);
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
    g_logOut.close();
    Say(kOutputsFooter);
    return Outcome(written);
}

// The statement's parts from the split file, a missing one being empty; false, after
// saying why, when the file cannot be read as one.
bool ReadSplitFile(QxStatementTexts& parts)
{
    const QxTextVerdict verdict = QxSplitText::Read(ReadInput(g_tokenlist), parts);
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
    ReadRequest(false, request);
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
    const std::string path = g_outDir + "/" + g_tokenListFile + ".json";
    Say("GetTokenList文件:" + path);
    const bool written = WriteFile(path, tokens.data(), tokens.size());
    Say(kOutputsFooter);
    return Outcome(written);
}

// "-l" and "-o" are looked for at every position, the file positions included. The value
// after an option is not skipped, so it is looked at as an option in turn.
bool ScanPathOptions(const Arguments& arguments)
{
    for (size_t at = 0; at < arguments.size(); ++at)
        for (const PathOption& path : kPathOptions) {
            if (!path.option.Names(arguments[at]))
                continue;
            if (at + 1 == arguments.size()) {
                Say("缺少选项" + arguments[at] + "的值！");
                return false;
            }
            path.setting = arguments[at + 1];
            Say(path.echoLabel + path.echoed);
        }
    return true;
}

void TakeInputFiles(const Arguments& arguments)
{
    g_txt = arguments[1];
    g_system = arguments[2];
    g_project = arguments[3];
}

int RunCompile(const Arguments& arguments)
{
    TakeInputFiles(arguments);
    return ScanPathOptions(arguments) ? showStd() : WrongCommandLine;
}

int RunTokenList(const Arguments& arguments)
{
    TakeInputFiles(arguments);
    g_tokenlist = arguments[4];
    return ScanPathOptions(arguments) ? showTokenList() : WrongCommandLine;
}

int RunHelp(const Arguments&)
{
    showHelp();
    return Done;
}

int RunVersion(const Arguments&)
{
    showVersion();
    return Done;
}

// What the first argument asks for, and how many arguments it needs in all.
const struct Mode {
    const Option& option;
    size_t argumentsNeeded;
    int (*run)(const Arguments&);
} kModes[] = {
    {kInput, 4, RunCompile},
    {kTokenList, 5, RunTokenList},
    {kHelp, 1, RunHelp},
    {kVersion, 1, RunVersion},
};

int Run(const Arguments& arguments)
{
    if (arguments.empty())
        return RunHelp(arguments);
    for (const Mode& mode : kModes) {
        if (!mode.option.Names(arguments[0]))
            continue;
        if (arguments.size() < mode.argumentsNeeded) {
            Say("缺少输入文件！");
            return WrongCommandLine;
        }
        return mode.run(arguments);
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
