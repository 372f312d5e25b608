#include "qxCLI/CliFileStat.h"

#include <sys/stat.h>

namespace {

const struct FileKind {
    mode_t type;
    const char* name;
} kFileKinds[] = {
    {S_IFDIR, "目录"}, {S_IFIFO, "命名管道"}, {S_IFSOCK, "套接字"}, {S_IFCHR, "字符设备"}, {S_IFBLK, "块设备"},
};

constexpr char kUnknownKind[] = "特殊文件";

} // namespace

std::string CliFileStat::KindName(mode_t mode)
{
    for (const FileKind& kind : kFileKinds)
        if ((mode & S_IFMT) == kind.type)
            return kind.name;
    return kUnknownKind;
}

bool CliFileStat::SameFile(const std::string& one, const std::string& other)
{
    struct stat first {};
    struct stat second {};
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
        first.st_ino == second.st_ino;
}
