#ifndef QXCOMPILER_API_QXTEXTOBJECT_H
#define QXCOMPILER_API_QXTEXTOBJECT_H

#include <string>
#include <vector>

namespace QuixaLanugage {

// Why a front end refuses a JSON object of texts.
enum class QxTextRefusal : int { None, NotJson, ZeroByte, ZeroCharacter, NotObject, NotText, Missing, DuplicateKey };

// A member that carries a text; a missing optional one reads as the empty text.
struct QxTextMember {
    const char* name;
    bool required;
};

// What became of a text: read, or refused for a reason that may lie in one member
// (the member asked for, or the name an object holds twice).
struct QxTextVerdict {
    QxTextRefusal refusal = QxTextRefusal::None;
    std::string member;
    // Of a text read, the names of its members that are none of those asked for, in
    // the text's order, whatever their values: a misspelt name would leave its text
    // out unseen, so the request names each in a Warning (QXCompiler::SetIgnoredMembers).
    std::vector<std::string> ignored = {};

    bool Accepted() const;
    // The reason as the front ends word it, the member escaped and cut as a record
    // shows a quoted text; empty for a text that is no JSON at all.
    std::string Reason() const;
};

// The one reader of the JSON objects of texts that the front ends take in: a
// statement split into its parts, a request of the C interface. A zero character,
// raw or escaped, would end a text unseen further on, and of a name that one object
// holds twice only the first member would be read: such a text is refused rather
// than read in part.
class QxTextObject {
public:
    QxTextObject() = delete;

    // After one leading byte-order mark the whole text must be one JSON object whose
    // members asked for are texts; on success `texts` holds them in the order of
    // `members`, and the verdict names the other members. On a thread with less stack
    // left than a request needs (RequestStackShort) the text is accepted unread and
    // `texts` stays as it was: the request then fails where it starts, as on every road.
    static QxTextVerdict Read(const std::string& text, const std::vector<QxTextMember>& members,
                              std::vector<std::string>& texts);
};

} // namespace QuixaLanugage

#endif
