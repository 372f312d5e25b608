#include "qxcompiler-jni-native/ByteConvert.h"

#include "language/CommonMethod.h"

// The rule-language core already holds the one Base64 and big-endian writer of the
// tree; the bridge's helpers are its names for them.
using Bytes = LanugageV4::CCommonMethod;

std::string ByteConvert::ToBase64String(const unsigned char* bytes, unsigned int length)
{
    return Bytes::ToBase64String(bytes, length);
}

std::string ByteConvert::ToBase64String(const std::vector<unsigned char>& bytes)
{
    return Bytes::ToBase64String(bytes);
}

std::vector<unsigned char> ByteConvert::FromBase64String(const std::string& text)
{
    return Bytes::FromBase64String(text);
}

bool ByteConvert::IsBase64(unsigned char c)
{
    return Bytes::IsBase64(c);
}

bool ByteConvert::Int32toBytesForBigEndian(int value, unsigned char* target)
{
    return Bytes::y_int32_to_bytes_for_big_endian(value, target);
}
