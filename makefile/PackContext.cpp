/*
 * Implements blob allocation and the MessagePack encoders of PackContext. Every encoder checks
 * Fits before touching the buffer. A value that does not fit sets failed_ and leaves the buffer as
 * it was, and Fits then refuses every later write, so Start() to Current() holds whole values.
 * Each encoder picks the smallest MessagePack form for its value.
 */
#include "makefile/PackContext.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace LanugageV4 {

namespace {

// A one-byte tag followed by the low width bytes of value, most significant first.
size_t EncodeTagged(unsigned char tag, uint64_t value, int width, unsigned char* out)
{
    // Tag 0xcd, value 0x1234 and width 2 write cd 12 34 and return 3; bits above the width bytes
    // are dropped.
    out[0] = tag;
    for (int i = 0; i < width; ++i)
        out[1 + i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    return static_cast<size_t>(width) + 1;
}

} // namespace

// Every statement part keeps a blob: the blob and its bytes share one allocation,
// the bytes right behind the blob.
msgpack_blob* NewMsgpackBlob(const unsigned char* bytes, uint32_t count)
{
    // new[] of unsigned char is aligned for any fundamental type, so the blob at its start is
    // aligned too.
    static_assert(alignof(msgpack_blob) <= alignof(std::max_align_t), "new[] storage holds a blob");
    // Blob and bytes in one block; a failed allocation throws std::bad_alloc, which the catch in
    // CLanguageMakeFile::MakeFile turns into a false result.
    unsigned char* storage = new unsigned char[sizeof(msgpack_blob) + count];
    msgpack_blob* blob = new (storage) msgpack_blob;
    // With count 0, data stays null and length stays 0, so memcpy never sees a null source.
    if (count > 0) {
        blob->data = storage + sizeof(msgpack_blob);
        std::memcpy(blob->data, bytes, count);
        blob->length = count;
    }
    return blob;
}

void FreeMsgpackBlob(msgpack_blob* blob)
{
    if (blob == nullptr)
        return;
    // Mirrors NewMsgpackBlob: destroy in place, then delete[] the same block through its unsigned
    // char pointer.
    blob->~msgpack_blob();
    delete[] reinterpret_cast<unsigned char*>(blob);
}

bool PackContext::Put(const unsigned char* bytes, size_t count)
{
    if (!Fits(count))
        return false;
    // memcpy is skipped for 0 bytes, where bytes may be null.
    if (count > 0)
        std::memcpy(current_, bytes, count);
    current_ += count;
    return true;
}

bool PackContext::PutTagged(unsigned char tag, uint64_t value, int width)
{
    const size_t count = static_cast<size_t>(width) + 1;
    if (!Fits(count))
        return false;
    EncodeTagged(tag, value, width, current_);
    current_ += count;
    return true;
}

bool PackContext::PackArraySize(uint32_t count)
{
    // 5 gives 0x95, 300 gives dc 01 2c, and counts above 65535 take the four-byte form.
    if (count < 16)
        return PutByte(static_cast<unsigned char>(0x90 | count));
    if (count <= 0xffff)
        return PutTagged(0xdc, count, 2);
    return PutTagged(0xdd, count, 4);
}

bool PackContext::PackUnsigned(uint64_t value)
{
    // 127 is still the single byte 7f; 200 gives cc c8.
    if (value < 128)
        return PutByte(static_cast<unsigned char>(value));
    if (value <= 0xff)
        return PutTagged(0xcc, value, 1);
    if (value <= 0xffff)
        return PutTagged(0xcd, value, 2);
    if (value <= 0xffffffffULL)
        return PutTagged(0xce, value, 4);
    return PutTagged(0xcf, value, 8);
}

bool PackContext::PackSigned(int64_t value)
{
    // Within one library the call to PackUnsigned would not be inlined, so the
    // commonest values, the small ones, take their byte here.
    if (value >= -32 && value < 128)
        return PutByte(static_cast<unsigned char>(value));
    // Non-negative values from 128 take the unsigned forms.
    if (value >= 0)
        return PackUnsigned(static_cast<uint64_t>(value));
    // Two's complement bits; PutTagged keeps the low width bytes, so -200 (below -128) gives d1 ff
    // 38.
    const uint64_t bits = static_cast<uint64_t>(value);
    if (value >= -128)
        return PutTagged(0xd0, bits, 1);
    if (value >= -32768)
        return PutTagged(0xd1, bits, 2);
    if (value >= -2147483648LL)
        return PutTagged(0xd2, bits, 4);
    return PutTagged(0xd3, bits, 8);
}

bool PackContext::PackStr(const std::string& text)
{
    const uint64_t length = text.size();
    unsigned char header[5];
    size_t headerLength;
    if (length < 32) {
        header[0] = static_cast<unsigned char>(0xa0 | length);
        headerLength = 1;
    } else if (length <= 0xff) {
        headerLength = EncodeTagged(0xd9, length, 1, header);
    } else if (length <= 0xffff) {
        headerLength = EncodeTagged(0xda, length, 2, header);
    } else if (length <= 0xffffffffULL) {
        headerLength = EncodeTagged(0xdb, length, 4, header);
    } else {
        // A text longer than the widest length field fails the writer outright.
        failed_ = true;
        return false;
    }
    // Header and text are checked as one, so a string is never left half written; the two Puts
    // below cannot fail after this.
    if (!Fits(headerLength + length))
        return false;
    Put(header, headerLength);
    return Put(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

bool PackContext::PackFloat(float value)
{
    // The float's bits are copied, not converted, then written most significant byte first after
    // 0xca.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutTagged(0xca, bits, 4);
}

bool PackContext::PackDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutTagged(0xcb, bits, 8);
}

bool PackContext::PackBoolean(bool value)
{
    return PutByte(value ? 0xc3 : 0xc2);
}

bool PackContext::PackNil()
{
    return PutByte(0xc0);
}

bool PackContext::PackInsert(const unsigned char* bytes, size_t count)
{
    return Put(bytes, count);
}

bool PackContext::Claim(size_t count)
{
    // The claimed bytes must already lie in the buffer at Current(); Fits keeps them inside it.
    if (!Fits(count))
        return false;
    current_ += count;
    return true;
}

msgpack_blob* PackContext::ToBlob() const
{
    // The blob holds a copy, so it stays valid after the buffer is reused or freed.
    return NewMsgpackBlob(start_, static_cast<uint32_t>(Length()));
}

} // namespace LanugageV4
