#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace LanugageV4 {

// One packed table or statement part. Only NewMsgpackBlob makes one, and whoever
// holds the blob frees it, bytes and all, with FreeMsgpackBlob.
struct msgpack_blob {
    unsigned char* data = nullptr;
    uint32_t length = 0;
};

// A new blob holding a copy of count bytes (no byte array when count is 0).
msgpack_blob* NewMsgpackBlob(const unsigned char* bytes, uint32_t count);
// Frees the bytes and the blob; null is accepted.
void FreeMsgpackBlob(msgpack_blob* blob);

// MessagePack writer over a caller's fixed buffer. Every value takes its shortest
// form. A value that does not fit is not written at all; the writer then stays failed
// and writes nothing more, so the bytes written are always a clean prefix.
class PackContext {
public:
    PackContext(unsigned char* buffer, size_t capacity)
        : start_(buffer),
          current_(buffer),
          end_(buffer == nullptr ? buffer : buffer + capacity)
    {
    }

    bool PackArraySize(uint32_t count);
    bool PackSigned(int64_t value);
    bool PackUnsigned(uint64_t value);
    bool PackStr(const std::string& text);
    bool PackFloat(float value);
    bool PackDouble(double value);
    bool PackBoolean(bool value);
    bool PackNil();
    // Copies bytes that were packed elsewhere.
    bool PackInsert(const unsigned char* bytes, size_t count);
    // Takes count bytes that another writer packed in place at Current().
    bool Claim(size_t count);

    unsigned char* Start() const { return start_; }
    unsigned char* Current() const { return current_; }
    size_t Length() const { return static_cast<size_t>(current_ - start_); }
    bool Failed() const { return failed_; }
    // Bytes still free; none once the writer failed.
    size_t Room() const { return failed_ ? 0 : static_cast<size_t>(end_ - current_); }
    // A new blob with a copy of the bytes written so far.
    msgpack_blob* ToBlob() const;

private:
    // Inline: every value of a part goes through here.
    bool Fits(size_t count)
    {
        if (!failed_ && static_cast<size_t>(end_ - current_) >= count)
            return true;
        failed_ = true;
        return false;
    }
    bool PutByte(unsigned char byte)
    {
        if (!Fits(1))
            return false;
        *current_++ = byte;
        return true;
    }
    bool Put(const unsigned char* bytes, size_t count);
    bool PutTagged(unsigned char tag, uint64_t value, int width);

    unsigned char* start_;
    unsigned char* current_;
    unsigned char* end_;
    bool failed_ = false;
};

} // namespace LanugageV4
