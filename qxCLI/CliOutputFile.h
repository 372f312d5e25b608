#ifndef QXCLI_CLIOUTPUTFILE_H
#define QXCLI_CLIOUTPUTFILE_H

#include <sys/types.h>

#include <cstddef>
#include <string>

// A file the program writes. The log, at a path the user chose, is written into only
// when it is a regular file or a character device (such as /dev/null), and never
// through a link at its name, which could lead anywhere; it is opened without waiting,
// so that a fifo at its path cannot stop the run, and a regular file is emptied only
// once it is known to be one. An output is only ever written into a file made afresh
// for it, which no link and no earlier file can stand in for.
//
// A regular file opened by its path is held with an advisory lock (flock) until it is
// closed, and emptied only once the lock is held: a second run with the same log waits
// for the first to close it, instead of emptying it and writing into it at once. A
// character device is shared by its nature, and is not locked.
class CliOutputFile {
public:
    enum class Mode { Truncate, Append };
    // Told the file's path when it has to wait for another's lock.
    using WaitNotice = void (*)(const std::string& path);

    CliOutputFile() = default;
    CliOutputFile(const CliOutputFile&) = delete;
    CliOutputFile& operator=(const CliOutputFile&) = delete;
    ~CliOutputFile();

    // Whether a file of that kind may be written into.
    static bool TakesWrites(mode_t mode);
    // Takes the advisory lock (flock) of an open file or folder at once when it is
    // free; otherwise tells the path and waits for it, through signals that interrupt
    // the wait. False, errno saying why, when it cannot be locked.
    static bool Lock(int descriptor, const std::string& path, WaitNotice waiting);

    // False when the file cannot be opened, locked, or is of a kind not written into;
    // errno then says why (EINVAL for the kind). Waits as long as another holds the lock.
    bool Open(const std::string& path, Mode mode, WaitNotice waiting);
    // Makes a new file of that name in the open folder; false when the name exists,
    // as a link too.
    bool Create(int folder, const std::string& name);
    bool IsOpen() const;
    // Every byte, or false.
    bool Write(const char* data, size_t size);
    // Puts what was written on the disk; false when it could not. A character device
    // has nothing to put there.
    bool Flush();
    // False when the file was open and did not close cleanly.
    bool Close();

private:
    int descriptor = -1;
};

#endif
