#ifndef QXCLI_CLILOG_H
#define QXCLI_CLILOG_H

#include <string>

#include "qxCLI/CliOutputFile.h"

// The run's log file: the line of every record the compiler logs, one to a line, in
// the order they came, and the lines that say why a run stopped at an input file.
//
// The log is opened once and then kept: opening it again by its path could reach
// another file, put there meanwhile, so a link put at its name during the run gets
// nothing. A compile opens it, emptying it, before it reads any input, so that a log
// that cannot be opened stops the run before anything is done; a token list opens
// none before its thousandth record, and then opens it for appending. Every
// thousand records the lines written are put on the disk.
//
// The run holds its log from when it opens it until it closes it, before the outputs
// are written: a second run with the same log waits for it, and is told so, before it
// empties the log.
//
// A line the log cannot keep (a full disk, a device that takes no writes, a log the
// token list cannot open) loses the log, and so does a log that does not close
// cleanly: the run is told once, at the first such line, and then writes no outputs,
// since its log is not whole.
class CliLog {
public:
    // Told the log's path, once, when the log is lost.
    using LostNotice = void (*)(const std::string& path);

    // The path is read when the log is opened, so that the command line may set it
    // until then.
    CliLog(const std::string& path, LostNotice lost, CliOutputFile::WaitNotice waiting);
    CliLog(const CliLog&) = delete;
    CliLog& operator=(const CliLog&) = delete;

    // Opens the log, emptying it; the message that says why it cannot be, naming
    // it, or empty when it is open.
    std::string Open();
    // Writes a record's line; opens a log not opened yet, for appending, at the
    // thousandth record.
    void Keep(const std::string& line);
    // Closes the log, which is lost when it does not close cleanly.
    void Close();
    bool Lost() const;

private:
    void Flush();
    void Lose();

    const std::string& path;
    const LostNotice lost;
    const CliOutputFile::WaitNotice waiting;
    CliOutputFile file;
    bool opened = false;
    bool lostOnce = false;
    // Records since the lines were last put on the disk.
    int sizecount = 0;
};

#endif
