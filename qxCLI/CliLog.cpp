#include "qxCLI/CliLog.h"

namespace {

// The lines go to the disk at every so many records.
constexpr int kLogRecordsPerFlush = 1000;

} // namespace

CliLog::CliLog(const std::string& path, LostNotice lost) : path(path), lost(lost) {}

void CliLog::Open()
{
    OpenAs(CliOutputFile::Mode::Truncate);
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

void CliLog::OpenAs(CliOutputFile::Mode mode)
{
    opened = true;
    if (!file.Open(path, mode))
        Lose();
}

// A token list opens its log only here.
void CliLog::Flush()
{
    if (!opened)
        OpenAs(CliOutputFile::Mode::Append);
    else if (file.IsOpen() && !file.Flush())
        Lose();
}

void CliLog::Lose()
{
    if (lostOnce)
        return;
    lostOnce = true;
    lost(path);
}
