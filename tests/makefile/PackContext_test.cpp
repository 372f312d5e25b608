/*
 * Tests PackContext, which packs msgpack values into a fixed-size buffer supplied by the caller.
 * Each Pack call appends the shortest msgpack form and returns false when the value does not fit.
 * After a failure the writer stays failed and refuses every later value, so the written bytes
 * remain a prefix that decodes. PackInsert copies already packed bytes in, and ToBlob hands the
 * result over as a msgpack_blob that the msgpack C unpacker reads back.
 */
#include <gtest/gtest.h>
#include <msgpack.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "makefile/PackContext.h"

using namespace LanugageV4;

namespace {

using Bytes = std::vector<unsigned char>;

// Packs into an 80-byte buffer, large enough for every case, fails the test if the pack call
// returns false, and returns the bytes from Start to Current.
Bytes Packed(const std::function<bool(PackContext&)>& pack)
{
    unsigned char buffer[80];
    PackContext ctx(buffer, sizeof buffer);
    EXPECT_TRUE(pack(ctx));
    return Bytes(ctx.Start(), ctx.Current());
}

struct ShortestCase {
    const char* name;
    std::function<bool(PackContext&)> pack;
    Bytes bytes;
};

} // namespace

TEST(PackContext, EveryValueTakesItsShortestForm)
{
    // Non-negative values take the unsigned forms, so 128 packs as uint8 rather than int16. Only
    // -1 to -32 fit the one-byte negative fixint, and every value stops at the smallest width that
    // holds it.
    const std::vector<ShortestCase> cases = {
        {"fixint 0", [](PackContext& c) { return c.PackSigned(0); }, {0x00}},
        {"fixint 127", [](PackContext& c) { return c.PackSigned(127); }, {0x7f}},
        {"uint8 128", [](PackContext& c) { return c.PackSigned(128); }, {0xcc, 0x80}},
        {"uint8 255", [](PackContext& c) { return c.PackUnsigned(255); }, {0xcc, 0xff}},
        {"uint16 256", [](PackContext& c) { return c.PackUnsigned(256); }, {0xcd, 0x01, 0x00}},
        {"uint16 65535", [](PackContext& c) { return c.PackSigned(65535); }, {0xcd, 0xff, 0xff}},
        {"uint32 65536", [](PackContext& c) { return c.PackUnsigned(65536); }, {0xce, 0x00, 0x01, 0x00, 0x00}},
        {"uint64 2^32",
         [](PackContext& c) { return c.PackSigned(4294967296LL); },
         {0xcf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"negative fixint -1", [](PackContext& c) { return c.PackSigned(-1); }, {0xff}},
        {"negative fixint -32", [](PackContext& c) { return c.PackSigned(-32); }, {0xe0}},
        {"int8 -33", [](PackContext& c) { return c.PackSigned(-33); }, {0xd0, 0xdf}},
        {"int8 -128", [](PackContext& c) { return c.PackSigned(-128); }, {0xd0, 0x80}},
        {"int16 -129", [](PackContext& c) { return c.PackSigned(-129); }, {0xd1, 0xff, 0x7f}},
        {"int32 -32769", [](PackContext& c) { return c.PackSigned(-32769); }, {0xd2, 0xff, 0xff, 0x7f, 0xff}},
        {"int64 min",
         [](PackContext& c) { return c.PackSigned(std::numeric_limits<int64_t>::min()); },
         {0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"fixarray 3", [](PackContext& c) { return c.PackArraySize(3); }, {0x93}},
        {"array 16", [](PackContext& c) { return c.PackArraySize(16); }, {0xdc, 0x00, 0x10}},
        {"array 65536", [](PackContext& c) { return c.PackArraySize(65536); }, {0xdd, 0x00, 0x01, 0x00, 0x00}},
        {"fixstr", [](PackContext& c) { return c.PackStr("abc"); }, {0xa3, 'a', 'b', 'c'}},
        {"empty str", [](PackContext& c) { return c.PackStr(""); }, {0xa0}},
        {"float 1.0", [](PackContext& c) { return c.PackFloat(1.0f); }, {0xca, 0x3f, 0x80, 0x00, 0x00}},
        {"double 1.5", [](PackContext& c) { return c.PackDouble(1.5); }, {0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}},
        {"true", [](PackContext& c) { return c.PackBoolean(true); }, {0xc3}},
        {"false", [](PackContext& c) { return c.PackBoolean(false); }, {0xc2}},
        {"nil", [](PackContext& c) { return c.PackNil(); }, {0xc0}},
    };
    for (const ShortestCase& test : cases)
        EXPECT_EQ(Packed(test.pack), test.bytes) << test.name;
}

// Strings up to 31 bytes use fixstr; longer ones use str8 up to 255, str16 up to 65535 and str32
// beyond.
TEST(PackContext, StringLengthsChooseTheirHeader)
{
    struct {
        size_t length;
        Bytes header;
    } cases[] = {
        {31, {0xbf}},
        {32, {0xd9, 0x20}},
        {255, {0xd9, 0xff}},
        {256, {0xda, 0x01, 0x00}},
        {65536, {0xdb, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const auto& test : cases) {
        // Five spare bytes hold the longest header, the str32 one.
        std::vector<unsigned char> buffer(test.length + 5);
        PackContext ctx(buffer.data(), buffer.size());
        ASSERT_TRUE(ctx.PackStr(std::string(test.length, 'x')));
        EXPECT_EQ(ctx.Length(), test.header.size() + test.length);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + test.header.size()), test.header) << test.length;
    }
}

TEST(PackContext, AValueThatDoesNotFitIsNotWrittenAndTheWriterStaysFailed)
{
    // After the 1-byte value 5 bytes remain, one short of the 6 that "hello" needs.
    unsigned char buffer[6] = {0};
    PackContext ctx(buffer, sizeof buffer);
    ASSERT_TRUE(ctx.PackSigned(1));
    // Header and text would need 6 bytes: nothing of them may be left behind.
    EXPECT_FALSE(ctx.PackStr("hello"));
    EXPECT_TRUE(ctx.Failed());
    EXPECT_EQ(ctx.Length(), 1u);
    // A value that would fit is refused too, so the bytes stay a clean prefix.
    EXPECT_FALSE(ctx.PackNil());
    EXPECT_EQ(ctx.Length(), 1u);

    unsigned char tiny[4];
    PackContext full(tiny, sizeof tiny);
    // A double needs 9 bytes and the buffer holds 4, so nothing is written.
    EXPECT_FALSE(full.PackDouble(2.0));
    EXPECT_EQ(full.Length(), 0u);
}

TEST(PackContext, InsertedBytesAndTheBlobDecodeAsOneStream)
{
    unsigned char part[16];
    PackContext inner(part, sizeof part);
    inner.PackSigned(-200);
    inner.PackStr("ab");

    unsigned char buffer[32];
    PackContext ctx(buffer, sizeof buffer);
    ctx.PackArraySize(2);
    // The inner writer's bytes are copied as they are, after the array header, and count as the
    // array's two elements.
    ASSERT_TRUE(ctx.PackInsert(inner.Start(), inner.Length()));
    msgpack_blob* blob = ctx.ToBlob();
    ASSERT_NE(blob, nullptr);
    // The blob holds the one header byte plus the inserted bytes.
    ASSERT_EQ(blob->length, 1 + inner.Length());

    msgpack_unpacked result;
    msgpack_unpacked_init(&result);
    size_t offset = 0;
    const char* data = reinterpret_cast<const char*>(blob->data);
    ASSERT_EQ(msgpack_unpack_next(&result, data, blob->length, &offset), MSGPACK_UNPACK_SUCCESS);
    ASSERT_EQ(result.data.type, MSGPACK_OBJECT_ARRAY);
    ASSERT_EQ(result.data.via.array.size, 2u);
    const msgpack_object* items = result.data.via.array.ptr;
    EXPECT_EQ(items[0].type, MSGPACK_OBJECT_NEGATIVE_INTEGER);
    EXPECT_EQ(items[0].via.i64, -200);
    ASSERT_EQ(items[1].type, MSGPACK_OBJECT_STR);
    EXPECT_EQ(std::string(items[1].via.str.ptr, items[1].via.str.size), "ab");
    // The offset reaching the blob's length shows that the single array consumed every byte.
    EXPECT_EQ(offset, blob->length);
    msgpack_unpacked_destroy(&result);
    FreeMsgpackBlob(blob);
}
