#ifndef LANGUAGE_TREELISTING_H
#define LANGUAGE_TREELISTING_H

#include <string>
#include <vector>

#include "language/CompileLogInfo.h"
#include "language/SyntaxTreeVistor.h"

namespace LanugageV4 {

class CLanguageLogger;
class CSyntaxTreeNode;

// Logs statement trees, one free-text record each: "逻辑编号=<statement number> --> "
// followed by the tree in order. The texts are costly, so none is built unless the
// logger emits the level; the walk and the text keep their room from tree to tree.
class CTreeListing {
public:
    // With ids, variables and functions are written by their table ids instead of their names.
    CTreeListing(CLanguageLogger* logger, CompileLogLevel level, CompileModule module, bool withIds);
    CTreeListing(const CTreeListing&) = delete;
    CTreeListing& operator=(const CTreeListing&) = delete;

    // One record for the tree; none for a null tree.
    void Log(CSyntaxTreeNode* root);
    // One record for each tree, in order.
    void Log(const std::vector<CSyntaxTreeNode*>& roots);

private:
    bool Wanted() const;
    void Write(CSyntaxTreeNode* root);

    CLanguageLogger* logger;
    CompileLogLevel level;
    CompileModule module;
    bool withIds;
    CSyntaxTreeVistor visitor;
    std::vector<CSyntaxTreeNode*> walk;
    std::string text;
};

} // namespace LanugageV4

#endif
