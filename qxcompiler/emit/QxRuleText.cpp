#include "qxcompiler/emit/QxRuleText.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/Operator.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
namespace Symbols = LanugageV4::OperatorDefine;

// Binds tighter than any operator: a text that no operator around it takes apart.
constexpr int kWhole = INT_MAX;

// Where a subtree is read: as the left or right operand of an operator; none
// where no operator takes it (the top of an expression, a call's argument, either
// side of a separator).
struct Place {
    const COperator* op = nullptr;
    bool right = false;
};

// Brackets a node gets beyond its own: around it and, for a split, on either side
// of the "?" for the operators above it.
struct Added {
    int open = 0;
    int close = 0;
    int closeBeforeSplit = 0;
    int openBehindSplit = 0;
};

// The nodes around each split, decided before the walk that writes the text.
using Decided = std::unordered_map<const CSyntaxTreeNode*, Added>;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A script may put blanks around the operator it makes of an operator word.
std::string WithoutBlanks(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The operator between two operands that a node with two operands stands for; null
// for a separator, a call, or a text that is no operator of the rule language.
const COperator* BinaryOperator(CSyntaxTreeNode* node)
{
    if (node->GetChilds().size() < 2)
        return nullptr;
    const std::string symbol = WithoutBlanks(node->GetToken()->GetBasicValue());
    return COperator::IsBinaryOperator(symbol) ? COperatorData::Shared().GetOperator(symbol) : nullptr;
}

bool IsSplit(CSyntaxTreeNode* node)
{
    return node->GetChilds().size() == 2 && WithoutBlanks(node->GetToken()->GetBasicValue()) == Symbols::ConditionSplit;
}

// "&&" and "||" join conditions. Each is associative, so a chain of one of them
// means the same however it is grouped; and each has a priority no other operator
// shares, so an operand as loose as one of them holds that very operator.
bool JoinsConditions(const COperator& op)
{
    return op.GetName() == Symbols::And || op.GetName() == Symbols::Or;
}

// Behind the closing quote of the literal whose text begins at `from`; npos when the
// literal runs to the end.
size_t BehindLiteral(const std::string& text, size_t from)
{
    for (size_t at = text.find(Symbols::Quotes[0], from); at != std::string::npos;
         at = text.find(Symbols::Quotes[0], at + 1))
        if (CStringUtil::IsQuoteMark(text, at))
            return at + 1;
    return std::string::npos;
}

// Hands `each` every byte of the text outside its string literals, in order, until it
// answers false; a literal left open runs to the end.
template <typename Each>
void OutsideLiterals(const std::string& text, Each each)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (CStringUtil::IsQuoteMark(text, at)) {
            at = BehindLiteral(text, at + 1);
            if (at == std::string::npos)
                return;
            --at;
        } else if (!each(text, at)) {
            return;
        }
    }
}

bool HoldsOperand(const std::string& text, size_t from, size_t to)
{
    for (; from < to; ++from)
        if (!IsBlank(text[from]))
            return true;
    return false;
}

// The loosest operator between two operands that a converted phrase holds outside
// brackets and string literals, its symbols found as the rule language's lexer
// finds them; a plus or minus with no operand before it is a sign. kWhole when it
// holds none, and when it holds a separator or a closing bracket of no opening one
// there, which no pair of brackets around the phrase could keep together.
int LoosestOperator(const std::string& text)
{
    const COperatorData& table = COperatorData::Shared();
    int loosest = kWhole;
    int depth = 0;
    bool operand = false; // whether the text read so far ends with an operand
    size_t from = 0;
    for (size_t at = 0;; at = from) {
        const COperator* op = table.FindOperator(text, at);
        operand = operand || HoldsOperand(text, from, at);
        if (!op)
            return loosest;
        const std::string& symbol = op->GetName();
        from = at + symbol.size();
        if (CStringUtil::IsQuoteMark(text, at)) {
            from = BehindLiteral(text, from);
            if (from == std::string::npos)
                return loosest;
            operand = true;
        } else if (symbol == Symbols::LeftParenthesis) {
            ++depth;
            operand = false;
        } else if (symbol == Symbols::RightParenthesis) {
            if (--depth < 0)
                return kWhole;
            operand = true;
        } else if (depth > 0) {
            operand = false;
        } else if (!COperator::IsBinaryOperator(symbol)) {
            return kWhole;
        } else {
            if (operand)
                loosest = std::min<int>(loosest, op->GetPriority());
            operand = false;
        }
    }
}

// The loosest operator the rule language finds at the top of a node's text when
// the node has no brackets added: none for the statement's own brackets and for a
// call, whose text is bracketed too, nor for a separator, which brackets cannot hold.
int Loosest(CSyntaxTreeNode* node)
{
    if (!node->GetBrackets().empty() || node->GetChilds().size() == 1)
        return kWhole;
    if (node->GetChilds().empty())
        return LoosestOperator(node->GetToken()->GetBasicValue());
    const COperator* op = BinaryOperator(node);
    return op ? op->GetPriority() : kWhole;
}

