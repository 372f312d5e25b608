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

} // namespace

size_t Utf16::AppendUtf8(const std::uint16_t* units, size_t count, std::string& out)
{
    size_t lone = npos;
    for (size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            CStringUtil::EncodeUtf8Character(
                kFirstSupplementary + ((unit - kHighFirst) << 10) + (units[++i] - kLowFirst), out);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            CStringUtil::EncodeUtf8Character(kReplacement, out);
            if (lone == npos)
                lone = i;
        } else {
            CStringUtil::EncodeUtf8Character(unit, out);
        }
    }
    return lone;
}

bool Utf16::IsHighSurrogate(std::uint16_t unit)
{
    return unit >= kHighFirst && unit < kLowFirst;
}

std::vector<std::uint16_t> Utf16::FromUtf8(const std::string& text)
{
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t code = CStringUtil::DecodeUtf8Character(text, i);
        if (code < kFirstSupplementary) {
            units.push_back(static_cast<std::uint16_t>(code));
            continue;
        }
        units.push_back(static_cast<std::uint16_t>(kHighFirst + ((code - kFirstSupplementary) >> 10)));
        units.push_back(static_cast<std::uint16_t>(kLowFirst + ((code - kFirstSupplementary) & 0x3FF)));
    }
    return units;
}
