#include "qxcompiler/emit/QxRuleText.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "language/Operator.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"

namespace QuixaLanugage {

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
namespace Symbols = LanugageV4::OperatorDefine;

// Binds tighter than any operator: a text that no operator around it takes apart.
constexpr int kWhole = INT_MAX;

// Where the rule language reads a subtree: as the left or right operand of an
// operator of this priority; -1 where no operator takes it (the top of an
// expression, a call's argument, either side of a separator).
struct Place {
    int priority = -1;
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

// A double quote right behind a backslash opens or closes no string literal.
bool IsQuoteMark(const std::string& text, size_t at)
{
    return text[at] == Symbols::Quotes[0] && (at == 0 || text[at - 1] != '\\');
}

// Behind the closing quote of the literal whose text begins at `from`; npos when the
// literal runs to the end.
size_t BehindLiteral(const std::string& text, size_t from)
{
    for (size_t at = text.find(Symbols::Quotes[0], from); at != std::string::npos;
         at = text.find(Symbols::Quotes[0], at + 1))
        if (IsQuoteMark(text, at))
            return at + 1;
    return std::string::npos;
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
        if (IsQuoteMark(text, at)) {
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
// since operators of one priority group from the left.
bool NeedsBrackets(CSyntaxTreeNode* node, Place place)
{
    if (place.priority < 0)
        return false;
    const int loosest = Loosest(node);
    return loosest < place.priority || (loosest == place.priority && place.right);
}

Place OperandOf(CSyntaxTreeNode* node, bool right)
{
    const COperator* op = BinaryOperator(node);
    return op ? Place{op->GetPriority(), right} : Place{};
}

// One side of a split: its operand, then the operators above the split on that
// side, bottom up, each read as an operand of the next. An operator's bracket on the
// split's side of it stands next to the "?".
void PlaceSide(const std::vector<CSyntaxTreeNode*>& side, bool behind, int& atSplit, Decided& decided)
{
    for (size_t i = 0; i < side.size(); ++i) {
        Added& added = decided[side[i]];
        const Place place = i + 1 < side.size() ? OperandOf(side[i + 1], !behind) : Place{};
        if (!NeedsBrackets(side[i], place))
            continue;
        if (i == 0) {
            added.open = added.close = 1;
            continue;
        }
        ++atSplit;
        (behind ? added.close : added.open) = 1;
    }
}

void PlaceSplit(CSyntaxTreeNode* split, Decided& decided)
{
    std::vector<CSyntaxTreeNode*> before{split->GetChilds()[0]};
    std::vector<CSyntaxTreeNode*> behind{split->GetChilds()[1]};
    for (CSyntaxTreeNode *below = split, *above = split->GetParent(); above && BinaryOperator(above);
         below = above, above = above->GetParent())
        (above->GetChilds()[0] == below ? behind : before).push_back(above);
    Added& atSplit = decided[split];
    PlaceSide(before, false, atSplit.closeBeforeSplit, decided);
    PlaceSide(behind, true, atSplit.openBehindSplit, decided);
}

// One step of the walk that writes the text: a subtree to write where it stands,
// or a text to write some times.
struct Step {
    CSyntaxTreeNode* node;
    Place place;
    const std::string* text;
    int times;
};

Step VisitOf(CSyntaxTreeNode* node, Place place)
{
    return {node, place, nullptr, 0};
}

Step WriteOf(const std::string& text, int times = 1)
{
    return {nullptr, Place{}, &text, times};
}

// What writing a node does, in order. Its own brackets, however many, are one pair;
// an inner node is an operator between its first two children.
void Expand(CSyntaxTreeNode* node, Place place, const Decided& decided, std::vector<Step>& steps)
{
    const std::string& value = node->GetToken()->GetBasicValue();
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
    if (found == decided.end() && NeedsBrackets(node, place))
        added.open = added.close = 1;
    const int own = node->GetBrackets().empty() ? 0 : 1;
    steps.push_back(WriteOf(Symbols::LeftParenthesis, own + added.open));
    if (!childs.empty())
        steps.push_back(VisitOf(childs[0], OperandOf(node, false)));
    steps.push_back(WriteOf(Symbols::RightParenthesis, added.closeBeforeSplit));
    steps.push_back(WriteOf(value));
    steps.push_back(WriteOf(Symbols::LeftParenthesis, added.openBehindSplit));
    if (childs.size() > 1)
        steps.push_back(VisitOf(childs[1], OperandOf(node, true)));
    steps.push_back(WriteOf(Symbols::RightParenthesis, own + added.close));
}

} // namespace

std::string QxRuleText::Write(CSyntaxTreeNode* tree) const
{
    std::string text;
    if (!tree)
        return text;
    Decided decided;
    std::vector<CSyntaxTreeNode*> nodes;
    CSyntaxTreeVistor().PreOrder(tree, nodes);
    for (CSyntaxTreeNode* node : nodes)
        if (IsSplit(node) && node->GetParent() && BinaryOperator(node->GetParent()))
            PlaceSplit(node, decided);

    // The walk keeps its own list of steps: a tree may stand as deep as its statement is long.
    std::vector<Step> pending{VisitOf(tree, Place{})};
    std::vector<Step> expanded;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (!step.node) {
            for (int i = 0; i < step.times; ++i)
                text += *step.text;
            continue;
        }
        expanded.clear();
        Expand(step.node, step.place, decided, expanded);
        pending.insert(pending.end(), expanded.rbegin(), expanded.rend());
    }
    return text;
}

} // namespace QuixaLanugage