// Whether the rule language would read the node's text apart at the place: a looser
// operator there takes the operand apart, and so does an equal one on the right,
// since operators of one priority group from the left; but a chain of "&&" or of
// "||" reads the same either way.
bool RuleLanguageTakesApart(CSyntaxTreeNode* node, Place place)
{
    if (!place.op)
        return false;
    const int loosest = Loosest(node);
    const int priority = place.op->GetPriority();
    return loosest < priority || (loosest == priority && place.right && !JoinsConditions(*place.op));
}

// Whether a reader of the user's words needs brackets to see the grouping: a phrase
// is whole to them, and only where "&&" and "||" stand one as the other's operand
// may they read it otherwise than it is packed.
bool ReaderMayTakeApart(CSyntaxTreeNode* node, Place place)
{
    if (!place.op || !JoinsConditions(*place.op) || !node->GetBrackets().empty())
        return false;
    const COperator* op = BinaryOperator(node);
    return op && JoinsConditions(*op) && op != place.op;
}

// How a tree is written: the text of each token, the places at which a subtree
// needs brackets, and what a split "?" is to the two sides it parts.
struct Reading {
    const std::string& (CToken::*text)() const;
    bool (*needsBrackets)(CSyntaxTreeNode* node, Place place);
    const COperator* (*split)(CSyntaxTreeNode* node);
};

// The rule language reads the two sides of a split as expressions of their own.
const COperator* PartsSides(CSyntaxTreeNode*)
{
    return nullptr;
}

// A reader of the user's words sees the split they wrote: a "?" parts the sides as
// the rule language does, while the first 且 that became the split joins them as
// "&&" does.
const COperator* AsWritten(CSyntaxTreeNode* node)
{
    if (node->GetToken()->GetSrcValue() == Symbols::ConditionSplit)
        return nullptr;
    return COperatorData::Shared().GetOperator(Symbols::And);
}

// The packed text.
const Reading kRuleLanguage = {&CToken::GetBasicValue, RuleLanguageTakesApart, PartsSides};

const Reading kUserWords = {&CToken::GetSrcValue, ReaderMayTakeApart, AsWritten};

Place OperandOf(CSyntaxTreeNode* node, bool right, const Reading& reading)
{
    if (IsSplit(node))
        return Place{reading.split(node), right};
    return Place{BinaryOperator(node), right};
}

// One side of a split: its operand, then the operators above the split on that
// side, bottom up, each read as an operand of the next. An operator's bracket on the
// split's side of it stands next to the "?".
void PlaceSide(CSyntaxTreeNode* split, const std::vector<CSyntaxTreeNode*>& side, bool behind, int& atSplit,
               const Reading& reading, Decided& decided)
{
    for (size_t i = 0; i < side.size(); ++i) {
        Added& added = decided[side[i]];
        const Place place =
            i + 1 < side.size() ? OperandOf(side[i + 1], !behind, reading) : OperandOf(split, behind, reading);
        if (!reading.needsBrackets(side[i], place))
            continue;
        if (i == 0) {
            added.open = added.close = 1;
            continue;
        }
        ++atSplit;
        (behind ? added.close : added.open) = 1;
    }
}

void PlaceSplit(CSyntaxTreeNode* split, const Reading& reading, Decided& decided)
{
    std::vector<CSyntaxTreeNode*> before{split->GetChilds()[0]};
    std::vector<CSyntaxTreeNode*> behind{split->GetChilds()[1]};
    for (CSyntaxTreeNode *below = split, *above = split->GetParent(); above && BinaryOperator(above);
         below = above, above = above->GetParent())
        (above->GetChilds()[0] == below ? behind : before).push_back(above);
    Added& atSplit = decided[split];
    PlaceSide(split, before, false, atSplit.closeBeforeSplit, reading, decided);
    PlaceSide(split, behind, true, atSplit.openBehindSplit, reading, decided);
}

// One step of the walk that writes the text: a subtree to write where it stands,
// or a text to write some times.
struct Step {
    CSyntaxTreeNode* node;
    Place place;
    std::string_view text;
    int times;
};

Step VisitOf(CSyntaxTreeNode* node, Place place)
{
    return {node, place, {}, 0};
}

Step WriteOf(std::string_view text, int times = 1)
{
    return {nullptr, Place{}, text, times};
}

