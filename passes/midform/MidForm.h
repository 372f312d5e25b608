#ifndef PASSES_MIDFORM_H
#define PASSES_MIDFORM_H

#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// The intermediate-form stage, run after the semantic check. The statement
// trees go to the optimizer as they are; the stage keeps its place so that
// the pass sequence and its error test stay the same when it gains work.
class CMidForm {
public:
    explicit CMidForm(CLanguageData* data);
    virtual ~CMidForm();
    CMidForm(const CMidForm&) = delete;
    CMidForm& operator=(const CMidForm&) = delete;

    // Always true; the trees are neither read nor changed.
    bool MidForm(std::vector<CSyntaxTreeNode*>& trees);

private:
    class CMidFormPrivate;
    CMidFormPrivate* d;
};

} // namespace LanugageV4

#endif
