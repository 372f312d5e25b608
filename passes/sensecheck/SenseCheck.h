#ifndef SENSECHECK_SENSECHECK_H
#define SENSECHECK_SENSECHECK_H

#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// The semantic check of one compile. It resolves names, types literals, checks
// and folds operators and binds calls, writing everything into the trees. The
// caller judges the outcome by the data object's last error.
class CSenseCheck {
public:
    explicit CSenseCheck(CLanguageData* data);
    virtual ~CSenseCheck();
    CSenseCheck(const CSenseCheck&) = delete;
    CSenseCheck& operator=(const CSenseCheck&) = delete;

    // True when every tree passed; stops at the first tree that logged an error.
    bool Analyze(std::vector<CSyntaxTreeNode*>& trees);

    class CSenseCheckPrivate;

private:
    CSenseCheckPrivate* d;
};

} // namespace LanugageV4

#endif
