#ifndef OUTFORGE_OUTFORGE_H
#define OUTFORGE_OUTFORGE_H

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// Brings every statement into the form the packer reads: a "?" node with an
// event condition and a participating condition ("true" when none was written).
class COutForge {
public:
    explicit COutForge(CLanguageData* data);
    virtual ~COutForge();
    COutForge(const COutForge&) = delete;
    COutForge& operator=(const COutForge&) = delete;

    // Rewrites the condition part when needed and logs the statement by table ids;
    // false only for a null root.
    bool ToTargetCode(CSyntaxTreeNode* root);

    class COutForgePrivate;

private:
    COutForgePrivate* d;
};

} // namespace LanugageV4

#endif
