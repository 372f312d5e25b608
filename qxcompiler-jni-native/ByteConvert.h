#ifndef QXCOMPILER_JNI_NATIVE_BYTECONVERT_H
#define QXCOMPILER_JNI_NATIVE_BYTECONVERT_H

#include <string>
#include <vector>

// Byte helpers of the bridge: standard Base64 (RFC 4648 alphabet, "=" padding) and
// big-endian integers.
class ByteConvert {
public:
    ByteConvert() = delete;

    static std::string ToBase64String(const unsigned char* bytes, unsigned int length);
    static std::string ToBase64String(const std::vector<unsigned char>& bytes);
    // Decoding ends at the first "=" or at the first character outside the
    // alphabet; a last group of 2 or 3 characters gives 1 or 2 bytes.
    static std::vector<unsigned char> FromBase64String(const std::string& text);
    // A letter, a digit, "+" or "/".
    static bool IsBase64(unsigned char c);
    // The four bytes most significant first; false when there is no target.
    static bool Int32toBytesForBigEndian(int value, unsigned char* target);
};

#endif
