/*
 * Reads a split statement by asking the text reader for one optional member per part, named in
 * part order.
 */
#include "qxcompiler/api/QxSplitText.h"

#include <vector>

namespace QuixaLanugage {

QxTextVerdict QxSplitText::Read(const std::string& text, QxStatementTexts& parts)
{
    std::vector<QxTextMember> members;
    for (const char* name : kStatementPartNames)
        members.push_back({name, false});
    std::vector<std::string> texts;
    const QxTextVerdict verdict = QxTextObject::Read(text, members, texts);
    // On a refusal `texts` stays empty, so this loop does nothing and `parts` keeps its old
    // values.
    for (size_t i = 0; i < texts.size(); ++i)
        parts[i] = std::move(texts[i]);
    return verdict;
}

} // namespace QuixaLanugage
