#include "qxcompiler/emit/QXFileInfo.h"

#include <utility>

namespace QuixaLanugage {

class QXFileInfo::QXFileInfoPrivate {
public:
    QXFileInfoPrivate(const std::string& name, const std::vector<int>& noVec) : name(name), noVec(noVec) {}
    QXFileInfoPrivate(const QXFileInfoPrivate&) = delete;
    QXFileInfoPrivate& operator=(const QXFileInfoPrivate&) = delete;
    virtual ~QXFileInfoPrivate() = default;

    std::string name;
    std::vector<int> noVec;
    // The file's bytes. A string keeps a zero behind them, which ends a text
    // record as its readers expect.
    std::string data;
    // Whether the record holds data at all: a byte record may hold a block of no
    // bytes, which is not the same as none.
    bool held = false;
};

QXFileInfo::QXFileInfo(const std::string& name, std::vector<int>& noVec, const std::string& text)
    : QXFileInfo(name, noVec, std::string(text))
{
}

QXFileInfo::QXFileInfo(const std::string& name, std::vector<int>& noVec, std::string&& text)
    : d(new QXFileInfoPrivate(name, noVec))
{
    d->held = !text.empty();
    d->data = std::move(text);
}

// A negative size, or bytes promised behind a null pointer, cannot be copied: the
// record then holds no bytes, or zeros, instead of reading outside any buffer.
QXFileInfo::QXFileInfo(const std::string& name, std::vector<int>& noVec, const char* data, int size)
    : d(new QXFileInfoPrivate(name, noVec))
{
    if (size < 0 || (!data && size == 0))
        return;
    d->held = true;
    d->data = data ? std::string(data, static_cast<size_t>(size)) : std::string(static_cast<size_t>(size), '\0');
}

QXFileInfo::~QXFileInfo()
{
    delete d;
}

void QXFileInfo::ReleaseFiles(std::vector<QXFileInfo*>& files)
{
    for (QXFileInfo* file : files)
        delete file;
    files.clear();
}

const std::string& QXFileInfo::getName() const
{
    return d->name;
}

std::vector<int>& QXFileInfo::getNoVec()
{
    return d->noVec;
}

const char* QXFileInfo::getData() const
{
    return d->held ? d->data.data() : nullptr;
}

int QXFileInfo::getDataSize() const
{
    return static_cast<int>(d->data.size());
}

std::string QXFileInfo::TakeText()
{
    std::string text = std::move(d->data);
    d->data.clear();
    d->held = false;
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

} // namespace QuixaLanugage
