#include "qxcompiler/api/QxTokenTrees.h"

#include <utility>

namespace QuixaLanugage {

QxTokenTrees::QxTokenTrees()
{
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
    ZK_cJSON* answer = cJSON_CreateObject();
    if (!answer)
        return "";
    for (int part = 0; part < kStatementPartCount; ++part) {
        if (trees[part] && !cJSON_AddItemToObject(answer, kStatementPartNames[part], trees[part]))
            JsonView::Release(trees[part]);
        trees[part] = nullptr;
    }
    const std::string printed = JsonView::Print(answer);
    JsonView::Release(answer);
    return printed;
}

} // namespace QuixaLanugage
