#ifndef QXCOMPILER_EMIT_QXRULETEXT_H
#define QXCOMPILER_EMIT_QXRULETEXT_H

#include <string>

namespace QuixaLanugage {

class CSyntaxTreeNode;

// Writes a converted statement tree as the rule-language text the lower compiler
// reads: the tokens' rule-language texts in order and the statement's own brackets,
// as the tree's in-order text has them. The tree groups the operator words by their
// glossary levels, the rule language by the priorities of its operator table; where
// the two would group a subtree differently, the subtree gets a pair of brackets of
// its own. A converted phrase counts as the loosest operator it holds outside
// brackets. Where the orders agree, not one bracket is added.
//
// The condition split "?" is no operator of an expression: the rule language reads
// all that stands before it as one expression and all behind it as another. So the
// operators above a split, which the tree may have grouped across it, are judged
// within the side of the split on which they stand.
class QxRuleText {
public:
    std::string Write(CSyntaxTreeNode* tree) const;
};

} // namespace QuixaLanugage

#endif
