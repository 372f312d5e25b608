/*
 * Builds each tree's record in the reused text buffer and passes it to the logger. Both Log
 * overloads check the level before any text is built, then Write formats the record and emits it.
 */
#include "language/TreeListing.h"

#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"

namespace LanugageV4 {

CTreeListing::CTreeListing(CLanguageLogger* logger, CompileLogLevel level, CompileModule module, bool withIds)
    : logger(logger),
      level(level),
      module(module),
      withIds(withIds)
{
}

void CTreeListing::Log(CSyntaxTreeNode* root)
{
    if (root && Wanted())
        Write(root);
}

void CTreeListing::Log(const std::vector<CSyntaxTreeNode*>& roots)
{
    // The level is checked once for the whole batch, so a level that is not emitted costs no walk
    // at all. Null entries are skipped and get no record.
    if (!Wanted())
        return;
    for (CSyntaxTreeNode* root : roots) {
        if (root)
            Write(root);
    }
}

bool CTreeListing::Wanted() const
{
    return logger && logger->IsEmitted(level);
}

// The tree is written straight after the label, in the record's own text.
void CTreeListing::Write(CSyntaxTreeNode* root)
{
    text = "逻辑编号=";
    // The root's token gives the row number, so root must be non-null, which both Log overloads
    // ensure.
    text += std::to_string(root->GetToken()->GetRowNo());
    text += " --> ";
    // The walk is cleared so nothing from the previous tree reaches the visitor, while its
    // capacity is kept for the next tree.
    walk.clear();
    if (withIds)
        visitor.InOrderIDStr(root, walk, text);
    else
        visitor.InOrderStr(root, walk, text);
    logger->Logout(level, module, text);
}

} // namespace LanugageV4
