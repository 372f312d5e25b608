#include "qxCLI/CliHiddenFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>

#include "qxCLI/CliFileStat.h"
#include "qxcompiler/text/StringUtil.h"

using QuixaLanugage::CStringUtil;

namespace {

constexpr char kPrefix[] = ".qxCLI-";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kHexDigits = 16;
// Names already taken, or planted to be in the way, are passed over this often.
constexpr int kMakeAttempts = 16;
constexpr mode_t kMode = 0700;

std::string RandomName()
{
    std::random_device device;
    char suffix[kHexDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", device(), device());
    return kPrefix + std::string(suffix);
}

bool IsLowerHex(char character)
{
    return std::isdigit(static_cast<unsigned char>(character)) || (character >= 'a' && character <= 'f');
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

// The lock of a live run, taken once those who only look at its new folder let go.
bool TakeOwn(int descriptor)
{
    while (flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// A look, at once or not at all: it is refused only while the folder's run is alive.
bool TakeLook(int descriptor)
{
    return flock(descriptor, LOCK_SH | LOCK_NB) == 0;
}

} // namespace

bool CliHiddenFolder::IsOne(const std::string& name)
{
    return name.size() == kPrefixLength + kHexDigits && name.compare(0, kPrefixLength, kPrefix) == 0 &&
        std::all_of(name.begin() + kPrefixLength, name.end(), IsLowerHex);
}

std::string CliHiddenFolder::StagedName(size_t index, const char* suffix)
{
    return std::to_string(index) + suffix;
}

int CliHiddenFolder::Make(int folder, std::string& name)
{
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        const std::string made = RandomName();
        if (mkdirat(folder, made.c_str(), kMode) != 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        const int hidden =
            Locked(openat(folder, made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), TakeOwn);
        if (hidden < 0)
            unlinkat(folder, made.c_str(), AT_REMOVEDIR);
        name = made;
        return hidden;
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

void CliHiddenFolder::Remove(int folder, const std::string& name, int hidden)
{
    ForEachOwn(hidden, [&](const std::string& own, bool) {
        unlinkat(hidden, own.c_str(), 0);
        return true;
    });
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}
