#ifndef QXCLI_CLIINPUTFILE_H
#define QXCLI_CLIINPUTFILE_H

#include <cstddef>
#include <string>

// One input file of a run, read whole and byte for byte. Only a regular file is read:
// a fifo or a device could make the run wait for ever or read without end. Its size
// is held against the ceiling before a byte is read, and the read stops one byte past
// the ceiling, so that a file that grows meanwhile (or whose size the file system
// does not know) cannot make the program read or hold more.
class CliInputFile {
public:
    CliInputFile() = delete;

    // The refusal to print, naming the path and the reason; empty when the file was
    // read into `text`, and also when it is missing or cannot be opened, which reads
    // as the empty text.
    static std::string Read(const std::string& path, size_t ceiling, std::string& text);
    // Why a file read as the empty text, to print with the path: it is missing, cannot
    // be read, or holds nothing.
    static std::string WhyEmpty(const std::string& path);
    // Appends at most `limit` bytes of the open file to `text`; false on a read error.
    static bool ReadAtMost(int descriptor, size_t limit, std::string& text);
};

#endif
