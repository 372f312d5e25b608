#ifndef QXCOMPILER_API_QXSPLITTEXT_H
#define QXCOMPILER_API_QXSPLITTEXT_H

#include <string>

#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/api/QxTextObject.h"

namespace QuixaLanugage {

// A statement split into its parts, as a JSON object with one text member per part
// (see QxTextObject for what is refused).
class QxSplitText {
public:
    QxSplitText() = delete;

    // A missing part is the empty text; `parts` is filled only when the text is read.
    static QxTextVerdict Read(const std::string& text, QxStatementTexts& parts);
};

} // namespace QuixaLanugage

#endif
