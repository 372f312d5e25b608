/*
 * Converts between UTF-16 units and UTF-8, decoding each character with CharacterAt so that
 * AppendUtf8 and Utf8Length see the same characters.
 */
#include "qxcompiler-jni-native/Utf16.h"

#include "language/StringUtil.h"

using LanugageV4::CStringUtil;

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr std::uint16_t kHighFirst = 0xD800;
constexpr std::uint16_t kLowFirst = 0xDC00;
constexpr std::uint16_t kLowLast = 0xDFFF;

bool IsLowSurrogate(std::uint16_t unit)
{
    return unit >= kLowFirst && unit <= kLowLast;
}

// The character that begins at a unit, and the units it takes: a surrogate that is
// not part of a pair stands for U+FFFD.
struct Character {
    char32_t code;
    size_t units;
    bool lone;
};

Character CharacterAt(const std::uint16_t* units, size_t count, size_t at)
{
    const std::uint16_t unit = units[at];
    // A high unit followed by a low one joins into one character: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (Utf16::IsHighSurrogate(unit) && at + 1 < count && IsLowSurrogate(units[at + 1]))
        return {kFirstSupplementary + ((unit - kHighFirst) << 10) + (units[at + 1] - kLowFirst), 2, false};
    // A high unit at the end of the units or before a non-low one, or any low unit alone, counts
    // as lone.
    if (Utf16::IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return {kReplacement, 1, true};
    return {unit, 1, false};
}

} // namespace

size_t Utf16::AppendUtf8(const std::uint16_t* units, size_t count, std::string& out)
{
    size_t lone = npos;
    for (size_t at = 0; at < count;) {
        const Character character = CharacterAt(units, count, at);
        CStringUtil::EncodeUtf8Character(character.code, out);
        if (character.lone && lone == npos)
            lone = at;
        at += character.units;
    }
    return lone;
}

size_t Utf16::Utf8Length(const std::uint16_t* units, size_t count)
{
    size_t bytes = 0;
    for (size_t at = 0; at < count;) {
        const Character character = CharacterAt(units, count, at);
        bytes += CStringUtil::Utf8CharacterLength(character.code);
        at += character.units;
    }
    return bytes;
}

bool Utf16::IsHighSurrogate(std::uint16_t unit)
{
    // High surrogates run from 0xD800 to 0xDBFF.
    return unit >= kHighFirst && unit < kLowFirst;
}

std::vector<std::uint16_t> Utf16::FromUtf8(const std::string& text)
{
    std::vector<std::uint16_t> units;
    // A text never has more UTF-16 units than UTF-8 bytes, so one reservation suffices.
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t code = CStringUtil::DecodeUtf8Character(text, i);
        if (code < kFirstSupplementary) {
            units.push_back(static_cast<std::uint16_t>(code));
            continue;
        }
        // This reverses the pairing: 0x1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D and
        // low ten bits 0x200 give D83D DE00.
        units.push_back(static_cast<std::uint16_t>(kHighFirst + ((code - kFirstSupplementary) >> 10)));
        units.push_back(static_cast<std::uint16_t>(kLowFirst + ((code - kFirstSupplementary) & 0x3FF)));
    }
    return units;
}
