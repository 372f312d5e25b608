#ifndef QXCOMPILER_PASSES_QXOPERATORWORDS_H
#define QXCOMPILER_PASSES_QXOPERATORWORDS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace QuixaLanugage {

// The operator words of the glossary, looked up in a statement in time linear in
// the statement and the words. A character that begins a word says how many
// characters to read (the length of the first word, by level, that begins with
// it); a hash of every prefix of the statement then tells in one step whether the
// characters read spell any word, and only a matching hash compares the text.
// The hash base is drawn per object, so that no text can be made to collide.
class QxOperatorWords {
public:
    QxOperatorWords();

    // Words come in level order: the first one with an initial sets its length.
    void Add(const std::string& word);
    // The hash of every prefix of the statement, shortest first.
    std::vector<uint64_t> PrefixHashes(const std::wstring& statement) const;
    // The number of characters read at `at` when they spell a word, else 0.
    size_t WordAt(const std::wstring& statement, const std::vector<uint64_t>& prefixes, size_t at) const;

private:
    struct Initial {
        size_t length;
        uint64_t power; // the base raised to the length
    };

    uint64_t Hash(const std::wstring& text) const;

    uint64_t base;
    std::unordered_map<wchar_t, Initial> initials;
    std::unordered_map<uint64_t, std::vector<std::wstring>> wordsByHash;
};

} // namespace QuixaLanugage

#endif
