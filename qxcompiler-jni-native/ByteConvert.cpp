#include "ByteConvert.h"

#include <cstring>

namespace {

const char g_Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of an alphabet character.
unsigned char SextetOf(unsigned char c)
{
    return static_cast<unsigned char>(std::strchr(g_Base64Chars, c) - g_Base64Chars);
}

} // namespace

std::string ByteConvert::ToBase64String(const unsigned char* bytes, unsigned int length)
{
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    for (unsigned int i = 0; i < length; i += 3) {
        const unsigned int rest = length - i;
        const unsigned long group = static_cast<unsigned long>(bytes[i]) << 16 |
            (rest > 1 ? static_cast<unsigned long>(bytes[i + 1]) << 8 : 0) | (rest > 2 ? bytes[i + 2] : 0);
        text += g_Base64Chars[group >> 18 & 0x3F];
        text += g_Base64Chars[group >> 12 & 0x3F];
        text += rest > 1 ? g_Base64Chars[group >> 6 & 0x3F] : '=';
        text += rest > 2 ? g_Base64Chars[group & 0x3F] : '=';
    }
    return text;
}

std::string ByteConvert::ToBase64String(const std::vector<unsigned char>& bytes)
{
    return ToBase64String(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

std::vector<unsigned char> ByteConvert::FromBase64String(const std::string& text)
{
    std::vector<unsigned char> bytes;
    unsigned long group = 0;
    int sextets = 0;
    for (unsigned char c : text) {
        if (!IsBase64(c))
            break;
        group = group << 6 | SextetOf(c);
        if (++sextets == 4) {
            bytes.insert(bytes.end(),
                         {static_cast<unsigned char>(group >> 16), static_cast<unsigned char>(group >> 8),
                          static_cast<unsigned char>(group)});
            group = 0;
            sextets = 0;
        }
    }
    // A last group of 2 sextets holds one byte, of 3 sextets two.
    if (sextets >= 2) {
        group <<= 6 * (4 - sextets);
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (sextets == 3)
            bytes.push_back(static_cast<unsigned char>(group >> 8));
    }
    return bytes;
}

bool ByteConvert::IsBase64(unsigned char c)
{
    return c != '\0' && std::strchr(g_Base64Chars, c) != nullptr;
}

bool ByteConvert::Int32toBytesForBigEndian(int value, unsigned char* target)
{
    if (!target)
        return false;
    const auto bits = static_cast<unsigned int>(value);
    for (int i = 0; i < 4; ++i)
        target[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
    return true;
}
