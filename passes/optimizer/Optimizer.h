#ifndef OPTIMIZER_OPTIMIZER_H
#define OPTIMIZER_OPTIMIZER_H

#include <vector>

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// Numbers the statements, turns folded operators into constant leaves and checks
// constants against the value descriptions of variables and parameters.
class COptimizer {
public:
    explicit COptimizer(CLanguageData* data);
    virtual ~COptimizer();
    COptimizer(const COptimizer&) = delete;
    COptimizer& operator=(const COptimizer&) = delete;

    // Changes the trees in place; false when a record of an error is kept.
    bool Optimizer(std::vector<CSyntaxTreeNode*>& trees);

    class COptimizerPrivate;

private:
    COptimizerPrivate* d;
};

} // namespace LanugageV4

#endif
