#ifndef TERMWEAVE_GLOSSARYTEXT_H
#define TERMWEAVE_GLOSSARYTEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "termweave/sandbox/ScriptLimits.h"

struct cJSON;

namespace TERMWEAVE {

// The mark after a script text a log record shows cut at kScriptTextInRecord.
constexpr char kCutMark[] = "…(cut)";

// The small text tools of the engine; the engine links nothing of the compiler,
// so it keeps its own.
class GlossaryText {
public:
    // True for a byte that continues a UTF-8 sequence (0x80 to 0xBF).
    static bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
    // Characters of a UTF-8 text: every byte that does not continue a sequence.
    static size_t countChars(const std::string& text);
    // Standard base64; stops at the first "=" or at the first byte outside the
    // alphabet, and a final group of one character gives nothing.
    static std::string decodeBase64(const std::string& text);
    // The pieces between separators; an empty leading or inner piece is kept, an
    // empty trailing one is not.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::string join(const std::vector<std::string>& pieces, const std::string& separator);
    // The parsed tree when the whole text is one JSON value, else null; owned by the caller.
    static cJSON* parseJson(const std::string& text);
    // A text the script or the user wrote, as a log record may show it: no longer
    // than `limit`, cut at a character, and every byte of a character unsafe to
    // show but the tab (UnsafeCharacters.h), and every byte that is no part of
    // UTF-8, written as \xHH. A record stays one line of UTF-8 that moves no
    // terminal and hides or reorders nothing, whatever the text held. A shorter
    // limit leaves room for the words of a message around the text.
    static std::string forRecord(std::string_view text, size_t limit = kScriptTextInRecord);
    // The beginning of a text that forRecord reads, no longer than a character
    // past the limit: forRecord shows it as it shows the whole text, so that a
    // long text need be copied no further for a record.
    static std::string_view shownPart(std::string_view text, size_t limit = kScriptTextInRecord);
    // True when the text is UTF-8 without a control character but the tab: what
    // a conversion must be to become rule-language text. Invisible and direction
    // characters pass; a record escapes them, the rule language keeps them.
    static bool isPlain(std::string_view text);
};

} // namespace TERMWEAVE

#endif
