/*
 * Answers the program's questions about paths and folders: a label for a stat mode's file kind,
 * whether two paths reach one file, a path split at its last slash, and a folder's names handed
 * one by one to a callback.
 */
#include "qxCLI/CliFileStat.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const struct FileKind {
    mode_t type;
    const char* name;
} kFileKinds[] = {
    {S_IFREG, "普通文件"}, {S_IFDIR, "目录"},   {S_IFIFO, "命名管道"}, {S_IFSOCK, "套接字"},
    {S_IFCHR, "字符设备"}, {S_IFBLK, "块设备"}, {S_IFLNK, "符号链接"},
};

constexpr char kUnknownKind[] = "特殊文件";

} // namespace

std::string CliFileStat::KindName(mode_t mode)
{
    // Permission bits are masked off first, so only the type decides; an unlisted type gets the
    // generic label.
    for (const FileKind& kind : kFileKinds)
        if ((mode & S_IFMT) == kind.type)
            return kind.name;
    return kUnknownKind;
}

bool CliFileStat::SameFile(const std::string& one, const std::string& other)
{
    struct stat first {};
    struct stat second {};
    // stat follows links, so a link and its target match; either path missing gives false.
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
        first.st_ino == second.st_ino;
}

std::string CliFileStat::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "a/b" gives "a", and "/b" gives "/", since cutting at index zero would leave nothing.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CliFileStat::NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder is read through a descriptor of its own, so that the caller's keeps its
// place and stays open.
void CliFileStat::ForEachName(int folder, const std::function<bool(const std::string& name)>& visit)
{
    const int reading = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If fdopendir fails, the descriptor stays ours to close; once it succeeds, closedir closes
    // it.
    DIR* listing = reading < 0 ? nullptr : fdopendir(reading);
    if (listing == nullptr) {
        if (reading >= 0)
            close(reading);
        return;
    }
    for (const dirent* entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && !visit(name))
            break;
    }
    closedir(listing);
}
