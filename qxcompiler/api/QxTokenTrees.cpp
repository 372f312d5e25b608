/*
 * Holds at most one owned token tree per statement part: Set releases any earlier tree before it
 * stores the new one, Take hands a tree out and leaves null, and Print moves every remaining tree
 * into one answer object in part order, which leaves the holder empty.
 */
#include "qxcompiler/api/QxTokenTrees.h"

#include <utility>

#include "termweave/CheckedJson.h"

namespace QuixaLanugage {

QxTokenTrees::QxTokenTrees()
{
    // Null marks a part with no tree; Print leaves such a part out of the answer.
    trees.fill(nullptr);
}

QxTokenTrees::~QxTokenTrees()
{
    for (ZK_cJSON* tree : trees)
        JsonView::Release(tree);
}

void QxTokenTrees::Set(QX_STATEMENT_PART part, ZK_cJSON* tree)
{
    JsonView::Release(trees[part]);
    trees[part] = tree;
}

ZK_cJSON* QxTokenTrees::Take(QX_STATEMENT_PART part)
{
    return std::exchange(trees[part], nullptr);
}

std::string QxTokenTrees::Print()
{
    const OwnedJson answer(TERMWEAVE::CheckedJson::Made(cJSON_CreateObject()), JsonView::Release);
    for (int part = 0; part < kStatementPartCount; ++part)
        if (ZK_cJSON* tree = Take(static_cast<QX_STATEMENT_PART>(part)))
            TERMWEAVE::CheckedJson::Add(answer.get(), kStatementPartNames[part], tree);
    return JsonView::Print(answer.get());
}

} // namespace QuixaLanugage
