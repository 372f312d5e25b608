#ifndef QXCLI_CLITEXT_H
#define QXCLI_CLITEXT_H

#include <string>

// How the program's own lines show a text that came from outside (a path, an
// argument, a group's id, a name read from a file): as a log record shows a text it
// quotes, one line of bounded length that moves no terminal and hides or reorders
// nothing. A path of printable UTF-8 shows as it is written.
class CliText {
public:
    CliText() = delete;

    static std::string Shown(const std::string& text);
    // A line that says something of a path: the words, a colon, the path shown.
    static std::string Naming(const std::string& words, const std::string& path);
};

#endif
