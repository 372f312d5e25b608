#include "qxCLI/CliInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "qxCLI/CliFileStat.h"
#include "qxCLI/CliText.h"

namespace {

constexpr size_t kReadBlockBytes = 64 * 1024;

std::string TooLarge(const std::string& path, size_t ceiling)
{
    return CliText::Naming("输入文件大于" + std::to_string(ceiling) + "字节", path);
}

std::string Unreadable(const std::string& path)
{
    return CliText::Naming("输入文件读取失败", path);
}

// Why a file of this status is not read; empty when it may be.
std::string Refusal(const std::string& path, const struct stat& status, size_t ceiling)
{
    if (!S_ISREG(status.st_mode))
        return CliText::Naming("输入文件是" + CliFileStat::KindName(status.st_mode) + "，不是普通文件", path);
    if (static_cast<unsigned long long>(status.st_size) > ceiling)
        return TooLarge(path, ceiling);
    return "";
}

class Descriptor {
public:
    explicit Descriptor(int number) : number(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (number >= 0)
            close(number);
    }

    const int number;
};

// The status is looked at before the file is opened, since opening a device may act
// on it, and again once it is open, since the path may name another file by then.
// Opening without waiting keeps a fifo put there meanwhile from blocking.
std::string ReadRegular(const std::string& path, size_t ceiling, std::string& text)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return "";
    std::string refusal = Refusal(path, status, ceiling);
    if (!refusal.empty())
        return refusal;
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.number < 0)
        return "";
    if (fstat(file.number, &status) != 0)
        return Unreadable(path);
    refusal = Refusal(path, status, ceiling);
    if (!refusal.empty())
        return refusal;
    text.reserve(static_cast<size_t>(status.st_size));
    if (!CliInputFile::ReadAtMost(file.number, ceiling + 1, text))
        return Unreadable(path);
    return text.size() > ceiling ? TooLarge(path, ceiling) : "";
}

} // namespace

std::string CliInputFile::Read(const std::string& path, size_t ceiling, std::string& text)
{
    text.clear();
    const std::string refusal = ReadRegular(path, ceiling, text);
    if (!refusal.empty()) {
        text.clear();
        text.shrink_to_fit();
    }
    return refusal;
}

std::string CliInputFile::WhyEmpty(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return CliText::Naming("输入文件不存在", path);
    return CliText::Naming(
        faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 ? "输入文件为空" : "输入文件不能读取", path);
}

// The block is the heap's: every file is read before the compile has measured the
// stack, on a thread that may have little of it.
bool CliInputFile::ReadAtMost(int descriptor, size_t limit, std::string& text)
{
    std::vector<char> block(kReadBlockBytes);
    for (size_t got = 0; got < limit;) {
        const ssize_t length = read(descriptor, block.data(), std::min(block.size(), limit - got));
        if (length == 0)
            return true;
        if (length < 0 && errno != EINTR)
            return false;
        if (length > 0) {
            text.append(block.data(), static_cast<size_t>(length));
            got += static_cast<size_t>(length);
        }
    }
    return true;
}
