#ifndef TERMWEAVE_GLOSSARYTEXT_H
#define TERMWEAVE_GLOSSARYTEXT_H

#include <string>
#include <vector>

struct cJSON;

namespace TERMWEAVE {

// The small text tools of the engine; the engine links nothing of the compiler,
// so it keeps its own.
class GlossaryText {
public:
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
};

} // namespace TERMWEAVE

#endif
