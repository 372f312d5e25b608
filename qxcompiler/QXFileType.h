#ifndef QXCOMPILER_QXFILETYPE_H
#define QXCOMPILER_QXFILETYPE_H

namespace QuixaLanugage {

// Keys of a request: the whole text of each input file.
enum QX_INTFILE_TYPE : int { QX_FILE_TYPE_USER = 0, QX_FILE_TYPE_PROJECT = 1, QX_FILE_TYPE_SYSTEM = 2 };

// Keys of a compile's result: the produced files of each kind, one per output group.
enum QX_OUTFILE_TYPE : int { QX_FILE_TYPE_YLC = 0, QX_FILE_TYPE_TXT = 1, QX_FILE_TYPE_MONI = 2 };

} // namespace QuixaLanugage

#endif
