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

std::vector<uint64_t> QxOperatorWords::PrefixHashes(const std::wstring& statement) const
{
    std::vector<uint64_t> prefixes(statement.size() + 1, 0);
    for (size_t i = 0; i < statement.size(); ++i)
        prefixes[i + 1] = Extend(prefixes[i], base, statement[i]);
    return prefixes;
}

size_t QxOperatorWords::WordAt(const std::wstring& statement, const std::vector<uint64_t>& prefixes, size_t at) const
{
    const auto initial = initials.find(statement[at]);
    if (initial == initials.end() || at + initial->second.length > statement.size())
        return 0;
    const size_t length = initial->second.length;
    const uint64_t hash = AddMod(prefixes[at + length], kModulus - MulMod(prefixes[at], initial->second.power));
    const auto words = wordsByHash.find(hash);
    if (words == wordsByHash.end())
        return 0;
    for (const std::wstring& word : words->second)
        if (statement.compare(at, length, word) == 0)
            return length;
    return 0;
}

} // namespace QuixaLanugage
