#ifndef QXCOMPILER_JNI_NATIVE_ABSOUTPUTBUFFER_H
#define QXCOMPILER_JNI_NATIVE_ABSOUTPUTBUFFER_H

#include <streambuf>

// A text cache over one block of fixed size. Items are formatted into texts and
// appended; the cached text is handed on (`doflush`) when the next text would not
// fit, when a derived class asks for it after an item, or on `flush`. A text longer
// than the whole block is handed on alone, after what was cached before it.
class AbsOutputBuffer : public std::streambuf {
public:
    explicit AbsOutputBuffer(unsigned int size);
    AbsOutputBuffer(const AbsOutputBuffer&) = delete;
    AbsOutputBuffer& operator=(const AbsOutputBuffer&) = delete;
    // Hands on what is still cached through the hooks of this class only: a derived
    // class that delivers somewhere flushes in its own destructor.
    ~AbsOutputBuffer() override;

    // False when the block could not be allocated.
    bool IsReady() const;
    void cache(void* item);
    // The number of bytes handed on; -1 when nothing was cached.
    int flush();
    // -1 when `flush` answered -1, else 0.
    int sync() override;
    // Free bytes of the block.
    unsigned int rest() const;
    // At least as much room as the text is long.
    bool hasenoughc(const char* text) const;

protected:
    std::streambuf* setbuf(char* block, std::streamsize size) override;

    // The text that stands for an item, in a block of YSysDep::Calloc; null drops the
    // item. By default the item is itself such a text.
    virtual char* fmtin(void* item);
    // True when the cache is to be flushed right after this item.
    virtual bool aftercache(void* item);
    // The text to hand on for a cached text, in a block of YSysDep::Calloc; by default
    // a copy.
    virtual char* beforeflush(char* text);
    // Where the texts go; by default nowhere.
    virtual void doflush(char* text);

private:
    void Deliver(char* text);

    char* m_block;
    unsigned int m_size;
};

#endif
