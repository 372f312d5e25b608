#include "qxCLI/CliOutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kNewFileMode = 0666;

// A character device written into without waiting might refuse a line it would
// have taken a moment later; once open, writes wait as usual.
bool WaitOnWrites(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// As TakesWrites, telling a file of another kind by errno.
bool KindTakesWrites(mode_t mode)
{
    if (CliOutputFile::TakesWrites(mode))
        return true;
    errno = EINVAL;
    return false;
}

bool Empty(int descriptor, const struct stat& status)
{
    return !S_ISREG(status.st_mode) || ftruncate(descriptor, 0) == 0;
}

} // namespace

CliOutputFile::~CliOutputFile()
{
    Close();
}

bool CliOutputFile::TakesWrites(mode_t mode)
{
    return S_ISREG(mode) || S_ISCHR(mode);
}

bool CliOutputFile::Lock(int descriptor, const std::string& path, WaitNotice waiting)
{
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        return false;
    if (waiting != nullptr)
        waiting(path);
    while (flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool CliOutputFile::Open(const std::string& path, Mode mode, WaitNotice waiting)
{
    Close();
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : 0);
    descriptor = open(path.c_str(), flags, kNewFileMode);
    struct stat status {};
    const bool usable = descriptor >= 0 && fstat(descriptor, &status) == 0 && KindTakesWrites(status.st_mode) &&
        WaitOnWrites(descriptor) && (!S_ISREG(status.st_mode) || Lock(descriptor, path, waiting)) &&
        (mode == Mode::Append || Empty(descriptor, status));
    if (!usable) {
        const int why = errno;
        Close();
        errno = why;
    }
    return usable;
}

bool CliOutputFile::Create(int folder, const std::string& name)
{
    Close();
    descriptor = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    return IsOpen();
}

bool CliOutputFile::IsOpen() const
{
    return descriptor >= 0;
}

bool CliOutputFile::Write(const char* data, size_t size)
{
    if (!IsOpen())
        return false;
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes reach the file at once; what a crash could still lose is what the file
// system has not put on its disk. A character device such as /dev/null cannot be
// synchronised, and says so with EINVAL.
bool CliOutputFile::Flush()
{
    return IsOpen() && (fdatasync(descriptor) == 0 || errno == EINVAL);
}

bool CliOutputFile::Close()
{
    if (!IsOpen())
        return true;
    const int closing = descriptor;
    descriptor = -1;
    return close(closing) == 0;
}
