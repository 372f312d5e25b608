// CCommonMethod, its byte part: byte order, byte vectors, Base64 and SHA-1.
#include "language/CommonMethod.h"

#include <mbedtls/sha1.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace LanugageV4 {

namespace {

// Each character's position is its 6-bit value: ToBase64String indexes this array directly and
// base64Index searches it for the reverse.
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position of c in the alphabet, or 0 when it is absent; FromBase64String only passes characters
// that IsBase64 has accepted.
int base64Index(unsigned char c)
{
    const char* at = std::strchr(kBase64Alphabet, c);
    return at ? static_cast<int>(at - kBase64Alphabet) : 0;
}

} // namespace

// The short is widened to int and only its low two bytes are written, high first: -2 gives FF FE.
bool CCommonMethod::y_int16_to_bytes_for_big_endian(short value, unsigned char* out)
{
    return y_uint32_to_bytes_for_big_endian(value, 2, out);
}

bool CCommonMethod::y_int32_to_bytes_for_big_endian(int value, unsigned char* out)
{
    return y_uint32_to_bytes_for_big_endian(value, 4, out);
}

// Writes the low count bytes of value, most significant first: 0x01020304 with count 3 gives 02 03
// 04. A null out or a count outside 1..4 fails.
bool CCommonMethod::y_uint32_to_bytes_for_big_endian(int value, int count, unsigned char* out)
{
    if (!out || count < 1 || count > 4)
        return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * (count - 1 - i)));
    return true;
}

bool CCommonMethod::y_float_to_bytes_for_big_endian(float value, unsigned char* out)
{
    uint32_t bits = 0;
    // Copying the bytes reads the float's bit pattern, not its value; on IEEE-754 platforms 1.0f
    // gives 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    return y_uint32_to_bytes_for_big_endian(static_cast<int>(bits), 4, out);
}

bool CCommonMethod::y_bytes_reverse(unsigned char* buffer, int count)
{
    if (count < 2)
        return true;
    if (!buffer)
        return false;
    for (int i = 0, j = count - 1; i < j; ++i, --j)
        std::swap(buffer[i], buffer[j]);
    return true;
}

bool CCommonMethod::PushBackBuffer2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out)
{
    // Nothing to append succeeds whatever data is; existing contents of out are kept.
    if (count == 0)
        return true;
    if (!data)
        return false;
    out.insert(out.end(), data, data + count);
    return true;
}

bool CCommonMethod::Array2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out)
{
    out.clear();
    return PushBackBuffer2Vector(data, count, out);
}

bool CCommonMethod::Vector2Array(std::vector<unsigned char>& in, unsigned char* out, unsigned int capacity)
{
    // Capacity counts bytes and is checked first, so an oversized vector fails even with a null
    // out.
    if (in.size() > capacity) {
        std::fputs("vector2Array out of size!", stdout);
        std::fflush(stdout);
        return false;
    }
    if (in.empty())
        return true;
    if (!out)
        return false;
    std::memcpy(out, in.data(), in.size());
    return true;
}

std::string CCommonMethod::ToBase64String(const unsigned char* data, unsigned int count)
{
    std::string text;
    if (!data || count == 0)
        return text;
    // Every digest of a logic item passes here: the text is sized once and filled
    // in place, whole groups first, then the padded tail.
    text.resize((static_cast<size_t>(count) + 2) / 3 * 4);
    // Length rounds up to whole groups of four: 5 bytes give (5+2)/3*4 = 8 characters.
    char* out = &text[0];
    unsigned int i = 0;
    // Three bytes form one 24-bit group split into four 6-bit indices: "Man" (4D 61 6E) gives
    // "TWFu".
    for (; i + 3 <= count; i += 3) {
        const uint32_t group =
            static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        *out++ = kBase64Alphabet[group >> 18];
        *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
        *out++ = kBase64Alphabet[(group >> 6) & 0x3F];
        *out++ = kBase64Alphabet[group & 0x3F];
    }
    // A missing byte counts as zero and "=" fills each unused place: "Ma" gives "TWE=", "M" gives
    // "TQ==".
    if (i < count) {
        const bool two = i + 1 < count;
        const uint32_t group =
            static_cast<uint32_t>(data[i]) << 16 | (two ? static_cast<uint32_t>(data[i + 1]) << 8 : 0);
        *out++ = kBase64Alphabet[group >> 18];
        *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
        *out++ = two ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
        *out = '=';
    }
    return text;
}

std::string CCommonMethod::ToBase64String(const std::vector<unsigned char>& data)
{
    return ToBase64String(data.data(), static_cast<unsigned int>(data.size()));
}

std::vector<unsigned char> CCommonMethod::FromBase64String(const std::string& text)
{
    std::vector<unsigned char> bytes;
    uint32_t group = 0;
    int held = 0;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Decoding stops at the first "=" or any other character outside the alphabet, whitespace
        // included; the rest of the text is ignored.
        if (u == '=' || !IsBase64(u))
            break;
        group = (group << 6) | static_cast<uint32_t>(base64Index(u));
        if (++held == 4) {
            bytes.push_back(static_cast<unsigned char>(group >> 16));
            bytes.push_back(static_cast<unsigned char>(group >> 8));
            bytes.push_back(static_cast<unsigned char>(group));
            group = 0;
            held = 0;
        }
    }
    // A final group of 2 or 3 characters holds 1 or 2 bytes.
    if (held >= 2) {
        // Shifts the held bits up to a full 24-bit group: "TWE" has held 3, shifts by 6 and yields
        // "Ma". A single leftover character yields nothing.
        group <<= 6 * (4 - held);
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (held == 3)
            bytes.push_back(static_cast<unsigned char>(group >> 8));
    }
    return bytes;
}

bool CCommonMethod::IsBase64(unsigned char c)
{
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || c == '+' || c == '/';
}

bool CCommonMethod::SHA1(const unsigned char* data, unsigned int count, unsigned char* out)
{
    // Empty or null input fails, so no digest of empty data is made; out must hold the 20-byte
    // SHA-1 digest.
    if (!data || count == 0 || !out)
        return false;
    mbedtls_sha1_context context;
    mbedtls_sha1_init(&context);
    int status = mbedtls_sha1_starts_ret(&context);
    // Each step runs only if the one before returned a non-negative status, and the context is
    // freed on every path.
    if (status >= 0)
        status = mbedtls_sha1_update_ret(&context, data, count);
    if (status >= 0)
        status = mbedtls_sha1_finish_ret(&context, out);
    mbedtls_sha1_free(&context);
    return status >= 0;
}

// Two lowercase hex digits and a space per byte, trailing space included: 0A FF gives "0a ff ".
// Null data or count 0 gives "".
std::string CCommonMethod::convertToString(const unsigned char* data, unsigned int count)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    if (!data)
        return text;
    text.reserve(count * 3);
    for (unsigned int i = 0; i < count; ++i) {
        text.push_back(kHex[data[i] >> 4]);
        text.push_back(kHex[data[i] & 0x0F]);
        text.push_back(' ');
    }
    return text;
}

} // namespace LanugageV4
