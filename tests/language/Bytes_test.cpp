/*
 * These tests cover CCommonMethod's byte helpers: big-endian writing, copying between raw arrays
 * and vectors, Base64 both ways, SHA-1 digests printed as hex, number and printf-style formatting,
 * log messages, and the clock and program folder. Where a helper refuses its input (a null
 * pointer, a count out of range, or a target too small), the test checks that it returns false or
 * empty. Prefilled 0xAA or zero bytes show that nothing was written.
 */
#include "language/BasicData.h"
#include "language/CommonMethod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace LanugageV4;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(BigEndian, WritesMostSignificantFirst)
{
    unsigned char out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_TRUE(CCommonMethod::y_int16_to_bytes_for_big_endian(0x1234, out));
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x12, 0x34}));
    // As an int16 in two's complement, -2 is 0xFFFE.
    EXPECT_TRUE(CCommonMethod::y_int16_to_bytes_for_big_endian(-2, out));
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xFF, 0xFE}));
    EXPECT_TRUE(CCommonMethod::y_int32_to_bytes_for_big_endian(0x01020304, out));
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{1, 2, 3, 4}));
    // The IEEE 754 single-precision bits of 1.0f are 0x3F800000.
    EXPECT_TRUE(CCommonMethod::y_float_to_bytes_for_big_endian(1.0f, out));
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x3F, 0x80, 0x00, 0x00}));

    unsigned char three[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // A count of 3 writes only the low three bytes of 0x7F563412, the highest of them first. This
    // drops 0x7F and leaves the fourth byte as it was.
    EXPECT_TRUE(CCommonMethod::y_uint32_to_bytes_for_big_endian(0x7F563412, 3, three));
    EXPECT_EQ(Bytes(three, three + 4), (Bytes{0x56, 0x34, 0x12, 0xAA}));
    // The counts 0, 5 and -1 are refused, and nothing is written.
    for (int count : {0, 5, -1}) {
        unsigned char untouched[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_FALSE(CCommonMethod::y_uint32_to_bytes_for_big_endian(1, count, untouched));
        EXPECT_EQ(Bytes(untouched, untouched + 4), (Bytes{0xAA, 0xAA, 0xAA, 0xAA}));
    }
    EXPECT_FALSE(CCommonMethod::y_int16_to_bytes_for_big_endian(1, nullptr));
    EXPECT_FALSE(CCommonMethod::y_int32_to_bytes_for_big_endian(1, nullptr));
    EXPECT_FALSE(CCommonMethod::y_float_to_bytes_for_big_endian(1, nullptr));

    unsigned char buffer[5] = {1, 2, 3, 4, 5};
    // Only the first count bytes are reversed; the fifth stays, and a count of 1 changes nothing.
    EXPECT_TRUE(CCommonMethod::y_bytes_reverse(buffer, 4));
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{4, 3, 2, 1, 5}));
    EXPECT_TRUE(CCommonMethod::y_bytes_reverse(buffer, 1));
    EXPECT_EQ(buffer[0], 4);
}

