#include "qxCLI/CliOutputSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliHiddenFolder.h"
#include "qxCLI/CliText.h"

namespace {

// How a failure names what the output folder did, by CliOutputSet::FolderFault.
const char* const kFolderFaults[] = {"输出目录不能写入", "输出目录不能加锁", "输出目录已被移动或替换"};

// Only a file or a link is replaced: a folder would be lost with its contents, and
// a fifo or a device is there for a reason of its own.
bool Replaceable(mode_t mode)
{
    return S_ISREG(mode) || S_ISLNK(mode);
}

// The kind of what stands at the name, without following a link, 0 when nothing does;
// false when the file system cannot tell.
bool KindAt(int folder, const std::string& name, mode_t& kind)
{
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        kind = status.st_mode & S_IFMT;
        return true;
    }
    kind = 0;
    return errno == ENOENT;
}

// Whether the entry at the name, not followed if a link, is that regular file.
bool IsFileAt(int folder, const std::string& name, const struct stat& file)
{
    struct stat status {};
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        status.st_dev == file.st_dev && status.st_ino == file.st_ino;
}

// Whether the folder at the name, not followed if a link, holds that regular file.
bool FolderHolds(int folder, const std::string& name, const struct stat& file)
{
    const int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return false;
    bool held = false;
    CliFileStat::ForEachName(inner, [&](const std::string& entry) {
        held = IsFileAt(inner, entry, file);
        return !held;
    });
    close(inner);
    return held;
}

} // namespace

bool CliOutputSet::HoldsAnotherName(const std::string& folderPath, const std::string& path)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const std::string own =
        CliFileStat::SameFile(CliFileStat::FolderOf(path), folderPath) ? CliFileStat::NameOf(path) : "";
    bool held = false;
    CliFileStat::ForEachName(folder, [&](const std::string& name) {
        held = name != own &&
            (IsFileAt(folder, name, file) || (CliHiddenFolder::IsOne(name) && FolderHolds(folder, name, file)));
        return !held;
    });
    close(folder);
    return held;
}

CliOutputSet::CliOutputSet(const std::string& folderPath, WaitNotice waiting) : folderPath(folderPath)
{
    folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || !Lock(waiting) || !StillNamed() || !MakeStaging())
        Fail("", 0);
}

CliOutputSet::~CliOutputSet()
{
    Finish();
}

bool CliOutputSet::Lock(WaitNotice waiting)
{
    if (CliOutputFile::Lock(folder, folderPath, waiting))
        return true;
    folderFault = FolderFault::Unlockable;
    return false;
}