// What writing a node does, in order. Its own brackets, however many, are one pair;
// an inner node is an operator between its first two children. Counts the pairs of
// brackets it adds.
void Expand(CSyntaxTreeNode* node, Place place, const Reading& reading, const Decided& decided,
            std::vector<Step>& steps, int& pairsAdded)
{
    const std::string& value = (node->GetToken()->*reading.text)();
    const std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    if (childs.size() == 1) {
        // A call with one argument: its own pair of brackets goes around the argument.
        steps.push_back(WriteOf(value));
        steps.push_back(WriteOf(Symbols::LeftParenthesis));
        steps.push_back(VisitOf(childs[0], Place{}));
        steps.push_back(WriteOf(Symbols::RightParenthesis));
        return;
    }
    const auto found = decided.find(node);
    Added added = found == decided.end() ? Added{} : found->second;
    if (found == decided.end() && reading.needsBrackets(node, place))
        added.open = added.close = 1;
    pairsAdded += added.open + added.openBehindSplit;
    const int own = node->GetBrackets().empty() ? 0 : 1;
    steps.push_back(WriteOf(Symbols::LeftParenthesis, own + added.open));
    if (!childs.empty())
        steps.push_back(VisitOf(childs[0], OperandOf(node, false, reading)));
    steps.push_back(WriteOf(Symbols::RightParenthesis, added.closeBeforeSplit));
    steps.push_back(WriteOf(value));
    steps.push_back(WriteOf(Symbols::LeftParenthesis, added.openBehindSplit));
    if (childs.size() > 1)
        steps.push_back(VisitOf(childs[1], OperandOf(node, true, reading)));
    steps.push_back(WriteOf(Symbols::RightParenthesis, own + added.close));
}

// The text of a tree as the reading writes it; counts the pairs of brackets added.
std::string WriteAs(CSyntaxTreeNode* tree, const Reading& reading, int& pairsAdded)
{
    std::string text;
    Decided decided;
    std::vector<CSyntaxTreeNode*> nodes;
    CSyntaxTreeVistor().PreOrder(tree, nodes);
    for (CSyntaxTreeNode* node : nodes)
        if (IsSplit(node) && node->GetParent() && BinaryOperator(node->GetParent()))
            PlaceSplit(node, reading, decided);

    // The walk keeps its own list of steps: a tree may stand as deep as its statement is long.
    std::vector<Step> pending{VisitOf(tree, Place{})};
    std::vector<Step> expanded;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (!step.node) {
            for (int i = 0; i < step.times; ++i)
                text += step.text;
            continue;
        }
        expanded.clear();
        Expand(step.node, step.place, reading, decided, expanded, pairsAdded);
        pending.insert(pending.end(), expanded.rbegin(), expanded.rend());
    }
    return text;
}

// Whether the condition holds no split or one that no brackets enclose: a split
// inside brackets, or a second one, is no rule, and the rule-language compiler
// refuses it.
bool SplitStandsFree(CSyntaxTreeNode* condition)
{
    std::vector<CSyntaxTreeNode*> nodes;
    CSyntaxTreeVistor().PreOrder(condition, nodes);
    CSyntaxTreeNode* split = nullptr;
    for (CSyntaxTreeNode* node : nodes) {
        if (!IsSplit(node))
            continue;
        if (split)
            return false;
        split = node;
    }
    for (CSyntaxTreeNode* node = split; node; node = node == condition ? nullptr : node->GetParent())
        if (!node->GetBrackets().empty())
            return false;
    return true;
}

} // namespace

std::string QxRuleText::Write(CSyntaxTreeNode* tree) const
{
    int pairsAdded = 0;
    return tree ? WriteAs(tree, kRuleLanguage, pairsAdded) : std::string();
}

std::string QxRuleText::Grouping(CSyntaxTreeNode* condition) const
{
    if (!condition || !SplitStandsFree(condition))
        return std::string();
    int pairsAdded = 0;
    std::string text = WriteAs(condition, kUserWords, pairsAdded);
    return pairsAdded > 0 ? text : std::string();
}

bool QxRuleText::BracketsPair(const std::string& text)
{
    int depth = 0;
    OutsideLiterals(text, [&depth](const std::string& outside, size_t at) {
        if (outside[at] == Symbols::LeftParenthesis[0])
            ++depth;
        else if (outside[at] == Symbols::RightParenthesis[0] && --depth < 0)
            return false;
        return true;
    });
    return depth == 0;
}

std::vector<std::string> QxRuleText::Lines(const std::string& statement)
{
    std::vector<std::string> lines;
    size_t from = 0;
    OutsideLiterals(statement, [&lines, &from](const std::string& text, size_t at) {
        if (at > 0 && text[at] == Symbols::Tailed[0] && text[at - 1] == Symbols::Assign[0]) {
            lines.push_back(text.substr(from, at - from));
            from = at + 1;
        }
        return true;
    });
    if (from < statement.size())
        lines.push_back(statement.substr(from));
    return lines;
}

} // namespace QuixaLanugage