TEST(ByteVectors, CopiesAndCapacity)
{
    unsigned char data[] = {1, 2, 3, 4, 5};
    Bytes out{9};
    // PushBackBuffer2Vector appends to the vector ({9} becomes {9, 1, 2}), while Array2Vector
    // replaces its contents.
    EXPECT_TRUE(CCommonMethod::PushBackBuffer2Vector(data, 2, out));
    EXPECT_EQ(out, (Bytes{9, 1, 2}));
    EXPECT_TRUE(CCommonMethod::Array2Vector(data, 5, out));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_FALSE(CCommonMethod::PushBackBuffer2Vector(nullptr, 3, out));

    unsigned char target[5] = {};
    testing::internal::CaptureStdout();
    // A target of 4 bytes is smaller than the 5-byte vector, so Vector2Array prints this message
    // to stdout and writes nothing.
    EXPECT_FALSE(CCommonMethod::Vector2Array(out, target, 4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vector2Array out of size!");
    EXPECT_EQ(target[0], 0);
    EXPECT_TRUE(CCommonMethod::Vector2Array(out, target, 5));
    EXPECT_EQ(Bytes(target, target + 5), out);
}

TEST(Base64, EncodesPadsAndDecodes)
{
    // One input byte encodes to two characters plus "==", and two bytes to three plus "=". The
    // last case uses both '+' and '/' and a zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& c : cases) {
        const Bytes raw = bytesOf(c.first);
        EXPECT_EQ(CCommonMethod::ToBase64String(raw), c.second);
        EXPECT_EQ(CCommonMethod::ToBase64String(raw.data(), static_cast<unsigned int>(raw.size())), c.second);
        EXPECT_EQ(CCommonMethod::FromBase64String(c.second), raw) << c.second;
    }
    // Decoding stops at the first character outside the alphabet. "Zm9v Zm9v" yields only "foo",
    // and in "Zm9\nv" the 18 bits of "Zm9" give "fo". A missing "=" is accepted, and a lone "Z"
    // holds too few bits for a byte.
    EXPECT_EQ(CCommonMethod::FromBase64String("Zm9v Zm9v"), bytesOf("foo"));
    EXPECT_EQ(CCommonMethod::FromBase64String("Zm9\nv"), bytesOf("fo"));
    EXPECT_EQ(CCommonMethod::FromBase64String("Zm8"), bytesOf("fo"));
    EXPECT_TRUE(CCommonMethod::FromBase64String("Z").empty());
    EXPECT_TRUE(CCommonMethod::IsBase64('+'));
    // The padding sign and high bytes such as 0xC3 are not counted as Base64 characters.
    EXPECT_FALSE(CCommonMethod::IsBase64('='));
    EXPECT_FALSE(CCommonMethod::IsBase64(0xC3));
}

TEST(Digest, Sha1OfKnownTexts)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "a9 99 3e 36 47 06 81 6a ba 3e 25 71 78 50 c2 6c 9c d0 d8 9d "},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84 98 3e 44 1c 3b d2 6e ba ae 4a a1 f9 51 29 e5 e5 46 70 f1 "},
    };
    for (const auto& c : cases) {
        unsigned char digest[20] = {};
        const Bytes data = bytesOf(c.first);
        EXPECT_TRUE(CCommonMethod::SHA1(data.data(), static_cast<unsigned int>(data.size()), digest));
        // convertToString prints each byte as two lowercase hex digits and a blank, so a 20-byte
        // digest gives 60 characters.
        EXPECT_EQ(CCommonMethod::convertToString(digest, 20), c.second);
    }
    unsigned char untouched[20] = {};
    const unsigned char one = 'a';
    // A zero length, null data or a null digest are refused, and after the zero length the digest
    // is still zero.
    EXPECT_FALSE(CCommonMethod::SHA1(&one, 0, untouched));
    EXPECT_EQ(CCommonMethod::convertToString(untouched, 1), "00 ");
    EXPECT_FALSE(CCommonMethod::SHA1(nullptr, 1, untouched));
    EXPECT_FALSE(CCommonMethod::SHA1(&one, 1, nullptr));
}

TEST(TextHelpers, FractionsAndFormats)
{
    const std::pair<long double, std::string> fractions[] = {
        {2.5, "2.5"},
        {1.0L / 3, "0.333333333"},
        {static_cast<double>(0.1f), "0.100000001"},
        {100, "100"},
        {123456.789, "123456.789"},
        {-0.5, "-0.5"},
        {1e20, "1e+20"},
        {1.2345678901234e-7, "1.2345678901234e-07"},
    };
    // Plain decimals print without trailing zeros, while very large or very small values print in
    // exponent form, as 1e20 prints "1e+20".
    for (const auto& f : fractions)
        EXPECT_EQ(CCommonMethod::do_fraction(f.first), f.second);

    EXPECT_EQ(CCommonMethod::StdFormat("%d-%02X", 12, 171), "12-AB");
    // The result is not cut short: a 3000-character argument comes back whole.
    EXPECT_EQ(CCommonMethod::StdFormat("%s", std::string(3000, 'x').c_str()).size(), 3000u);
    EXPECT_EQ(CCommonMethod::StdFormat("%s", ""), "");
    // Formatting a zero byte ends the text there, so "a%cb" gives "a".
    EXPECT_EQ(CCommonMethod::StdFormat("a%cb", 0), "a");

    const unsigned char bytes[] = {10, 255};
    EXPECT_EQ(CCommonMethod::convertToString(bytes, 2), "0a ff ");
    EXPECT_EQ(CCommonMethod::convertToString(bytes, 0), "");

    EXPECT_EQ(CCommonMethod::ReplaceAllword("a.b.c", ".", ".."), "a..b..c");
}

TEST(TextHelpers, LogMessages)
{
    // The parts are joined with a blank. With bytes, a fixed suffix follows, then "0x" and each
    // byte as two uppercase hex digits, so {1, 171} gives "0x01 AB". An empty vector adds the
    // suffix alone, with no "0x".
    EXPECT_EQ(CCommonMethod::GenerateMessage("A", std::string("text")), "A text");
    const CBasicData seven(7);
    EXPECT_EQ(CCommonMethod::GenerateMessage("A", seven), "A 7");
    Bytes bytes{1, 171};
    EXPECT_EQ(CCommonMethod::GenerateMessage("A", seven, bytes), "A 7，字节流-编码0x01 AB");
    Bytes none;
    EXPECT_EQ(CCommonMethod::GenerateMessage("A", seven, none), "A 7，字节流-编码");
}

TEST(SystemHelpers, ClockAndProgramFolder)
{
    EXPECT_GE(CCommonMethod::GetCpuTime(), 0);
    // The folder is absolute, has no trailing slash, and here lies under tests/language, where
    // this test program runs from.
    const std::string folder = CCommonMethod::GetCurrentDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_NE(folder.find("tests/language"), std::string::npos) << folder;
}

} // namespace
