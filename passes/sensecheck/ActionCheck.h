#ifndef SENSECHECK_ACTIONCHECK_H
#define SENSECHECK_ACTIONCHECK_H

#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// Finds the actions that change nothing: an action that is neither an assignment
// nor a call, such as "a==1" typed for "a=1", or a bare number or name, compiles
// and the controller does nothing with it. The language allows such actions, so
// each is a Warning and the compile goes on. Only a compile runs this check: an
// editor's token list stands "1" in for an empty part, which is such an action.
class CActionCheck {
public:
    explicit CActionCheck(CLanguageData* data);
    virtual ~CActionCheck();
    CActionCheck(const CActionCheck&) = delete;
    CActionCheck& operator=(const CActionCheck&) = delete;

    // One Warning (4600) for each such action of the checked trees, at its row and
    // first character, naming the action as written.
    void Analyze(const std::vector<CSyntaxTreeNode*>& trees);

private:
    class CActionCheckPrivate;
    CActionCheckPrivate* d;
};

} // namespace LanugageV4

#endif
