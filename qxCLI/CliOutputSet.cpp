#include "qxCLI/CliOutputSet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliText.h"

namespace {

// No output's name begins with a dot, so the hidden folder never takes one's place.
constexpr char kStagingPrefix[] = ".qxCLI-";
// Names already taken, or planted to be in the way, are passed over this often.
constexpr int kStagingAttempts = 16;
constexpr mode_t kStagingMode = 0700;
constexpr char kNewSuffix[] = ".new";
constexpr char kOldSuffix[] = ".old";
// The names of a set's entries, one to a line, in its hidden folder.
constexpr char kRecordName[] = "names";
// How a failure names what the output folder did, by CliOutputSet::FolderFault.
const char* const kFolderFaults[] = {"输出目录不能写入", "输出目录不能加锁", "输出目录已被移动或替换"};

// Only a file or a link is replaced: a folder would be lost with its contents, and
// a fifo or a device is there for a reason of its own.
bool Replaceable(mode_t mode)
{
    return S_ISREG(mode) || S_ISLNK(mode);
}

std::string StagedName(size_t index, const char* suffix)
{
    return std::to_string(index) + suffix;
}

std::string RandomStagingName()
{
    std::random_device device;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", device(), device());
    return kStagingPrefix + std::string(suffix);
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

bool IsStaging(const std::string& name)
{
    return name.compare(0, sizeof kStagingPrefix - 1, kStagingPrefix) == 0;
}

// The names in the open folder, "." and ".." left out; none when it cannot be read.
std::vector<std::string> NamesIn(int folder)
{
    std::vector<std::string> names;
    const int reading = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = reading < 0 ? nullptr : fdopendir(reading);
    if (listing == nullptr) {
        if (reading >= 0)
            close(reading);
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(listing);
    return names;
}

// What stands at the name in the open folder, when it is a regular file (a link is
// not followed) of at most `ceiling` bytes; empty otherwise. The file is opened
// without waiting, so that a fifo put there meanwhile cannot stop the run.
std::string ReadAt(int folder, const std::string& name, size_t ceiling)
{
    std::string text;
    const int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return text;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<unsigned long long>(status.st_size) <= ceiling) {
        text.resize(static_cast<size_t>(status.st_size));
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t length = read(file, &text[got], text.size() - got);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                break;
            got += static_cast<size_t>(length);
        }
        text.resize(got);
    }
    close(file);
    return text;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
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
    const std::vector<std::string> names = NamesIn(inner);
    const bool held =
        std::any_of(names.begin(), names.end(), [&](const std::string& held) { return IsFileAt(inner, held, file); });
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
    const std::vector<std::string> names = NamesIn(folder);
    const bool held = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return name != own && (IsFileAt(folder, name, file) || (IsStaging(name) && FolderHolds(folder, name, file)));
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

// The hidden folder is made afresh, never taken over: a name that exists, a link
// among them, is passed over.
bool CliOutputSet::MakeStaging()
{
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
        const std::string name = RandomStagingName();
        if (mkdirat(folder, name.c_str(), kStagingMode) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        stagingName = name;
        staging = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return staging >= 0;
    }
    return false;
}

bool CliOutputSet::Fail(const std::string& name, mode_t kind)
{
    if (!failed) {
        failed = true;
        failedName = name;
        failedKind = kind;
    }
    return false;
}

void CliOutputSet::Add(const std::string& name, const char* data, size_t size)
{
    if (failed)
        return;
    CliOutputFile file;
    if (!file.Create(staging, StagedName(entries.size(), kNewSuffix))) {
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

std::string CliOutputSet::Read(const std::string& name, size_t ceiling) const
{
    return failed ? "" : ReadAt(folder, name, ceiling);
}

// While the set holds the folder's lock, every hidden folder but its own is one that
// a run left: killed, or with an entry it could not put back.
std::vector<std::string> CliOutputSet::LeftNames(size_t ceiling)
{
    std::vector<std::string> names;
    for (const std::string& name : failed ? std::vector<std::string>() : NamesIn(folder)) {
        if (!IsStaging(name) || name == stagingName)
            continue;
        const int left = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (left < 0)
            continue;
        const std::vector<std::string> recorded = LinesOf(ReadAt(left, kRecordName, ceiling));
        close(left);
        if (recorded.empty())
            continue;
        names.insert(names.end(), recorded.begin(), recorded.end());
        taken.push_back(name);
    }
    return names;
}

// The record is written, and closed, before any name of the output folder is touched.
bool CliOutputSet::Record()
{
    std::string names;
    for (const Entry& entry : entries)
        names += entry.name + '\n';
    CliOutputFile file;
    const bool written = file.Create(staging, kRecordName) && file.Write(names.data(), names.size());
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
        return Fail(entry.name, 0);
    if (kind == 0)
        return true;
    if (!Replaceable(kind))
        return entry.removed || Fail(entry.name, kind);
    const std::string old = StagedName(index, kOldSuffix);
    if (renameat(folder, entry.name.c_str(), staging, old.c_str()) != 0)
        return errno == ENOENT ? true : Fail(entry.name, 0);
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
    if (renameat(staging, StagedName(index, kNewSuffix).c_str(), folder, entry.name.c_str()) != 0)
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
        if (renameat(staging, StagedName(index, kOldSuffix).c_str(), folder, entry.name.c_str()) == 0)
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
            unlinkat(staging, StagedName(index, kNewSuffix).c_str(), 0);
        if (committed || !entries[index].setAside)
            unlinkat(staging, StagedName(index, kOldSuffix).c_str(), 0);
    }
    // A name that did not get back what it held is one the next set should know of.
    const bool settled = committed ||
        std::none_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.setAside || entry.placed; });
    if (committed)
        ForgetTaken();
    if (settled)
        unlinkat(staging, kRecordName, 0);
    close(staging);
    staging = -1;
    unlinkat(folder, stagingName.c_str(), AT_REMOVEDIR);
}

void CliOutputSet::ForgetTaken()
{
    for (const std::string& name : taken) {
        const int left = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (left < 0)
            continue;
        unlinkat(left, kRecordName, 0);
        close(left);
    }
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

std::vector<std::string> CliOutputSet::Failure() const
{
    std::vector<std::string> lines;
    for (size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        if (entry.setAside)
            lines.push_back(
                CliText::Naming(CliText::Naming("未能恢复原有文件", InFolder(entry.name)) + "，原有文件留在",
                                InFolder(stagingName + "/" + StagedName(index, kOldSuffix))));
        else if (entry.placed)
            lines.push_back(CliText::Naming("未能删除新写出的文件", InFolder(entry.name)));
    }
    const std::string settled = lines.empty() ? kNothingWritten : "";
    std::string fault;
    if (failedName.empty())
        fault = CliText::Naming(kFolderFaults[static_cast<int>(folderFault)] + settled, folderPath);
    else if (failedKind != 0)
        fault = CliText::Naming("输出文件是" + CliFileStat::KindName(failedKind) + "，不能替换" + settled,
                                InFolder(failedName));
    else
        fault = CliText::Naming("文件写入失败" + settled, InFolder(failedName));
    lines.insert(lines.begin(), fault);
    return lines;
}
