#ifndef QXCOMPILER_JNI_NATIVE_UTF16_H
#define QXCOMPILER_JNI_NATIVE_UTF16_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The codec between Java's texts, UTF-16 units, and the compiler's, UTF-8 bytes.
// Both directions are exact for every text that is well formed: a character beyond
// U+FFFF is one surrogate pair on the Java side and four bytes on the other, and a
// zero character is the zero byte. Nothing throws but exhausted memory.
class Utf16 {
public:
    Utf16() = delete;

    static constexpr size_t npos = static_cast<size_t>(-1);

    // Appends the UTF-8 form of the units to `out`, a surrogate that is not part of a
    // pair as U+FFFD, and answers the index of the first such one (npos for none).
    static size_t AppendUtf8(const std::uint16_t* units, size_t count, std::string& out);
    // How many bytes AppendUtf8 writes for the units.
    static size_t Utf8Length(const std::uint16_t* units, size_t count);
    // The first unit of a surrogate pair: a text read in slices ends none on it.
    static bool IsHighSurrogate(std::uint16_t unit);
    // The UTF-16 units of a UTF-8 text, each ill-formed sequence as U+FFFD.
    static std::vector<std::uint16_t> FromUtf8(const std::string& text);
};

#endif
