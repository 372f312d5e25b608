#ifndef QXCOMPILER_PASSES_QXOPERATORWORDS_H
#define QXCOMPILER_PASSES_QXOPERATORWORDS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QuixaLanugage {

// The operator words of the glossary, looked up in a statement in time linear in
// the statement and the words. A character that begins a word says how many
// characters to read (the length of the first word, by level, that begins with
// it); the hashes of the statement's prefixes then tell in one step whether the
// characters read spell any word, and only a matching hash compares the text.
// The hash base is drawn per object, so that no text can be made to collide.
class QxOperatorWords {
public:
    // A statement read a character at a time from its UTF-8 text, as String2WString
    // reads it (an ill-formed sequence as U+FFFD), with the hashes of its prefixes.
    // Only the characters from the scan's place on, as far as the scan has looked,
    // are held: a statement of any length costs no more than its longest word.
    class Reader {
    public:
        struct Character {
            uint64_t prefix; // the hash of the statement up to this character, itself included
            size_t start;    // its first byte in the text
            wchar_t wide;
            unsigned char bytes;
        };
        // Where a reader keeps the characters it holds. A lexer hands the same room
        // to the reader of each statement, which then makes no room of its own.
        using Room = std::vector<Character>;

        Reader(const QxOperatorWords& words, const std::string& text, Room& room);

        // Whether a character stands `ahead` places past the scan's place.
        bool Has(size_t ahead) { return first + ahead < read.size() || ReadTo(ahead); }
        // The character there, which must stand, as narrow text.
        std::string_view Narrow(size_t ahead) const;
        // The character there, which must stand, as read: the same character reads
        // as the same narrow text wherever it stands.
        wchar_t Wide(size_t ahead) const { return read[first + ahead].wide; }
        // How many characters the scan has passed.
        size_t Place() const { return place; }
        // The statement's text, and the byte where the character at the place (which
        // must stand) begins: a scan far ahead reads them, holding nothing it passes.
        const std::string& Text() const { return text; }
        size_t Byte() const { return read[first].start; }
        // Moves past `count` characters, which must stand.
        void Advance(size_t count);

    private:
        friend class QxOperatorWords;

        bool ReadTo(size_t ahead);
        // The hash of the statement up to `ahead` characters past the place.
        uint64_t Prefix(size_t ahead) const { return ahead == 0 ? passed : read[first + ahead - 1].prefix; }

        const uint64_t base;
        const std::string& text;
        size_t byte = 0; // the first byte not read
        size_t place = 0;
        uint64_t passed = 0;         // the hash of the characters before the place
        Room& read; // the characters at the place and past it from `first` on
        size_t first = 0;
    };

    QxOperatorWords();

    // Words come in level order: the first one with an initial sets its length.
    void Add(const std::string& word);
    // The number of characters read at the reader's place when they spell a word,
    // else 0.
    size_t WordAt(Reader& reader) const;
    // Whether a word begins with the character: WordAt finds none where none does.
    bool Begins(wchar_t character) const { return initials.count(character) > 0; }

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
