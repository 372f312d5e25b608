#ifndef TERMWEAVE_RECORDTEXT_H
#define TERMWEAVE_RECORDTEXT_H

// How a text shows in a log record, whatever made it: one line of UTF-8, of bounded
// length, that moves no terminal and hides or reorders nothing. Header-only, like the
// table it reads, so that the rule-language compiler, which links nothing of the
// engine, shows its records as the engine and the home compiler show theirs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "termweave/UnsafeCharacters.h"
#include "termweave/sandbox/ScriptLimits.h"

namespace TERMWEAVE {

// The mark after a text a record shows cut.
constexpr char kCutMark[] = "…(cut)";

class RecordText {
public:
    // True for a byte that continues a UTF-8 sequence (0x80 to 0xBF).
    static bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

    // How many bytes of the text from the offset pass as they are: a whole
    // character that `passes` takes; 0 for a byte to escape or refuse.
    template <bool (*passes)(char32_t)>
    static size_t passingAt(std::string_view text, size_t at)
    {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) // the common case, at once
            return 1;
        if (byte >= kPlainLeadFirst && byte <= kPlainLeadLast && text.size() - at >= 3 &&
            continuesCharacter(text[at + 1]) && continuesCharacter(text[at + 2]))
            return 3;
        const size_t length = characterAt(text, at);
        return length > 0 && passes(codePointAt(text, at, length)) ? length : 0;
    }

    // The text as a record shows it: no longer than `limit` and the cut mark, cut at
    // a character, and every byte of a character unsafe to show but the tab, and
    // every byte that is no part of UTF-8, written as \xHH. What it shows it shows
    // alike again, so a text a caller has shown already, with words of its own
    // around it, comes through a record as it was: the escape writes nothing it
    // would escape, and a text it has cut keeps its one mark.
    static std::string forRecord(std::string_view text, size_t limit = kScriptTextInRecord)
    {
        // Most texts a record shows are short words and names that show as they are.
        if (text.size() <= limit && plainThroughout(text))
            return std::string(text);
        const std::string_view mark(kCutMark);
        const bool cutBefore = endsWith(text, mark) && text.size() - mark.size() <= limit;
        if (cutBefore)
            text.remove_suffix(mark.size());
        std::string shown;
        shown.reserve((text.size() < limit ? text.size() : limit) + mark.size());
        const size_t end = showWithin(text, limit, shown);
        if (end < text.size())
            dropMarkBegun(shown, text.substr(end));
        if (end < text.size() || cutBefore)
            shown += mark;
        return shown;
    }

    // A message without the line breaks that end it: the record's line ends it.
    static std::string_view withoutLineEnd(std::string_view message)
    {
        return message.substr(0, message.find_last_not_of("\r\n") + 1);
    }

    // A record's message as it shows: one field, without the line breaks that end
    // it, which were meant for standard output (the record's line ends it).
    static std::string message(std::string_view text) { return forRecord(withoutLineEnd(text), kRecordFieldCeiling); }

    // A record's keywords as they show: each key and each value one field.
    static std::map<std::string, std::string> keywords(const std::map<std::string, std::string>& keywords)
    {
        std::map<std::string, std::string> shown;
        for (const auto& [key, value] : keywords)
            shown.emplace(forRecord(key, kRecordFieldCeiling), forRecord(value, kRecordFieldCeiling));
        return shown;
    }

