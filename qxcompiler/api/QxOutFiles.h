#ifndef QXCOMPILER_API_QXOUTFILES_H
#define QXCOMPILER_API_QXOUTFILES_H

#include <map>
#include <vector>

#include "qxcompiler/QXFileType.h"
#include "qxcompiler/emit/QXFileInfo.h"

namespace QuixaLanugage {

// The files a compile hands out, owned: every record goes with the owner.
class QxOutFiles {
public:
    using Lists = std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>;

    QxOutFiles() = default;
    QxOutFiles(const QxOutFiles&) = delete;
    QxOutFiles& operator=(const QxOutFiles&) = delete;
    ~QxOutFiles();

    // The map QXCompiler::QXCompile fills; what it puts there stays owned.
    Lists& Map();
    // The files of one kind, null for a group that failed; none when the compile
    // made no list of that kind.
    const std::vector<QXFileInfo*>& Of(QX_OUTFILE_TYPE kind) const;

private:
    Lists lists;
};

} // namespace QuixaLanugage

#endif
