#ifndef QXCOMPILER_API_QXTOKENTREES_H
#define QXCOMPILER_API_QXTOKENTREES_H

#include <array>
#include <string>

#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// The answer of a token list: one token tree for each part of the statement, under
// the part's name and in part order, whatever order they were made in. A tree is as
// deep as its statement nests: it is printed and released without recursion.
class QxTokenTrees {
public:
    QxTokenTrees();
    QxTokenTrees(const QxTokenTrees&) = delete;
    QxTokenTrees& operator=(const QxTokenTrees&) = delete;
    ~QxTokenTrees();

    // Takes the tree; a null one leaves the part out of the answer.
    void Set(QX_STATEMENT_PART part, ZK_cJSON* tree);
    // Gives the part's tree up to the caller; null where there is none.
    ZK_cJSON* Take(QX_STATEMENT_PART part);
    // The answer printed unformatted; the trees go with it.
    std::string Print();

private:
    std::array<ZK_cJSON*, kStatementPartCount> trees;
};

} // namespace QuixaLanugage

#endif
