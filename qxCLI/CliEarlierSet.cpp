#include "qxCLI/CliEarlierSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliHiddenFolder.h"
#include "qxCLI/CliInputFile.h"
#include "qxCLI/CliText.h"

namespace {

// What a summary not taken leaves, and why it is not.
constexpr char kSummaryNotTaken[] = "，未按它删除上次编译的文件";
std::string BudgetWords()
{
    return "读取上限" + std::to_string(CliEarlierSet::kBudget) + "字节";
}

// The regular file of that name in the open folder, and its status, or -1: a link is
// not followed, and a fifo put there meanwhile cannot stop the run.
int OpenRegular(int folder, const char* name, struct stat& status)
{
    const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        return file;
    if (file >= 0)
        close(file);
    return -1;
}

} // namespace

CliEarlierSet::CliEarlierSet(int folder, const std::string& folderPath, const std::string& own, const Reading& reading)
    : folder(folder),
      folderPath(folderPath),
      own(own)
{
    ReadSummary(reading);
    ReadRecords(reading);
}

CliEarlierSet::CliEarlierSet(const std::string& folderPath, const Reading& reading)
    : CliEarlierSet(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folderPath, "", reading)
{
    owned = folder;
}

CliEarlierSet::~CliEarlierSet()
{
    if (owned >= 0)
        close(owned);
}

const std::set<std::string>& CliEarlierSet::Names() const
{
    return names;
}

const std::vector<std::string>& CliEarlierSet::Notices() const
{
    return notices;
}

// A summary is taken whole or not at all: one too large for the budget is not read. A
// link at its name is no summary; anything else there is no file the set replaces, and
// the set says so itself.
void CliEarlierSet::ReadSummary(const Reading& reading)
{
    struct stat status {};
    const char* const summaryName = reading.summaryName.c_str();
    if (folder < 0 || fstatat(folder, summaryName, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const std::string path = InFolder(reading.summaryName);
    if (S_ISLNK(status.st_mode)) {
        notices.push_back(CliText::Naming("汇总文件是符号链接" + std::string(kSummaryNotTaken), path));
        return;
    }
    const int file = OpenRegular(folder, summaryName, status);
    if (file < 0)
        return;
    std::string summary;
    const bool whole = static_cast<unsigned long long>(status.st_size) <= left && Spend(file, summary);
    close(file);
    read[{status.st_dev, status.st_ino}] = whole;
    if (!whole)
        notices.push_back(CliText::Naming("汇总文件超出" + BudgetWords() + kSummaryNotTaken, path));
    else if (!reading.listed(summary, names))
        notices.push_back(CliText::Naming("汇总文件不是编译写出的汇总" + std::string(kSummaryNotTaken), path));
}

void CliEarlierSet::ReadRecords(const Reading& reading)
{
    ForEachEnded([&](int hidden, const std::string& name) {
        ReadRecord(hidden, name, reading);
        return true;
    });
}

// Only a line that ends within what was read is a name: the last line of a record
// cut short could name another file.
void CliEarlierSet::ReadRecord(int hidden, const std::string& name, const Reading& reading)
{
    struct stat status {};
    const int file = OpenRegular(hidden, CliHiddenFolder::kRecordName, status);
    if (file < 0)
        return;
    const FileId id{status.st_dev, status.st_ino};
    if (read.count(id) == 0) {
        std::string record;
        const bool whole = Spend(file, record);
        read[id] = whole;
        for (size_t start = 0, end = 0; (end = record.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = record.substr(start, end - start);
            if (reading.isName(line))
                names.insert(line);
        }
        if (!whole && !recordCut)
            notices.push_back(
                CliText::Naming("中断的运行留下的记录超出" + BudgetWords() + "，未读完的记录留在", InFolder(name)));
        recordCut = recordCut || !whole;
    }
    close(file);
}

// Reads as much of the open file as the budget leaves, and spends it, at least a
// file's cost; true when the file ended within it.
bool CliEarlierSet::Spend(int file, std::string& text)
{
    if (left < kFileCost)
        return false;
    const bool whole = CliInputFile::ReadAtMost(file, left + 1, text) && text.size() <= left;
    text.resize(std::min(text.size(), left));
    left -= std::max(text.size(), kFileCost);
    return whole;
}

std::string CliEarlierSet::FirstTaken(const PathTest& test) const
{
    for (const std::string& name : names)
        if (test(InFolder(name)))
            return InFolder(name);
    std::string taken;
    ForEachTakenOver([&](int hidden, const std::string& name) {
        CliHiddenFolder::ForEachOwn(hidden, [&](const std::string& entry, bool isLink) {
            if (!isLink && test(InFolder(name + "/" + entry)))
                taken = InFolder(name + "/" + entry);
            return taken.empty();
        });
        return taken.empty();
    });
    return taken;
}

void CliEarlierSet::RemoveEnded() const
{
    ForEachTakenOver([&](int hidden, const std::string& name) {
        CliHiddenFolder::Remove(folder, name, hidden);
        return true;
    });
    CliFileStat::ForEachName(folder, [&](const std::string& name) {
        if (CliHiddenFolder::IsUnborn(name))
            CliHiddenFolder::RemoveUnborn(folder, name);
        return true;
    });
}

// Whether the open hidden folder of an ended run says nothing this reading did not
// take: it has no record, or one taken whole. Something else at the record's name (a
// link) records nothing.
bool CliEarlierSet::TakenOver(int hidden) const
{
    struct stat status {};
    if (fstatat(hidden, CliHiddenFolder::kRecordName, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    const auto found = read.find({status.st_dev, status.st_ino});
    return !S_ISREG(status.st_mode) || (found != read.end() && found->second);
}

void CliEarlierSet::ForEachTakenOver(const HiddenVisit& visit) const
{
    ForEachEnded([&](int hidden, const std::string& name) { return !TakenOver(hidden) || visit(hidden, name); });
}

// Each hidden folder but the reading set's own is open, with a shared lock, while it
// is visited; a run still alive holds the lock of its own, and its folder is passed
// over.
void CliEarlierSet::ForEachEnded(const HiddenVisit& visit) const
{
    CliFileStat::ForEachName(folder, [&](const std::string& name) {
        if (!CliHiddenFolder::IsOne(name) || name == own)
            return true;
        const int hidden = CliHiddenFolder::OpenEnded(folder, name);
        if (hidden < 0)
            return true;
        const bool goOn = visit(hidden, name);
        close(hidden);
        return goOn;
    });
}

std::string CliEarlierSet::InFolder(const std::string& name) const
{
    return folderPath + "/" + name;
}
