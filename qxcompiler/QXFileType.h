#ifndef QXCOMPILER_QXFILETYPE_H
#define QXCOMPILER_QXFILETYPE_H

namespace QuixaLanugage {

// Keys of a request: the whole text of each input file.
enum QX_INTFILE_TYPE : int { QX_FILE_TYPE_USER = 0, QX_FILE_TYPE_PROJECT = 1, QX_FILE_TYPE_SYSTEM = 2 };

// Keys of a compile's result: the produced files of each kind, one per output group.
enum QX_OUTFILE_TYPE : int { QX_FILE_TYPE_YLC = 0, QX_FILE_TYPE_TXT = 1, QX_FILE_TYPE_MONI = 2 };

// Each input file with the member name that carries its text in a request of the C
// interface, whether a request must have it (a missing project is an empty one), and
// its name in the log's records.
struct QxInFileKind {
    QX_INTFILE_TYPE type;
    const char* name;
    bool required;
    const char* title;
};
constexpr QxInFileKind kInFileKinds[] = {
    {QX_FILE_TYPE_USER, "QX_FILE_TYPE_USER", true, "用户文件"},
    {QX_FILE_TYPE_PROJECT, "QX_FILE_TYPE_PROJECT", false, "项目文件"},
    {QX_FILE_TYPE_SYSTEM, "QX_FILE_TYPE_SYSTEM", true, "系统文件"},
};

constexpr const char* QxInFileName(QX_INTFILE_TYPE type)
{
    for (const QxInFileKind& kind : kInFileKinds)
        if (kind.type == type)
            return kind.name;
    return "";
}

// Each kind of produced file with the member name that lists it in the JSON answers of
// the C interface, the Java bridge and the command line's summary, in answer order.
struct QxOutFileKind {
    QX_OUTFILE_TYPE type;
    const char* name;
};
constexpr QxOutFileKind kOutFileKinds[] = {
    {QX_FILE_TYPE_YLC, "QX_FILE_TYPE_YLC"},
    {QX_FILE_TYPE_TXT, "QX_FILE_TYPE_TXT"},
    {QX_FILE_TYPE_MONI, "QX_FILE_TYPE_MONI"},
};

constexpr const char* QxOutFileName(QX_OUTFILE_TYPE type)
{
    for (const QxOutFileKind& kind : kOutFileKinds)
        if (kind.type == type)
            return kind.name;
    return "";
}

} // namespace QuixaLanugage

#endif
