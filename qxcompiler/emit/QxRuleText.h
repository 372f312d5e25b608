#ifndef QXCOMPILER_EMIT_QXRULETEXT_H
#define QXCOMPILER_EMIT_QXRULETEXT_H

#include <string>
#include <vector>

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
    // A converted condition in the user's own words, with a pair of brackets
    // wherever 且 and 或 stand one as the other's operand without the user's own:
    // the grouping the packed text has, which a reader who takes 且 to bind tighter,
    // or looser, would miss. The first 且, now the split, joins its two sides as
    // 且; a "?" the user wrote parts them, so that nothing on one side mixes with
    // the other. Empty when there are no such brackets to add, and when the
    // condition holds a split that brackets enclose, or two, which is no rule.
    std::string Grouping(CSyntaxTreeNode* condition) const;
    // Whether the brackets of a converted text pair up outside its string literals.
    // A text whose do not cannot be one operand: no pair of brackets around it holds
    // it together, and the brackets beside it pair with its own.
    static bool BracketsPair(const std::string& text);
    // The lines a converted statement is written as: it is cut at each "!" that stands
    // right behind a "=" outside its string literals, the "=" ending its line and the
    // "!" dropped. A "=!" in a notice's text is text.
    static std::vector<std::string> Lines(const std::string& statement);
};

} // namespace QuixaLanugage

#endif
