#include "qxcompiler/passes/QxOperatorWords.h"

#include <chrono>

#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// Polynomial hashes modulo the Mersenne prime 2^61 - 1: two different texts of n
// characters collide for at most n of its bases.
constexpr uint64_t kModulus = (uint64_t{1} << 61) - 1;

uint64_t MulMod(uint64_t a, uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    const uint64_t folded = static_cast<uint64_t>(product & kModulus) + static_cast<uint64_t>(product >> 61);
    return folded >= kModulus ? folded - kModulus : folded;
}

uint64_t AddMod(uint64_t a, uint64_t b)
{
    const uint64_t sum = a + b;
    return sum >= kModulus ? sum - kModulus : sum;
}

uint64_t Extend(uint64_t hash, uint64_t base, wchar_t c)
{
    return AddMod(MulMod(hash, base), static_cast<uint32_t>(c) + uint64_t{1});
}

constexpr wchar_t kReplacementCharacter = 0xFFFD;
constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";
// Characters passed that the reader keeps before it gives them back in one go.
constexpr size_t kPassedKept = 64;

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

QxOperatorWords::QxOperatorWords()
{
    const uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
    base = SplitMix(seed) % (kModulus - 256) + 256;
}

void QxOperatorWords::Add(const std::string& word)
{
    const std::wstring wide = CStringUtil::String2WString(word);
    if (wide.empty())
        return;
    uint64_t power = 1;
    for (size_t i = 0; i < wide.size(); ++i)
        power = MulMod(power, base);
    initials.emplace(wide[0], Initial{wide.size(), power});
    // A statement's characters are decoded, so it spells only words that encode back
    // to their own bytes.
    if (CStringUtil::WString2String(wide) == word)
        wordsByHash[Hash(wide)].push_back(wide);
}

uint64_t QxOperatorWords::Hash(const std::wstring& text) const
{
    uint64_t hash = 0;
    for (wchar_t c : text)
        hash = Extend(hash, base, c);
    return hash;
}

QxOperatorWords::Reader::Reader(const QxOperatorWords& words, const std::string& text, Room& room)
    : base(words.base),
      text(text),
      read(room)
{
    read.clear();
}

// What String2WString reads as U+FFFD, WString2String writes as U+FFFD; every other
// character is its own bytes.
std::string_view QxOperatorWords::Reader::Narrow(size_t ahead) const
{
    const Character& character = read[first + ahead];
    if (character.wide == kReplacementCharacter)
        return kReplacementText;
    return std::string_view(text).substr(character.start, character.bytes);
}

// The characters passed go once they are most of what is held, so that the reader
// holds no more than twice what the scan looks ahead.
void QxOperatorWords::Reader::Advance(size_t count)
{
    passed = Prefix(count);
    first += count;
    place += count;
    if (first >= kPassedKept && first * 2 >= read.size()) {
        read.erase(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(first));
        first = 0;
    }
}

bool QxOperatorWords::Reader::ReadTo(size_t ahead)
{
    while (first + ahead >= read.size()) {
        if (byte >= text.size())
            return false;
        const size_t start = byte;
        const wchar_t wide = CStringUtil::DecodeUtf8Character(text, byte);
        const uint64_t before = read.size() > first ? read.back().prefix : passed;
        read.push_back({Extend(before, base, wide), start, wide, static_cast<unsigned char>(byte - start)});
    }
    return true;
}

size_t QxOperatorWords::WordAt(Reader& reader) const
{
    if (!reader.Has(0))
        return 0;
    const auto initial = initials.find(reader.Wide(0));
    if (initial == initials.end() || !reader.Has(initial->second.length - 1))
        return 0;
    const size_t length = initial->second.length;
    const uint64_t hash = AddMod(reader.Prefix(length), kModulus - MulMod(reader.Prefix(0), initial->second.power));
    const auto words = wordsByHash.find(hash);
    if (words == wordsByHash.end())
        return 0;
    for (const std::wstring& word : words->second) {
        size_t same = 0;
        while (same < length && reader.Wide(same) == word[same])
            ++same;
        if (same == length)
            return length;
    }
    return 0;
}

} // namespace QuixaLanugage