bool CliOutputSet::StillNamed()
{
    struct stat locked {};
    struct stat named {};
    if (fstat(folder, &locked) == 0 && stat(folderPath.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino)
        return true;
    folderFault = FolderFault::Moved;
    return false;
}

bool CliOutputSet::MakeStaging()
{
    staging = CliHiddenFolder::Make(folder, stagingName, stagingFault);
    return staging >= 0;
}

bool CliOutputSet::Fail(const std::string& name, mode_t kind, bool removal)
{
    if (!failed) {
        failed = true;
        failedName = name;
        failedKind = kind;
        failedRemoval = removal;
    }
    return false;
}

void CliOutputSet::Add(const std::string& name, const char* data, size_t size)
{
    if (failed)
        return;
    CliOutputFile file;
    if (!file.Create(staging, CliHiddenFolder::StagedName(entries.size(), CliHiddenFolder::kNewSuffix))) {
        Fail(name, 0);
        return;
    }
    marker = entries.size();
    entries.push_back({name});
    const bool written = file.Write(data, size);
    if (!file.Close() || !written)
        Fail(name, 0);
}

void CliOutputSet::Remove(const std::string& name)
{
    if (!failed)
        entries.push_back({name, true});
}

// Read once the set holds the folder's lock, and its hidden folder's, so that no
// other run is putting a set there: every other hidden folder is one of a run that
// ended, and the summary stays as it is read.
const CliEarlierSet& CliOutputSet::Earlier(const CliEarlierSet::Reading& reading)
{
    if (!earlier)
        earlier = std::make_unique<CliEarlierSet>(failed ? -1 : folder, folderPath, stagingName, reading);
    return *earlier;
}

// The record is written, and closed, before any name of the output folder is touched.
bool CliOutputSet::Record()
{
    std::string names;
    for (const Entry& entry : entries)
        names += entry.name + '\n';
    CliOutputFile file;
    const bool written = file.Create(staging, CliHiddenFolder::kRecordName) && file.Write(names.data(), names.size());
    return (file.Close() && written) || Fail("", 0);
}

// What stood at the name is looked at again once it is aside, since it may have
// changed since it was looked at first; a folder put there meanwhile goes back. What
// is neither a file nor a link stays where a name is only taken away.
bool CliOutputSet::SetAside(size_t index)
{
    Entry& entry = entries[index];
    mode_t kind = 0;
    if (!KindAt(folder, entry.name, kind))
        return Fail(entry.name, 0, entry.removed);
    if (kind == 0)
        return true;
    if (!Replaceable(kind))
        return entry.removed || Fail(entry.name, kind);
    const std::string old = CliHiddenFolder::StagedName(index, CliHiddenFolder::kOldSuffix);
    if (renameat(folder, entry.name.c_str(), staging, old.c_str()) != 0)
        return errno == ENOENT ? true : Fail(entry.name, 0, entry.removed);
    entry.setAside = true;
    if (KindAt(staging, old, kind) && Replaceable(kind))
        return true;
    if (renameat(staging, old.c_str(), folder, entry.name.c_str()) == 0)
        entry.setAside = false;
    return Fail(entry.name, kind);
}

bool CliOutputSet::Place(size_t index)
{
    Entry& entry = entries[index];
    if (renameat(staging, CliHiddenFolder::StagedName(index, CliHiddenFolder::kNewSuffix).c_str(), folder,
                 entry.name.c_str()) != 0)
        return Fail(entry.name, 0);
    entry.placed = true;
    return true;
}

// The earlier marker first, then the names taken away, then each file in turn, and
// the new marker last.
bool CliOutputSet::Commit()
{
    if (!failed && !entries.empty()) {
        bool done = Record() && SetAside(marker);
        for (size_t index = marker + 1; done && index < entries.size(); ++index)
            done = SetAside(index);
        for (size_t index = 0; done && index < marker; ++index)
            done = SetAside(index) && Place(index);
        committed = done && Place(marker);
        if (!committed)
            Undo();
    }
    Finish();
    return !failed;
}

// Latest first, so that each name gets back exactly what stood there, and the
// earlier marker last, once every file of its set is back.
void CliOutputSet::Undo()
{
    for (size_t index = marker; index-- > 0;)
        Restore(index);
    for (size_t index = entries.size(); --index > marker;)
        Restore(index);
    Restore(marker);
}

// An entry that cannot get back what it held keeps its flags, which the failure reads.
void CliOutputSet::Restore(size_t index)
{
    Entry& entry = entries[index];
    if (entry.setAside) {
        if (renameat(staging, CliHiddenFolder::StagedName(index, CliHiddenFolder::kOldSuffix).c_str(), folder,
                     entry.name.c_str()) == 0)
            entry.setAside = entry.placed = false;
    } else if (entry.placed) {
        if (unlinkat(folder, entry.name.c_str(), 0) == 0)
            entry.placed = false;
    }
}

// Whatever is left in the hidden folder is a new file that was not placed or an old
// entry that was replaced; an entry that could not be put back stays, with the folder.
void CliOutputSet::Clean()
{
    if (staging < 0)
        return;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (!entries[index].placed && !entries[index].removed)
            unlinkat(staging, CliHiddenFolder::StagedName(index, CliHiddenFolder::kNewSuffix).c_str(), 0);
        if (committed || !entries[index].setAside)
            unlinkat(staging, CliHiddenFolder::StagedName(index, CliHiddenFolder::kOldSuffix).c_str(), 0);
    }
    // A name that did not get back what it held is one the next set should know of.
    const bool settled = committed ||
        std::none_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.setAside || entry.placed; });
    if (settled)
        unlinkat(staging, CliHiddenFolder::kRecordName, 0);
    close(staging);
    staging = -1;
    unlinkat(folder, stagingName.c_str(), AT_REMOVEDIR);
    // The set in place takes over what the hidden folders of ended runs said.
    if (committed && earlier)
        earlier->RemoveEnded();
}

// Closing the folder frees it for the next set.
void CliOutputSet::Finish()
{
    Clean();
    if (folder >= 0)
        close(folder);
    folder = -1;
}

std::string CliOutputSet::InFolder(const std::string& name) const
{
    return folderPath + "/" + name;
}

// A folder that takes files in every other way may still refuse a call: the call and
// the system's words for its error tell what to allow.
std::string CliOutputSet::FailedCallText() const
{
    if (stagingFault.call == nullptr)
        return "";
    return std::string("，系统调用") + stagingFault.call + "失败(" + std::strerror(stagingFault.error) + ")";
}

std::vector<std::string> CliOutputSet::Failure() const
{
    std::vector<std::string> lines;
    for (size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        if (entry.setAside)
            lines.push_back(CliText::Naming(
                CliText::Naming("未能恢复原有文件", InFolder(entry.name)) + "，原有文件留在",
                InFolder(stagingName + "/" + CliHiddenFolder::StagedName(index, CliHiddenFolder::kOldSuffix))));
        else if (entry.placed)
            lines.push_back(CliText::Naming("未能删除新写出的文件", InFolder(entry.name)));
    }
    const std::string settled = lines.empty() ? kNothingWritten : "";
    std::string fault;
    if (failedName.empty())
        fault = CliText::Naming(kFolderFaults[static_cast<int>(folderFault)] + FailedCallText() + settled, folderPath);
    else if (failedKind != 0)
        fault = CliText::Naming("输出文件是" + CliFileStat::KindName(failedKind) + "，不能替换" + settled,
                                InFolder(failedName));
    else
        fault = CliText::Naming((failedRemoval ? "上次编译的文件删除失败" : "文件写入失败") + settled,
                                InFolder(failedName));
    lines.insert(lines.begin(), fault);
    return lines;
}
