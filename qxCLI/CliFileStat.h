#ifndef QXCLI_CLIFILESTAT_H
#define QXCLI_CLIFILESTAT_H

#include <sys/types.h>

#include <functional>
#include <string>

// What the program learns of a path from the file system without opening it: the
// kind of file it names, and whether two paths name one file; and the names in a
// folder.
class CliFileStat {
public:
    CliFileStat() = delete;

    // The kind of a file, as the program's messages name it ("普通文件", "目录",
    // "符号链接"...).
    static std::string KindName(mode_t mode);
    // Whether both paths name one existing file, however each is written: through a
    // link, with "./", or by another name of the same file.
    static bool SameFile(const std::string& one, const std::string& other);
    // The folder a path names its file in ("." for a bare name), and the file's name
    // in it.
    static std::string FolderOf(const std::string& path);
    static std::string NameOf(const std::string& path);
    // Calls `visit` with each name in the open folder, "." and ".." left out, one at a
    // time, as long as it answers true; a folder that cannot be read has none. The
    // names are not gathered, so that a folder of any size costs no more memory.
    static void ForEachName(int folder, const std::function<bool(const std::string& name)>& visit);
};

#endif
