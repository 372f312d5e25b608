#include "qxCLI/CliHiddenFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <random>

#include "qxCLI/CliFileStat.h"
#include "qxcompiler/text/StringUtil.h"

using QuixaLanugage::CStringUtil;

namespace {

constexpr char kPrefix[] = ".qxCLI-";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
// Where a hidden folder is made, under a name no reader opens, until its lock is held.
constexpr char kUnbornPrefix[] = ".qxCLI-making-";
constexpr size_t kUnbornPrefixLength = sizeof kUnbornPrefix - 1;
constexpr size_t kHexDigits = 16;
// Names already taken, or planted to be in the way, are passed over this often.
constexpr int kMakeAttempts = 16;
constexpr mode_t kMode = 0700;

std::string RandomDigits()
{
    std::random_device device;
    char digits[kHexDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x%08x", device(), device());
    return digits;
}

bool IsLowerHex(char character)
{
    return std::isdigit(static_cast<unsigned char>(character)) || (character >= 'a' && character <= 'f');
}

// The errors of a call that this system does not take, whatever its arguments: a file
// system that cannot do what the flags ask (EINVAL, EOPNOTSUPP), a kernel without the
// call (ENOSYS), or a seccomp filter that forbids it, as the default profiles of older
// container runtimes and systemd's SystemCallFilter= do (EPERM, ENOSYS).
constexpr int kRefusedCallErrors[] = {EINVAL, EOPNOTSUPP, ENOSYS, EPERM};

bool IsRefusedCall(int error)
{
    return std::find(std::begin(kRefusedCallErrors), std::end(kRefusedCallErrors), error) !=
        std::end(kRefusedCallErrors);
}

// False, with the call and its error kept for the failure to name.
bool Failed(const char* call, CliHiddenFolder::FailedCall& failed)
{
    failed = {call, errno};
    return false;
}

// Gives the folder its name when nothing stands there. Where renameat2 is refused, the
// name is given after a look: the output folder's lock keeps other sets out, and a name
// of random digits that appears in between was put there to be in the way, which costs
// it nothing but the folder it replaced.
bool Rename(int folder, const std::string& from, const std::string& to, CliHiddenFolder::FailedCall& failed)
{
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (!IsRefusedCall(errno))
        return Failed("renameat2", failed);
    struct stat status {};
    if (fstatat(folder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return Failed("renameat2", failed);
    }
    return renameat(folder, from.c_str(), folder, to.c_str()) == 0 || Failed("renameat", failed);
}

// The prefix, then the random digits, and nothing else.
bool IsNamed(const std::string& name, const char* prefix, size_t prefixLength)
{
    return name.size() == prefixLength + kHexDigits && name.compare(0, prefixLength, prefix) == 0 &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefixLength), name.end(), IsLowerHex);
}

// A staged file's or a set-aside entry's name: its place in the set, then its end.
bool IsStagedName(const std::string& name)
{
    for (const std::string suffix : {CliHiddenFolder::kNewSuffix, CliHiddenFolder::kOldSuffix}) {
        if (!CStringUtil::StringEndWith(name, suffix))
            continue;
        const auto digits = name.end() - static_cast<std::ptrdiff_t>(suffix.size());
        return digits != name.begin() &&
            std::all_of(name.begin(), digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }
    return false;
}

bool IsOwnName(const std::string& name)
{
    return name == CliHiddenFolder::kRecordName || IsStagedName(name);
}

// The open folder, once its lock is taken as `take` does; -1, closed, when it is not.
int Locked(int descriptor, bool (*take)(int descriptor))
{
    if (descriptor >= 0 && take(descriptor))
        return descriptor;
    if (descriptor >= 0)
        close(descriptor);
    return -1;
}

// The lock of a live run, on a folder nobody else holds: one that someone opened and
// locked in the moment after its making is left to them, never waited for.
bool TakeOwn(int descriptor)
{
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

// A look, at once or not at all: it is refused only while the folder's run is alive.
bool TakeLook(int descriptor)
{
    return flock(descriptor, LOCK_SH | LOCK_NB) == 0;
}

} // namespace

bool CliHiddenFolder::IsOne(const std::string& name)
{
    return IsNamed(name, kPrefix, kPrefixLength);
}

bool CliHiddenFolder::IsUnborn(const std::string& name)
{
    return IsNamed(name, kUnbornPrefix, kUnbornPrefixLength);
}

std::string CliHiddenFolder::StagedName(size_t index, const char* suffix)
{
    return std::to_string(index) + suffix;
}

// The folder is locked under its unborn name and then given its own, never taking
// over one that exists: whoever finds it under that name finds a live run's folder.
int CliHiddenFolder::Make(int folder, std::string& name, FailedCall& failed)
{
    failed = {};
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        const std::string unborn = kUnbornPrefix + RandomDigits();
        if (mkdirat(folder, unborn.c_str(), kMode) != 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        const int hidden =
            Locked(openat(folder, unborn.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), TakeOwn);
        const std::string made = kPrefix + RandomDigits();
        if (hidden >= 0 && Rename(folder, unborn, made, failed)) {
            name = made;
            return hidden;
        }
        if (hidden >= 0)
            close(hidden);
        unlinkat(folder, unborn.c_str(), AT_REMOVEDIR);
        if (hidden >= 0 && failed.error != EEXIST)
            return -1;
        failed = {};
    }
    return -1;
}

int CliHiddenFolder::OpenEnded(int folder, const std::string& name)
{
    return Locked(openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), TakeLook);
}

void CliHiddenFolder::ForEachOwn(int hidden, const std::function<bool(const std::string& name, bool isLink)>& visit)
{
    CliFileStat::ForEachName(hidden, [&](const std::string& name) {
        struct stat status {};
        if (!IsOwnName(name) || fstatat(hidden, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return true;
        return !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) || visit(name, S_ISLNK(status.st_mode));
    });
}

void CliHiddenFolder::RemoveUnborn(int folder, const std::string& name)
{
    const int unborn = OpenEnded(folder, name);
    if (unborn < 0)
        return;
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    close(unborn);
}

void CliHiddenFolder::Remove(int folder, const std::string& name, int hidden)
{
    ForEachOwn(hidden, [&](const std::string& own, bool) {
        unlinkat(hidden, own.c_str(), 0);
        return true;
    });
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}
