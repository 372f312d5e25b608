#include "qxCLI/CliLog.h"

#include <cerrno>
#include <cstring>

#include "qxCLI/CliText.h"

namespace {

// The lines go to the disk at every so many records.
constexpr int kLogRecordsPerFlush = 1000;

// Why a log cannot be opened, for the reasons a user can mend; others in the system's
// words.
const struct OpenFault {
    int error;
    const char* reason;
} kOpenFaults[] = {
    {ENOENT, "所在目录不存在"},
    {ENOTDIR, "路径中有一项不是目录"},
    {ENAMETOOLONG, "名称过长"},
    {EACCES, "没有写入权限"},
    {EPERM, "没有写入权限"},
    {EROFS, "文件系统只读"},
    {ENOSPC, "磁盘空间已满"},
    {EDQUOT, "磁盘配额已满"},
    {ELOOP, "是符号链接"},
    {EISDIR, "是目录"},
    {EINVAL, "不是普通文件或字符设备"},
    {ENOLCK, "不能加锁"},
};

std::string OpenFaultOf(int error)
{
    for (const OpenFault& fault : kOpenFaults)
        if (fault.error == error)
            return fault.reason;
    return std::strerror(error);
}

} // namespace

CliLog::CliLog(const std::string& path, LostNotice lost, CliOutputFile::WaitNotice waiting)
    : path(path),
      lost(lost),
      waiting(waiting)
{
}

std::string CliLog::Open()
{
    opened = true;
    if (file.Open(path, CliOutputFile::Mode::Truncate, waiting))
        return "";
    return CliText::Naming("日志文件不能打开，" + OpenFaultOf(errno), path);
}

void CliLog::Keep(const std::string& line)
{
    const std::string logLine = line + '\n';
    if (file.IsOpen() && !file.Write(logLine.data(), logLine.size()))
        Lose();
    if (++sizecount < kLogRecordsPerFlush)
        return;
    sizecount = 0;
    Flush();
}

void CliLog::Close()
{
    if (!file.Close())
        Lose();
}

bool CliLog::Lost() const
{
    return lostOnce;
}

// A token list opens its log only here.
void CliLog::Flush()
{
    if (!opened) {
        opened = true;
        if (!file.Open(path, CliOutputFile::Mode::Append, waiting))
            Lose();
    } else if (file.IsOpen() && !file.Flush()) {
        Lose();
    }
}

void CliLog::Lose()
{
    if (lostOnce)
        return;
    lostOnce = true;
    lost(path);
}
