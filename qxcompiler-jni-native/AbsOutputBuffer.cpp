/*
 * Caches text records in one fixed Calloc block, used as both put and get area, and hands whole
 * batches to a delivery hook. cache formats an item through fmtin, flushes when the text does not
 * fit, and appends it. flush copies the cached bytes out, resets the block, then passes the copy
 * through beforeflush and doflush, freeing both copies. The base hooks copy the item, never ask
 * for a flush, copy again and discard.
 */
#include "qxcompiler-jni-native/AbsOutputBuffer.h"

#include <cstring>

#include "qxcompiler-jni-native/YSysDep.h"

namespace {

// Calloc one byte more than the length, so the copy ends in a zero it need not write; null when
// allocation fails.
char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(YSysDep::Calloc(static_cast<unsigned int>(length + 1)));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

} // namespace

AbsOutputBuffer::AbsOutputBuffer(unsigned int size)
    : m_block(static_cast<char*>(YSysDep::Calloc(size))),
      m_size(m_block ? size : 0)
{
    setbuf(m_block, m_size);
}

AbsOutputBuffer::~AbsOutputBuffer()
{
    sync();
    YSysDep::Free(m_block);
}

bool AbsOutputBuffer::IsReady() const
{
    return m_block != nullptr;
}

std::streambuf* AbsOutputBuffer::setbuf(char* block, std::streamsize size)
{
    setp(block, block + size);
    setg(block, block, block + size);
    return this;
}

void AbsOutputBuffer::cache(void* item)
{
    char* text = fmtin(item);
    if (!text)
        return;
    if (!hasenoughc(text))
        flush();
    // Even after a flush, a text longer than the whole block is delivered directly, skipping the
    // cache.
    if (!hasenoughc(text)) {
        Deliver(text);
        return;
    }
    sputn(text, static_cast<std::streamsize>(std::strlen(text)));
    YSysDep::Free(text);
    if (aftercache(item))
        flush();
}

int AbsOutputBuffer::flush()
{
    const std::streamsize cached = pptr() - pbase();
    if (cached == 0)
        return -1;
    auto* text = static_cast<char*>(YSysDep::Calloc(static_cast<unsigned int>(cached + 1)));
    if (!text || sgetn(text, cached) != cached) {
        YSysDep::Free(text);
        return -1;
    }
    // The cache is empty before the text goes out, so that a record logged while it
    // is delivered starts a cache of its own instead of joining this text again.
    setbuf(m_block, m_size);
    Deliver(text);
    return static_cast<int>(cached);
}

int AbsOutputBuffer::sync()
{
    return flush() == -1 ? -1 : 0;
}

unsigned int AbsOutputBuffer::rest() const
{
    return static_cast<unsigned int>(epptr() - pptr());
}

bool AbsOutputBuffer::hasenoughc(const char* text) const
{
    return std::strlen(text) <= rest();
}

char* AbsOutputBuffer::fmtin(void* item)
{
    return CopyText(static_cast<const char*>(item));
}

bool AbsOutputBuffer::aftercache(void*)
{
    return false;
}

char* AbsOutputBuffer::beforeflush(char* text)
{
    return CopyText(text);
}

void AbsOutputBuffer::doflush(char*) {}

void AbsOutputBuffer::Deliver(char* text)
{
    char* delivered = beforeflush(text);
    YSysDep::Free(text);
    if (delivered)
        doflush(delivered);
    YSysDep::Free(delivered);
}
