#include "qxCLI/CliOutputPlan.h"

#include <cjson/cJSON.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string_view>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliOutputSet.h"
#include "qxCLI/CliText.h"
#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxGroupId.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"

using namespace QuixaLanugage;

namespace {

constexpr char g_ylcFile[] = "outFileYlc";
constexpr char g_txtFile[] = "outFileTxt";
constexpr char g_moniFile[] = "outFileMoni";
constexpr char kJsonExtension[] = ".json";
constexpr char kSummaryLabel[] = "outFile";
constexpr char kTokenListLabel[] = "GetTokenList";
// The longest file name, and the longest path with its terminating zero, when the
// output folder cannot say what it takes.
constexpr long kFallbackNameMax = 255;
constexpr long kFallbackPathMax = 4096;

// The produced files, in the order they are written and listed in the summary; each
// kind names a group's file by its prefix, the group's id and its extension.
constexpr struct OutputKind {
    QX_OUTFILE_TYPE key;
    std::string_view prefix;
    std::string_view extension;

    std::string Head() const { return std::string(prefix) + "_"; }
    std::string NameFor(const std::string& id) const { return Head() + id + std::string(extension); }
    size_t NameSize(const std::string& id) const { return Head().size() + id.size() + extension.size(); }
    // The id in a name the kind gives.
    std::string IdOf(const std::string& name) const
    {
        return name.substr(Head().size(), name.size() - Head().size() - extension.size());
    }
    // Whether the kind gives that name to some group.
    bool Gives(const std::string& name) const
    {
        return name.size() > Head().size() + extension.size() && CStringUtil::StringStartWith(name, Head()) &&
            CStringUtil::StringEndWith(name, std::string(extension));
    }
} kOutputKinds[] = {
    {QX_FILE_TYPE_YLC, g_ylcFile, ".ylc"},
    {QX_FILE_TYPE_TXT, g_txtFile, ".txt"},
    {QX_FILE_TYPE_MONI, g_moniFile, kJsonExtension},
};

std::string TokenListName()
{
    return CliOutputPlan::g_tokenListFile + std::string(kJsonExtension);
}

// What the output folder takes, from its file system.
size_t FolderLimit(const std::string& folder, int which, long fallback)
{
    const long limit = pathconf(folder.c_str(), which);
    return static_cast<size_t>(limit > 0 ? limit : fallback);
}

// Why a group's id cannot name its file of the kind, whichever other groups there are;
// empty when it can. This compile's ids have passed the group-id rule already, but
// names read back from an earlier run's summary have not, so the rule is applied
// here too, before this folder's own limit. The name is measured before it is made:
// an id may be as long as the project file.
std::string WhyNoFileName(const OutputKind& kind, const std::string& id, size_t nameMax)
{
    if (const char* why = QxGroupId::WhyNoFileName(id))
        return why;
    if (kind.NameSize(id) > nameMax)
        return "过长，文件名长于" + std::to_string(nameMax) + "字节";
    return "";
}

// Why the ids of the outputs cannot all name their files, the message to print; empty
// when they can. The files are taken in the order they are written.
std::string RefusedIds(const QxOutFiles& outputs, size_t nameMax)
{
    for (const OutputKind& kind : kOutputKinds) {
        for (const QXFileInfo* file : outputs.Of(kind.key)) {
            if (file == nullptr)
                continue;
            const std::string refusal = WhyNoFileName(kind, file->getName(), nameMax);
            if (!refusal.empty())
                return "输出组编号" + QxGroupId::Shown(file->getName()) + refusal + CliOutputSet::kNothingWritten;
        }
    }
    return "";
}

// The kind's file name for a group of that id when the id can name it; empty otherwise.
std::string GroupFileName(const OutputKind& kind, const std::string& id, size_t nameMax)
{
    return WhyNoFileName(kind, id, nameMax).empty() ? kind.NameFor(id) : "";
}

bool IsGroupFileName(const std::string& name, size_t nameMax)
{
    return std::any_of(std::begin(kOutputKinds), std::end(kOutputKinds), [&](const OutputKind& kind) {
        return kind.Gives(name) && GroupFileName(kind, kind.IdOf(name), nameMax) == name;
    });
}

// A summary as a compile writes it, read from its beginning: its punctuation and
// member names, each where it must stand, its texts and its lists of statement
// numbers. Each step moves on only when it takes what it asks for, so that a text in
// another shape is read no further than where it goes astray, in time linear in its
// size and with no more than one text held at a time.
class SummaryText {
public:
    explicit SummaryText(const std::string& text) : text(text) {}