    // The beginning of a text that forRecord reads, no longer than a character
    // past the limit and a mark: forRecord shows it as it shows the whole text,
    // so that a long text need be copied no further for a record.
    static std::string_view shownPart(std::string_view text, size_t limit = kScriptTextInRecord)
    {
        return text.substr(0, limit + sizeof kCutMark - 1 + kLongestCharacter);
    }

private:
    // The lead bytes of UTF-8 with the range their second byte must lie in; later
    // bytes continue a sequence (0x80 to 0xBF). The ranges leave out overlong
    // forms, surrogates and code points past U+10FFFF.
    struct Utf8Lead {
        unsigned char first;
        unsigned char last;
        size_t length;
        unsigned char secondLow;
        unsigned char secondHigh;
    };
    static constexpr Utf8Lead kUtf8Leads[] = {
        {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
        {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
        {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
    };
    // The length of the UTF-8 character at the offset, or 0 when none begins there.
    static size_t characterAt(std::string_view text, size_t at)
    {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80)
            return 1;
        for (const Utf8Lead& row : kUtf8Leads) {
            if (lead < row.first || lead > row.last)
                continue;
            if (text.size() - at < row.length)
                return 0;
            const unsigned char second = static_cast<unsigned char>(text[at + 1]);
            if (second < row.secondLow || second > row.secondHigh)
                return 0;
            for (size_t i = 2; i < row.length; ++i)
                if (!continuesCharacter(text[at + i]))
                    return 0;
            return row.length;
        }
        return 0;
    }

    // The code point of the whole UTF-8 character of `length` bytes at the offset.
    static char32_t codePointAt(std::string_view text, size_t at, size_t length)
    {
        static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t code = static_cast<unsigned char>(text[at]) & kLeadBits[length];
        for (size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        return code;
    }

    // The most bytes a character takes.
    static constexpr size_t kLongestCharacter = 4;
    // The characters of the lead bytes E4 to EC (U+4000 to U+CFFF: the CJK ideographs,
    // the most of a text past ASCII) are none of them a control or unsafe to show. E3
    // is not among them: it leads the Hangul filler.
    static constexpr unsigned char kPlainLeadFirst = 0xE4;
    static constexpr unsigned char kPlainLeadLast = 0xEC;
    static_assert(
        [] {
            for (const CodePointRange& range : kUnsafeToShow)
                if (range.last >= char32_t{kPlainLeadFirst & 0x0Fu} << 12 &&
                    range.first <= (char32_t{kPlainLeadLast & 0x0Fu} << 12 | 0xFFF))
                    return false;
            return true;
        }(),
        "a character of the plain lead bytes is unsafe to show");

    static constexpr char kEscapeFormat[] = "\\x%02X";
    static constexpr size_t kEscapeLength = sizeof "\\xHH" - 1;

    // What a record shows as it is: the tab stays, so that printed columns do.
    static bool showsAsItIs(char32_t character) { return character == '\t' || !isUnsafeToShow(character); }

    // Whether every character is one of the common case of passingAt: printable
    // ASCII, or a character of the plain lead bytes.
    static bool plainThroughout(std::string_view text)
    {
        for (size_t at = 0; at < text.size();) {
            const unsigned char byte = static_cast<unsigned char>(text[at]);
            if (byte >= 0x20 && byte < 0x7F) {
                at = pastPrintableWords(text, at + 1);
                continue;
            }
            if (byte < kPlainLeadFirst || byte > kPlainLeadLast || text.size() - at < 3 ||
                !continuesCharacter(text[at + 1]) || !continuesCharacter(text[at + 2]))
                return false;
            at += 3;
        }
        return true;
    }

    // Past the words of eight printable ASCII bytes from the offset on: a run of
    // ASCII is checked a word at a time, not a byte at a time.
    static size_t pastPrintableWords(std::string_view text, size_t at)
    {
        constexpr uint64_t ones = 0x0101010101010101ull;
        constexpr uint64_t highBits = 0x8080808080808080ull;
        for (uint64_t word = 0; text.size() - at >= sizeof word; at += sizeof word) {
            std::memcpy(&word, text.data() + at, sizeof word);
            // A byte past ASCII has its high bit; one below the blank gets it by the
            // subtraction (an earlier such byte, whose borrow might spoil the next,
            // has it already); and DEL is the byte that the XOR makes zero.
            const uint64_t withoutDel = word ^ (0x7F * ones);
            const bool printable = ((word | (word - 0x20 * ones)) & highBits) == 0 &&
                ((withoutDel - ones) & ~withoutDel & highBits) == 0;
            if (!printable)
                break;
        }
        return at;
    }

    static bool endsWith(std::string_view text, std::string_view end)
    {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
    }

    // A run of characters that show as they are goes in at once, then the byte that
    // ends it as its escape; the offset where the limit stopped the text, or its size.
    static size_t showWithin(std::string_view text, size_t limit, std::string& shown)
    {
        for (size_t at = 0; at < text.size();) {
            size_t end = at;
            size_t plain = 0;
            while (end < text.size() && (plain = passingAt<showsAsItIs>(text, end)) > 0 &&
                   end + plain - at <= limit - shown.size())
                end += plain;
            shown.append(text, at, end - at);
            if (end == text.size() || plain > 0 || kEscapeLength > limit - shown.size())
                return end;
            char escaped[kEscapeLength + 1];
            std::snprintf(escaped, sizeof escaped, kEscapeFormat, static_cast<unsigned char>(text[end]));
            shown += escaped;
            at = end + 1;
        }
        return text.size();
    }

    // A cut inside a mark the text held already keeps none of that mark, so that
    // the text shows one mark, not the beginning of one and then another.
    static void dropMarkBegun(std::string& shown, std::string_view rest)
    {
        const std::string_view mark(kCutMark);
        for (size_t kept = 1; kept < mark.size(); ++kept) {
            if (endsWith(shown, mark.substr(0, kept)) && rest.substr(0, mark.size() - kept) == mark.substr(kept)) {
                shown.resize(shown.size() - kept);
                return;
            }
        }
    }
};

} // namespace TERMWEAVE

#endif
