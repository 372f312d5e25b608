#ifndef QXCOMPILER_EMIT_QXFILEINFO_H
#define QXCOMPILER_EMIT_QXFILEINFO_H

#include <string>
#include <vector>

namespace QuixaLanugage {

// One produced file of an output group: a packed YLC file, its rule-language text
// or its list of variables and functions. Whoever holds it at the end deletes it.
class QXFileInfo {
public:
    // A text file: the bytes of the text behind a terminating zero that the size
    // does not count; an empty text holds no data.
    QXFileInfo(const std::string& name, std::vector<int>& noVec, const std::string& text);
    // The same, taking the text over instead of copying it.
    QXFileInfo(const std::string& name, std::vector<int>& noVec, std::string&& text);
    // A byte file of exactly size bytes; no data only for a null pointer and size 0.
    QXFileInfo(const std::string& name, std::vector<int>& noVec, const char* data, int size);
    QXFileInfo(const QXFileInfo&) = delete;
    QXFileInfo& operator=(const QXFileInfo&) = delete;
    virtual ~QXFileInfo();

    // Deletes every record of the list (null entries stand for failed groups) and
    // empties it.
    static void ReleaseFiles(std::vector<QXFileInfo*>& files);

    // The output group's id.
    const std::string& getName() const;
    // The user statement numbers of the group, in the group's order.
    std::vector<int>& getNoVec();
    const char* getData() const;
    int getDataSize() const;
    // Hands the bytes over, as a text up to a zero byte they may hold, and leaves
    // the record without data.
    std::string TakeText();

private:
    class QXFileInfoPrivate;
    QXFileInfoPrivate* d;
};

} // namespace QuixaLanugage

#endif
