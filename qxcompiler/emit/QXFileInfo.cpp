#include "qxcompiler/emit/QXFileInfo.h"

#include <cstring>

namespace QuixaLanugage {

class QXFileInfo::QXFileInfoPrivate {
public:
    QXFileInfoPrivate(const std::string& name, const std::vector<int>& noVec) : name(name), noVec(noVec) {}
    QXFileInfoPrivate(const QXFileInfoPrivate&) = delete;
    QXFileInfoPrivate& operator=(const QXFileInfoPrivate&) = delete;
    virtual ~QXFileInfoPrivate() { delete[] data; }

    std::string name;
    std::vector<int> noVec;
    char* data = nullptr;
    int size = 0;
};

QXFileInfo::QXFileInfo(const std::string& name, std::vector<int>& noVec, const std::string& text)
    : d(new QXFileInfoPrivate(name, noVec))
{
    if (text.empty())
        return;
    d->size = static_cast<int>(text.size());
    d->data = new char[text.size() + 1];
    std::memcpy(d->data, text.c_str(), text.size() + 1);
}

// A negative size, or bytes promised behind a null pointer, cannot be copied: the
// record then holds no bytes, or zeros, instead of reading outside any buffer.
QXFileInfo::QXFileInfo(const std::string& name, std::vector<int>& noVec, const char* data, int size)
    : d(new QXFileInfoPrivate(name, noVec))
{
    if (size < 0 || (!data && size == 0))
        return;
    d->size = size;
    d->data = new char[size]();
    if (data)
        std::memcpy(d->data, data, static_cast<size_t>(size));
}

QXFileInfo::~QXFileInfo()
{
    delete d;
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
    return d->data;
}

int QXFileInfo::getDataSize() const
{
    return d->size;
}

} // namespace QuixaLanugage
