#ifndef QXCLI_CLIOUTPUTFILE_H
#define QXCLI_CLIOUTPUTFILE_H

#include <sys/types.h>

#include <cstddef>
#include <string>

// A file the program writes: a produced file, the summary or the log. Only a regular
// file or a character device (such as /dev/null) is written into; it is opened
// without waiting, so that a fifo at its path cannot stop the run, and a regular file
// is emptied only once it is known to be one.
class CliOutputFile {
public:
    enum class Mode { Truncate, Append };

    CliOutputFile() = default;
    CliOutputFile(const CliOutputFile&) = delete;
    CliOutputFile& operator=(const CliOutputFile&) = delete;
    ~CliOutputFile();

    // Whether a file of that kind may be written into.
    static bool TakesWrites(mode_t mode);

    // False when the file cannot be opened or is of a kind not written into.
    bool Open(const std::string& path, Mode mode);
    bool IsOpen() const;
    // Every byte, or false.
    bool Write(const char* data, size_t size);
    // False when the file was open and did not close cleanly.
    bool Close();

private:
    int descriptor = -1;
};

#endif