    bool Take(const std::string& literal)
    {
        if (text.compare(at, literal.size(), literal) != 0)
            return false;
        at += literal.size();
        return true;
    }

    // A JSON text, read as the JSON reader reads it.
    bool TakeText(std::string& value)
    {
        if (at >= text.size() || text[at] != '"')
            return false;
        size_t end = at + 1;
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size())
            return false;
        const OwnedJson read(JsonView::Parse(text.substr(at, end + 1 - at).c_str()), cJSON_Delete);
        const char* readText = JsonView::Text(read.get());
        if (readText == nullptr)
            return false;
        value = readText;
        at = end + 1;
        return true;
    }

    // Whole numbers, as a compile prints them, joined by commas; none at all too.
    bool TakeNumbers()
    {
        if (!TakeNumber())
            return true;
        while (Take(","))
            if (!TakeNumber())
                return false;
        return true;
    }

    bool AtEnd() const { return at == text.size(); }

private:
    bool TakeNumber()
    {
        const size_t start = at;
        Take("-");
        const size_t digits = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        if (at == digits)
            at = start;
        return at > digits;
    }

    const std::string& text;
    size_t at = 0;
};

// The name of the file an entry of a summary's list of that kind names: {"ylcId": id,
// "logicNoList": [numbers], "content": the path of the group's file}. The summary
// lies in the output folder, so whatever folder the path names the file in (the
// folder as the earlier run was given it, from whatever folder it ran in), the file
// is the group's in this folder. Empty when the entry is otherwise.
std::string TakeEntry(SummaryText& summary, const OutputKind& kind, size_t nameMax)
{
    std::string id;
    std::string content;
    if (!(summary.Take(R"({"ylcId":)") && summary.TakeText(id) && summary.Take(R"(,"logicNoList":[)") &&
          summary.TakeNumbers() && summary.Take(R"(],"content":)") && summary.TakeText(content) && summary.Take("}")))
        return "";
    const std::string name = GroupFileName(kind, id, nameMax);
    return !name.empty() && CStringUtil::StringEndWith(content, "/" + name) ? name : "";
}

// The entries of the summary's list of that kind, from its opening bracket to its
// closing one; false when one of them is otherwise.
bool TakeList(SummaryText& summary, const OutputKind& kind, size_t nameMax, std::set<std::string>& listed)
{
    if (!summary.Take("\"" + std::string(QxOutFileName(kind.key)) + "\":["))
        return false;
    if (summary.Take("]"))
        return true;
    do {
        const std::string name = TakeEntry(summary, kind, nameMax);
        if (name.empty())
            return false;
        listed.insert(name);
    } while (summary.Take(","));
    return summary.Take("]");
}

// Adds the names of the files the summary lists, when every entry of it names one,
// and it is in the shape a compile writes it: an object of one list for each kind, in
// their order; false, adding none, otherwise. A zero character would end a text
// unseen.
bool AddListed(const std::string& text, size_t nameMax, std::set<std::string>& names)
{
    if (text.find('\0') != std::string::npos || JsonView::ZeroEscapeAt(text, 0) != std::string::npos)
        return false;
    SummaryText summary(text);
    std::set<std::string> listed;
    bool taken = summary.Take("{");
    for (const OutputKind& kind : kOutputKinds)
        taken = taken && (&kind == kOutputKinds || summary.Take(",")) && TakeList(summary, kind, nameMax, listed);
    if (!taken || !summary.Take("}") || !summary.AtEnd())
        return false;
    names.insert(listed.begin(), listed.end());
    return true;
}

// Why no file can be written at the path; empty when one can.
std::string RefusedPath(const std::string& path, size_t pathMax, CliOutputPlan::InputTest isInput)
{
    if (path.size() >= pathMax)
        return CliText::Naming(
            "输出文件路径长于" + std::to_string(pathMax - 1) + "字节" + CliOutputSet::kNothingWritten, path);
    if (isInput(path))
        return CliText::Naming(std::string("输出文件就是输入文件") + CliOutputSet::kNothingWritten, path);
    return "";
}

} // namespace

