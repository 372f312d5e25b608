/*
 * Owns a compile's produced files by kind and releases every list when it goes; Of reads one kind
 * by lookup, so it never adds an empty list to the map.
 */
#include "qxcompiler/api/QxOutFiles.h"

namespace QuixaLanugage {

QxOutFiles::~QxOutFiles()
{
    for (auto& [kind, files] : lists)
        QXFileInfo::ReleaseFiles(files);
}

QxOutFiles::Lists& QxOutFiles::Map()
{
    return lists;
}

const std::vector<QXFileInfo*>& QxOutFiles::Of(QX_OUTFILE_TYPE kind) const
{
    static const std::vector<QXFileInfo*> kNone;
    const auto files = lists.find(kind);
    return files == lists.end() ? kNone : files->second;
}

} // namespace QuixaLanugage
