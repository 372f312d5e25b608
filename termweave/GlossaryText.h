#ifndef TERMWEAVE_GLOSSARYTEXT_H
#define TERMWEAVE_GLOSSARYTEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "termweave/RecordText.h"

struct cJSON;

namespace TERMWEAVE {

// The small text tools of the engine; the engine links nothing of the compiler,
// so it keeps its own.
class GlossaryText {
public:
    // True for a byte that continues a UTF-8 sequence (0x80 to 0xBF).
    static bool continuesCharacter(char byte) { return RecordText::continuesCharacter(byte); }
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
    // Throws std::bad_alloc when the parser found no memory for it.
    static cJSON* parseJson(const std::string& text);
    // A text the script or the user wrote, as a log record shows it (RecordText.h),
    // cut at kScriptTextInRecord; a shorter limit leaves room for the words of a
    // message around the text.
    static std::string forRecord(std::string_view text, size_t limit = kScriptTextInRecord)
    {
        return RecordText::forRecord(text, limit);
    }
    static std::string_view shownPart(std::string_view text, size_t limit = kScriptTextInRecord)
    {
        return RecordText::shownPart(text, limit);
    }
    // True when the text is UTF-8 without a control character but the tab: what
    // a conversion must be to become rule-language text. Invisible and direction
    // characters pass; a record escapes them, the rule language keeps them.
    static bool isPlain(std::string_view text);
};

} // namespace TERMWEAVE

#endif