// An id that names no file is refused before any name, path or summary is made of it:
// such an id may be as long as the project file, and each of them would copy it. The
// summary's file stays planned, the marker whose path the refusal looks at first.
CliOutputPlan::CliOutputPlan(const std::string& folder, const QxOutFiles& outputs)
    : folder(folder),
      idRefusal(RefusedIds(outputs, FolderLimit(folder, _PC_NAME_MAX, kFallbackNameMax)))
{
    if (idRefusal.empty()) {
        for (const OutputKind& kind : kOutputKinds)
            for (QXFileInfo* file : outputs.Of(kind.key))
                if (file != nullptr)
                    Add(kind.NameFor(file->getName()), QxOutFileName(kind.key), file->getData(),
                        static_cast<size_t>(std::max(file->getDataSize(), 0)), file);
        summary = Summary();
    }
    Add(g_outFile, kSummaryLabel, summary.data(), summary.size(), nullptr);
}

CliOutputPlan::CliOutputPlan(const std::string& folder, const std::string& tokens) : folder(folder)
{
    Add(TokenListName(), kTokenListLabel, tokens.data(), tokens.size(), nullptr);
}

bool CliOutputPlan::IsOutputFile(const std::string& path, const std::string& folder)
{
    const std::string name = CliFileStat::NameOf(path);
    const bool outputName = name == g_outFile || name == TokenListName() ||
        std::any_of(std::begin(kOutputKinds), std::end(kOutputKinds),
                    [&](const OutputKind& kind) { return kind.Gives(name); });
    return outputName && CliFileStat::SameFile(CliFileStat::FolderOf(path), folder);
}

// The marker's path first, then the groups' ids, then each produced file's path, all
// before the marker, in turn.
std::string CliOutputPlan::Refusal(InputTest isInput) const
{
    const size_t pathMax = FolderLimit(folder, _PC_PATH_MAX, kFallbackPathMax);
    std::string refusal = RefusedPath(files.back().path, pathMax, isInput);
    if (refusal.empty())
        refusal = idRefusal;
    for (size_t at = 0; refusal.empty() && at + 1 < files.size(); ++at)
        refusal = RefusedPath(files[at].path, pathMax, isInput);
    return refusal;
}

const std::vector<CliOutputPlan::File>& CliOutputPlan::Files() const
{
    return files;
}

CliEarlierSet::Reading CliOutputPlan::EarlierReading(const std::string& folder)
{
    const size_t nameMax = FolderLimit(folder, _PC_NAME_MAX, kFallbackNameMax);
    return {g_outFile, [nameMax](const std::string& name) { return IsGroupFileName(name, nameMax); },
            [nameMax](const std::string& summary, std::set<std::string>& names) {
                return AddListed(summary, nameMax, names);
            }};
}

bool CliOutputPlan::ReplacesEarlier() const
{
    return !summary.empty();
}

std::vector<std::string> CliOutputPlan::Stale(const CliEarlierSet& earlier) const
{
    std::set<std::string> stale = earlier.Names();
    for (const File& file : files)
        stale.erase(file.name);
    return {stale.begin(), stale.end()};
}

std::string CliOutputPlan::InFolder(const std::string& name) const
{
    return folder + "/" + name;
}

void CliOutputPlan::Add(const std::string& name, const char* label, const char* data, size_t size, QXFileInfo* produced)
{
    files.push_back({name, InFolder(name), label, data, size, produced});
}

// Each produced file in the summary's array of its kind. Throws std::bad_alloc when
// cJSON found no memory for a part of it, which would be missing unseen.
std::string CliOutputPlan::Summary() const
{
    const OwnedJson listing(TERMWEAVE::CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    for (const OutputKind& kind : kOutputKinds)
        TERMWEAVE::CheckedJson::Add(listing.get(), QxOutFileName(kind.key), cJSON_CreateArray());
    for (const File& file : files)
        TERMWEAVE::CheckedJson::Append(cJSON_GetObjectItemCaseSensitive(listing.get(), file.label),
                                       QxFileJson::Entry(*file.produced, file.path));
    return JsonView::Print(listing.get());
}
