#include "qxCLI/CliOutputPlan.h"

#include <cjson/cJSON.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliOutputSet.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/UnsafeCharacters.h"

using namespace QuixaLanugage;

const std::string CliOutputPlan::g_outFile = "outFile.json";
const std::string CliOutputPlan::g_tokenListFile = "getTokenListData";

namespace {

const std::string g_ylcFile = "outFileYlc";
const std::string g_txtFile = "outFileTxt";
const std::string g_moniFile = "outFileMoni";
const std::string kTokenListName = CliOutputPlan::g_tokenListFile + ".json";
constexpr char kSummaryLabel[] = "outFile";
constexpr char kTokenListLabel[] = "GetTokenList";
// The longest file name, and the longest path with its terminating zero, when the
// output folder cannot say what it takes.
constexpr long kFallbackNameMax = 255;
constexpr long kFallbackPathMax = 4096;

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

// A text as a JSON string, so that a message shows every character of it.
std::string Quoted(const std::string& text)
{
    cJSON* string = cJSON_CreateString(text.c_str());
    const std::string quoted = JsonView::Print(string);
    cJSON_Delete(string);
    return quoted;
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

// What the output folder takes, from its file system.
size_t FolderLimit(const std::string& folder, int which, long fallback)
{
    const long limit = pathconf(folder.c_str(), which);
    return static_cast<size_t>(limit > 0 ? limit : fallback);
}

// Why a group's file cannot be written under its name; empty when it can. `names`
// holds the names of the files before it.
std::string RefusedGroupFile(const CliOutputPlan::File& file, size_t nameMax, std::set<std::string>& names)
{
    const std::string& id = file.produced->getName();
    if (!NamesOneFile(id))
        return "不能用作文件名";
    if (!CStringUtil::IsUtf8(id))
        return "不是有效的UTF-8文本";
    if (file.name.size() > nameMax)
        return "过长，文件名长于" + std::to_string(nameMax) + "字节";
    return names.insert(file.name).second ? "" : "重复";
}

// Why no file can be written at the path; empty when one can.
std::string RefusedPath(const std::string& path, size_t pathMax, CliOutputPlan::InputTest isInput)
{
    if (path.size() >= pathMax)
        return "输出文件路径长于" + std::to_string(pathMax - 1) + "字节" + CliOutputSet::kNothingWritten + ":" + path;
    if (isInput(path))
        return std::string("输出文件就是输入文件") + CliOutputSet::kNothingWritten + ":" + path;
    return "";
}

} // namespace

CliOutputPlan::CliOutputPlan(const std::string& folder, const QxOutFiles& outputs) : folder(folder)
{
    for (const OutputKind& kind : kOutputKinds)
        for (QXFileInfo* file : outputs.Of(kind.key))
            if (file != nullptr)
                Add(kind.NameFor(file->getName()), QxOutFileName(kind.key), file->getData(),
                    static_cast<size_t>(std::max(file->getDataSize(), 0)), file);
    summary = Summary();
    Add(g_outFile, kSummaryLabel, summary.data(), summary.size(), nullptr);
}

CliOutputPlan::CliOutputPlan(const std::string& folder, const std::string& tokens) : folder(folder)
{
    Add(kTokenListName, kTokenListLabel, tokens.data(), tokens.size(), nullptr);
}

bool CliOutputPlan::IsOutputFile(const std::string& path, const std::string& folder)
{
    const std::string name = CliFileStat::NameOf(path);
    const bool outputName = name == g_outFile || name == kTokenListName ||
        std::any_of(std::begin(kOutputKinds), std::end(kOutputKinds),
                    [&](const OutputKind& kind) { return kind.Gives(name); });
    return outputName && CliFileStat::SameFile(CliFileStat::FolderOf(path), folder);
}

// The marker's path first, then each produced file, all before the marker, in turn.
std::string CliOutputPlan::Refusal(InputTest isInput) const
{
    const size_t nameMax = FolderLimit(folder, _PC_NAME_MAX, kFallbackNameMax);
    const size_t pathMax = FolderLimit(folder, _PC_PATH_MAX, kFallbackPathMax);
    std::string refusal = RefusedPath(files.back().path, pathMax, isInput);
    std::set<std::string> names;
    for (size_t at = 0; refusal.empty() && at + 1 < files.size(); ++at) {
        const File& file = files[at];
        const std::string idRefusal = RefusedGroupFile(file, nameMax, names);
        refusal = idRefusal.empty()
            ? RefusedPath(file.path, pathMax, isInput)
            : "输出组编号" + Shown(file.produced->getName()) + idRefusal + CliOutputSet::kNothingWritten;
    }
    return refusal;
}

const std::vector<CliOutputPlan::File>& CliOutputPlan::Files() const
{
    return files;
}

std::string CliOutputPlan::InFolder(const std::string& name) const
{
    return folder + "/" + name;
}

void CliOutputPlan::Add(const std::string& name, const char* label, const char* data, size_t size, QXFileInfo* produced)
{
    files.push_back({name, InFolder(name), label, data, size, produced});
}

// Each produced file in the summary's array of its kind.
std::string CliOutputPlan::Summary() const
{
    cJSON* listing = cJSON_CreateObject();
    for (const OutputKind& kind : kOutputKinds)
        cJSON_AddArrayToObject(listing, QxOutFileName(kind.key));
    for (const File& file : files)
        cJSON_AddItemToArray(cJSON_GetObjectItemCaseSensitive(listing, file.label),
                             QxFileJson::Entry(*file.produced, file.path));
    const std::string printed = JsonView::Print(listing);
    cJSON_Delete(listing);
    return printed;
}
