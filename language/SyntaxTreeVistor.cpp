#include "language/SyntaxTreeVistor.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "language/Operator.h"
#include "language/StackGuard.h"

namespace LanugageV4 {

namespace {

bool IsFunction(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType() == TOKEN_FUNCTION;
}

bool IsOperand(CSyntaxTreeNode* node)
{
    TokenTypeE type = node->GetToken()->GetTokenType();
    return type == TOKEN_FUNCTION || type == TOKEN_VARIABLE || type == TOKEN_CONST;
}

bool IsBinary(CSyntaxTreeNode* node)
{
    CNodeList& childs = node->GetChilds();
    return childs.size() == 2 && childs[0] != nullptr && childs[1] != nullptr;
}

// Counts that only need to be known up to a cap stop growing just above it.
std::size_t CappedSum(std::size_t a, std::size_t b, std::size_t cap)
{
    return std::min(a + b, cap + 1);
}

std::size_t CappedProduct(std::size_t a, std::size_t b, std::size_t cap)
{
    return b != 0 && a > (cap + 1) / b ? cap + 1 : std::min(a * b, cap + 1);
}

// Split cuts a condition below every operator that binds no tighter than "||".
bool SplitsBelow(CSyntaxTreeNode* node)
{
    static const COperatorData& operators = COperatorData::Shared();
    static const COperator* const orOperator = operators.GetOperator(OperatorDefine::Or);
    const COperator* op = operators.GetOperator(node->GetToken()->GetSrcValue());
    return op != nullptr && orOperator != nullptr && op->GetPriority() <= orOperator->GetPriority();
}

// op2 ("&&") distributed over op1 ("||") until no op1 node stands right under an op2
// node. The rewrite walks every node that is no operand and binds no tighter than op2.
// A conjunction is a walked binary op2 node that has a place in a parent to be
// replaced in; conjunctions that touch form a cluster. An alternative is a walked
// binary op1 node; one right under a cluster is where the cluster splits.
//
// Rewriting one such pair at a time, always the first in breadth-first order, moves
// the alternative up through its whole cluster, which ends as (cluster with the
// alternative's first operand) op1 (copy of the cluster with its second operand). So
// a cluster's final form is a tree of copies of its alternatives over the terms of the
// cluster, one for each way of choosing a side of every alternative met: each is built
// once, from the cluster as it stands and the sides chosen so far.
//
// Its walks recurse as deep as the condition nests: each measures the stack first,
// and once the thread's stack runs low every walk gives up at once and nothing built
// since is handed out.
class Distribution {
public:
    Distribution(const COperatorData& operators, std::string_view op1, std::string_view op2, signed char bound)
        : operators(operators),
          op1(op1),
          op2(op2),
          bound(bound)
    {
    }

    // Brings the subtree of node, which stands in *slot (null for a root that has no
    // place to be replaced in), to its final form.
    void Normalize(CSyntaxTreeNode* node, CSyntaxTreeNode** slot)
    {
        if (!Walked(node) || StackLow())
            return;
        if (slot == nullptr || !IsConjunction(node)) {
            NormalizeChildren(node);
            return;
        }
        if (FirstAlternative(node) == nullptr) {
            NormalizeOperands(node);
            return;
        }
        CSyntaxTreeNode* rewritten = BuildFinal(node);
        if (StackRanOut()) {
            CSyntaxTreeNode::ReleaseSyntaxNode(rewritten);
            return;
        }
        rewritten->SetParent(node->GetParent());
        *slot = rewritten;
        CSyntaxTreeNode::ReleaseSyntaxNode(node);
    }

    // Hands each part that Split gives for the final form of the condition under a
    // statement root to each, in Split's breadth-first order, building the part only
    // when its turn comes. Split stops at an empty place, and so does this.
    bool ForEachPart(CSyntaxTreeNode* condition, const std::function<bool(CSyntaxTreeNode*)>& each)
    {
        // A place of the final tree: an original node, or, with the sides chosen on the
        // way to it, what a cluster has become.
        struct Place {
            CSyntaxTreeNode* node;
            const Choice* choice;
        };
        std::deque<Choice> choices;
        std::deque<Place> pending{{condition, nullptr}};
        while (!pending.empty()) {
            const Place place = pending.front();
            pending.pop_front();
            if (place.node == nullptr)
                return true;
            CSyntaxTreeNode* part = nullptr;
            if (IsConjunction(place.node)) {
                Choose(place.choice);
                CSyntaxTreeNode* first = FirstAlternative(place.node);
                if (first == nullptr) {
                    part = BuildTerm(place.node);
                } else if (!SplitsBelow(first)) {
                    part = BuildFinal(place.node);
                } else {
                    for (int side : {0, 1}) {
                        choices.push_back({first, side, place.choice});
                        pending.push_back({place.node, &choices.back()});
                    }
                }
                chosen.clear();
            } else if (SplitsBelow(place.node)) {
                for (CSyntaxTreeNode* child : place.node->GetChilds())
                    pending.push_back({child, nullptr});
            } else {
                part = place.node->Copy();
                Normalize(part, &part);
            }
            if (StackRanOut()) {
                CSyntaxTreeNode::ReleaseSyntaxNode(part);
                return false;
            }
            if (part != nullptr && !each(part))
                return false;
        }
        return true;
    }

    // How many parts the final form of the condition has where Split cuts it, counted
    // on the condition as it stands, at most cap + 1.
    std::size_t CountParts(CSyntaxTreeNode* condition, std::size_t cap)
    {
        if (condition == nullptr || StackLow())
            return 0;
        if (IsConjunction(condition))
            return Choices(condition, cap);
        if (!SplitsBelow(condition))
            return 1;
        std::size_t parts = 0;
        for (CSyntaxTreeNode* child : condition->GetChilds())
            parts = CappedSum(parts, CountParts(child, cap), cap);
        return parts;
    }

    // Whether a walk gave up for want of stack.
    bool StackRanOut() const { return stackRanOut; }

private:
    // The side chosen for an alternative, linked to the choices made before it.
    struct Choice {
        CSyntaxTreeNode* alternative;
        int side;
        const Choice* earlier;
    };

    // op2 binds exactly as tight as the bound, so an op2 node needs no lookup.
    bool Walked(CSyntaxTreeNode* node) const
    {
        if (node == nullptr || IsOperand(node))
            return false;
        const std::string& symbol = node->GetToken()->GetSrcValue();
        if (symbol == op2)
            return true;
        const COperator* op = operators.GetOperator(symbol);
        return op == nullptr || op->GetPriority() <= bound;
    }

    bool IsConjunction(CSyntaxTreeNode* node) const
    {
        return node->GetToken()->GetTokenValue() == op2 && IsBinary(node) && Walked(node);
    }

    bool IsAlternative(CSyntaxTreeNode* node) const
    {
        return node->GetToken()->GetTokenValue() == op1 && IsBinary(node) && Walked(node);
    }

    void Choose(const Choice* choice)
    {
        for (; choice != nullptr; choice = choice->earlier)
            chosen[choice->alternative] = choice->side;
    }

    // What stands in a cluster in place of node: the chosen side, for an alternative
    // that has one.
    CSyntaxTreeNode* Resolve(CSyntaxTreeNode* node) const
    {
        for (auto side = chosen.find(node); side != chosen.end(); side = chosen.find(node))
            node = node->GetChilds()[side->second];
        return node;
    }

    // The alternative right under the cluster of top that comes first breadth first.
    CSyntaxTreeNode* FirstAlternative(CSyntaxTreeNode* top)
    {
        cluster.assign(1, top);
        for (size_t next = 0; next < cluster.size(); ++next) {
            for (CSyntaxTreeNode* child : cluster[next]->GetChilds()) {
                CSyntaxTreeNode* operand = Resolve(child);
                if (IsAlternative(operand))
                    return operand;
                if (IsConjunction(operand))
                    cluster.push_back(operand);
            }
        }
        return nullptr;
    }

    // The final form of the cluster of top: (final form with the first alternative's
    // first side) op1 (final form with its second side), down to the terms.
    CSyntaxTreeNode* BuildFinal(CSyntaxTreeNode* top)
    {
        if (StackLow())
            return nullptr;
        CSyntaxTreeNode* first = FirstAlternative(top);
        if (first == nullptr)
            return BuildTerm(top);
        CSyntaxTreeNode* split = first->Clone();
        for (int side : {0, 1}) {
            chosen[first] = side;
            split->Add(BuildFinal(top));
        }
        chosen.erase(first);
        return split;
    }

    // A copy of the cluster of the conjunction with the chosen sides in place of their
    // alternatives; the operands beside it are copied and brought to their final form.
    CSyntaxTreeNode* BuildTerm(CSyntaxTreeNode* conjunction)
    {
        if (StackLow())
            return nullptr;
        CSyntaxTreeNode* term = conjunction->Clone();
        for (CSyntaxTreeNode* child : conjunction->GetChilds()) {
            CSyntaxTreeNode* operand = Resolve(child);
            if (IsConjunction(operand)) {
                term->Add(BuildTerm(operand));
                continue;
            }
            term->Add(operand->Copy());
            Normalize(term->GetChilds().back(), &term->GetChilds().back());
        }
        return term;
    }

    void NormalizeChildren(CSyntaxTreeNode* node)
    {
        CNodeList& childs = node->GetChilds();
        for (size_t i = 0; i < childs.size(); ++i)
            Normalize(childs[i], &childs[i]);
    }

    // A cluster without alternatives stays; what stands beside it is normalized.
    void NormalizeOperands(CSyntaxTreeNode* conjunction)
    {
        if (StackLow())
            return;
        CNodeList& childs = conjunction->GetChilds();
        for (size_t i = 0; i < childs.size(); ++i) {
            if (IsConjunction(childs[i]))
                NormalizeOperands(childs[i]);
            else
                Normalize(childs[i], &childs[i]);
        }
    }

    // How many terms the node stands for in its cluster: the choices of the operands
    // of a conjunction multiply, those of an alternative's two sides add up.
    std::size_t Choices(CSyntaxTreeNode* node, std::size_t cap)
    {
        if (StackLow())
            return 0;
        const bool alternative = IsAlternative(node);
        if (!alternative && !IsConjunction(node))
            return 1;
        std::size_t choices = alternative ? 0 : 1;
        for (CSyntaxTreeNode* child : node->GetChilds()) {
            const std::size_t own = Choices(child, cap);
            choices = alternative ? CappedSum(choices, own, cap) : CappedProduct(choices, own, cap);
        }
        return choices;
    }

    // True, from then on, once less than the reserve is left.
    bool StackLow()
    {
        stackRanOut = stackRanOut || stack.IsLow();
        return stackRanOut;
    }

    const COperatorData& operators;
    std::string_view op1;
    std::string_view op2;
    signed char bound;
    CStackGuard stack;
    bool stackRanOut = false;
    std::vector<CSyntaxTreeNode*> cluster;
    std::unordered_map<const CSyntaxTreeNode*, int> chosen;
};

// A statement tree holds a few dozen nodes: room for that many up front spares
// the walks most of the regrowth of their output.
constexpr size_t kTypicalNodes = 32;

void MakeRoom(std::vector<CSyntaxTreeNode*>& out)
{
    out.reserve(out.size() + kTypicalNodes);
}

// A listing writes each node as a short word between blanks.
void MakeRoom(std::vector<CSyntaxTreeNode*>& out, std::string& text)
{
    MakeRoom(out);
    text.reserve(text.size() + 8 * kTypicalNodes);
}

constexpr char kBlank[] = " ";
constexpr char kArgumentsOpen[] = "  ( ";
constexpr char kArgumentSplit[] = " , ";
constexpr char kArgumentsClose[] = " ) ";

void Widen(int pos, int* low, int* high)
{
    if (pos < *low)
        *low = pos;
    if (pos > *high)
        *high = pos;
}

} // namespace

// Visitors are made per statement and per pass; the table never changes, so all of
// them read one copy instead of building it again each time.
CSyntaxTreeVistor::CSyntaxTreeVistor() : operators(&COperatorData::Shared()) {}

CSyntaxTreeVistor::~CSyntaxTreeVistor() = default;

namespace {

// The levels a walk goes down before it asks where the thread's stack ends: a few
// KiB of frames, far less than the reserve that the compile's last check keeps,
// and deeper than the trees of most statements, whose walks so never ask.
constexpr std::size_t kLevelsUnmeasured = 32;

// What a depth-first walk does: enter(node) as it reaches a node, before(node, i)
// before the node's child i (null or not), and leave(node) once its children are
// done; with the stack it measures once it is deep and the list it falls back on,
// in one place so that each level of its recursion passes on one reference.
template <typename Path, typename Enter, typename Before, typename Leave>
struct Walk {
    Path& path;
    Enter enter;
    Before before;
    Leave leave;
    std::optional<CStackGuard> stack;

    bool HasRoom(std::size_t depth) { return depth < kLevelsUnmeasured || Measure(); }

    [[gnu::noinline]] bool Measure()
    {
        if (!stack)
            stack.emplace();
        return stack->HasRoom();
    }
};

} // namespace

template <typename Enter, typename Before, typename Leave>
void CSyntaxTreeVistor::DepthFirst(CSyntaxTreeNode* root, Enter enter, Before before, Leave leave)
{
    if (root == nullptr)
        return;
    Walk<std::vector<PathStep>, Enter, Before, Leave> walk{path, enter, before, leave, std::nullopt};
    Descend(root, walk, 0);
}

// A tree is as deep as its statement nests: the walk recurses, the fastest way,
// while the thread's stack has room, and below that goes on with the nodes on its
// way down in a list of its own.
template <typename Walk>
void CSyntaxTreeVistor::Descend(CSyntaxTreeNode* node, Walk& walk, std::size_t depth)
{
    if (!walk.HasRoom(depth)) {
        DescendByPath(node, walk);
        return;
    }
    walk.enter(node);
    size_t i = 0;
    for (CSyntaxTreeNode* child : node->GetChilds()) {
        walk.before(node, i++);
        if (child != nullptr)
            Descend(child, walk, depth + 1);
    }
    walk.leave(node);
}

// The list is the visitor's, kept for its next walk that needs one.
template <typename Walk>
void CSyntaxTreeVistor::DescendByPath(CSyntaxTreeNode* root, Walk& walk)
{
    std::vector<PathStep>& path = walk.path;
    path.clear();
    path.push_back({root, root->GetChilds().data(), 0, root->GetChilds().size()});
    walk.enter(root);
    while (!path.empty()) {
        PathStep& step = path.back();
        CSyntaxTreeNode* node = step.node;
        if (step.next == step.count) {
            path.pop_back();
            walk.leave(node);
            continue;
        }
        const size_t next = step.next++;
        CSyntaxTreeNode* child = step.childs[next];
        walk.before(node, next);
        if (child != nullptr) {
            const CNodeList& childs = child->GetChilds();
            path.push_back({child, childs.data(), 0, childs.size()});
            walk.enter(child);
        }
    }
}

void CSyntaxTreeVistor::PreOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    DepthFirst(
        node, [&out](CSyntaxTreeNode* n) { out.push_back(n); }, [](CSyntaxTreeNode*, size_t) {},
        [](CSyntaxTreeNode*) {});
}

void CSyntaxTreeVistor::PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    if (node == nullptr)
        return;
    MakeRoom(out);
    DepthFirst(
        node, [](CSyntaxTreeNode*) {}, [](CSyntaxTreeNode*, size_t) {},
        [&out](CSyntaxTreeNode* n) { out.push_back(n); });
}

// A call lists its arguments and not itself; any other node stands after its first child.
void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    DepthFirst(
        node, [](CSyntaxTreeNode*) {},
        [&out](CSyntaxTreeNode* n, size_t child) {
            if (child == 1 && !IsFunction(n))
                out.push_back(n);
        },
        [&out](CSyntaxTreeNode* n) {
            if (n->GetChilds().size() <= 1 && !IsFunction(n))
                out.push_back(n);
        });
}

// The positions of the subtree's tokens and brackets; a call's subtree counts its
// brackets only.
void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* node, int* low, int* high)
{
    if (low == nullptr || high == nullptr)
        return;
    std::vector<CSyntaxTreeNode*> pending{node};
    while (!pending.empty()) {
        CSyntaxTreeNode* current = pending.back();
        pending.pop_back();
        if (current == nullptr)
            continue;
        for (CSyntaxTreeNode* bracket : current->GetBrackets()) {
            if (bracket != nullptr)
                Widen(bracket->GetToken()->GetPos(), low, high);
        }
        if (IsFunction(current))
            continue;
        Widen(current->GetToken()->GetPos(), low, high);
        const CNodeList& childs = current->GetChilds();
        pending.insert(pending.end(), childs.begin(), childs.end());
    }
}

void CSyntaxTreeVistor::InOrderStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text)
{
    if (node == nullptr)
        return;
    MakeRoom(out, text);
    WriteInOrder(node, out, text, false);
}

void CSyntaxTreeVistor::InOrderIDStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text)
{
    if (node == nullptr)
        return;
    MakeRoom(out, text);
    WriteInOrder(node, out, text, true);
}

// Every item is written between two blanks; variables and functions write their
// table id instead of their name when ids are asked for. A call writes itself and
// its arguments between brackets; any other node writes itself after its first child.
void CSyntaxTreeVistor::WriteInOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text,
                                     bool withIds)
{
    const auto word = [withIds, &text](CSyntaxTreeNode* n) {
        CToken* token = n->GetToken();
        const TokenTypeE type = token->GetTokenType();
        if (withIds && (type == TOKEN_VARIABLE || type == TOKEN_FUNCTION))
            text += token->GetTokenID();
        else
            text += token->GetTokenValue();
    };
    const auto write = [&](CSyntaxTreeNode* n) {
        out.push_back(n);
        text += kBlank;
        word(n);
        text += kBlank;
    };
    DepthFirst(
        node,
        [&](CSyntaxTreeNode* n) {
            if (!IsFunction(n))
                return;
            out.push_back(n);
            text += kBlank;
            word(n);
            text += kArgumentsOpen;
        },
        [&](CSyntaxTreeNode* n, size_t child) {
            if (IsFunction(n) && child > 0)
                text += kArgumentSplit;
            else if (!IsFunction(n) && child == 1)
                write(n);
        },
        [&](CSyntaxTreeNode* n) {
            if (IsFunction(n))
                text += kArgumentsClose;
            else if (n->GetChilds().size() <= 1)
                write(n);
        });
}

void CSyntaxTreeVistor::LevelOrder(CSyntaxTreeNode* node, std::vector<std::vector<CSyntaxTreeNode*>>& levels)
{
    if (node == nullptr)
        return;
    std::vector<CSyntaxTreeNode*> level{node};
    while (!level.empty()) {
        std::vector<CSyntaxTreeNode*> next;
        for (CSyntaxTreeNode* current : level) {
            for (CSyntaxTreeNode* child : current->GetChilds()) {
                if (child != nullptr)
                    next.push_back(child);
            }
        }
        levels.push_back(std::move(level));
        level = std::move(next);
    }
}

std::vector<CSyntaxTreeNode*> CSyntaxTreeVistor::GetAllNodes(CSyntaxTreeNode* node)
{
    std::vector<CSyntaxTreeNode*> all;
    if (node == nullptr)
        return all;
    all.push_back(node);
    for (size_t i = 0; i < all.size(); ++i) {
        for (CSyntaxTreeNode* child : all[i]->GetChilds()) {
            if (child != nullptr)
                all.push_back(child);
        }
    }
    return all;
}

std::vector<CSyntaxTreeNode*> CSyntaxTreeVistor::Split(CSyntaxTreeNode* node)
{
    if (node == nullptr)
        return {};
    CToken* token = node->GetToken();
    if (token->GetTokenValue() != OperatorDefine::At && token->GetSrcValue() != OperatorDefine::At)
        return {};
    if (node->GetChilds().empty())
        return {};
    return SplitNode(node->GetChilds().front(), OperatorDefine::Or);
}

// The split level is always that of "||", whatever operator is named.
std::vector<CSyntaxTreeNode*> CSyntaxTreeVistor::SplitNode(CSyntaxTreeNode* node, std::string_view /*op*/)
{
    // A condition that is not cut at its top is one part, whatever variables it names.
    if (node == nullptr)
        return {};
    if (!SplitsBelow(node) || !NamesTwoVariables(node))
        return {node};

    std::vector<CSyntaxTreeNode*> parts;
    std::vector<CSyntaxTreeNode*> pending{node};
    for (size_t next = 0; next < pending.size(); ++next) {
        CSyntaxTreeNode* current = pending[next];
        if (current == nullptr)
            break;
        if (SplitsBelow(current)) {
            CNodeList& childs = current->GetChilds();
            pending.insert(pending.end(), childs.begin(), childs.end());
        } else {
            parts.push_back(current);
        }
    }
    return parts;
}

// True when at least two different variable names occur in the subtree.
bool CSyntaxTreeVistor::NamesTwoVariables(CSyntaxTreeNode* node)
{
    std::vector<CSyntaxTreeNode*> walk;
    PostOrder(node, walk);
    const std::string* first = nullptr;
    for (CSyntaxTreeNode* item : walk) {
        CToken* token = item->GetToken();
        if (token->GetTokenType() != TOKEN_VARIABLE)
            continue;
        const std::string& name = token->GetTokenValue();
        if (first == nullptr)
            first = &name;
        else if (name != *first)
            return true;
    }
    return false;
}

void CSyntaxTreeVistor::DownHighLevelOperator(CSyntaxTreeNode* root, const std::string& op1, const std::string& op2)
{
    stackRanOut = false;
    const COperator* bound = operators->GetOperator(op2);
    if (root == nullptr || bound == nullptr)
        return;
    // The given root is replaced in its parent's list when it is itself a conjunction;
    // a root without a place there stays where it is.
    CSyntaxTreeNode** slot = nullptr;
    if (CSyntaxTreeNode* parent = root->GetParent()) {
        const int index = GetIndex(parent->GetChilds(), root);
        if (index >= 0)
            slot = &parent->GetChilds()[index];
    }
    Distribution distribution(*operators, op1, op2, bound->GetPriority());
    distribution.Normalize(root, slot);
    stackRanOut = distribution.StackRanOut();
}

namespace {

// The rewrite that the packer's event split runs: "&&" over "||".
Distribution AndOverOr()
{
    static const COperatorData& operators = COperatorData::Shared();
    static const signed char bound = operators.GetOperator(OperatorDefine::And)->GetPriority();
    return Distribution(operators, OperatorDefine::Or, OperatorDefine::And, bound);
}

} // namespace

bool CSyntaxTreeVistor::SplitDistributed(CSyntaxTreeNode* condition, const std::function<bool(CSyntaxTreeNode*)>& each)
{
    stackRanOut = false;
    if (condition == nullptr)
        return true;
    Distribution distribution = AndOverOr();
    if (NamesTwoVariables(condition)) {
        const bool whole = distribution.ForEachPart(condition, each);
        stackRanOut = distribution.StackRanOut();
        return whole;
    }
    CSyntaxTreeNode* whole = condition->Copy();
    distribution.Normalize(whole, &whole);
    stackRanOut = distribution.StackRanOut();
    if (stackRanOut) {
        CSyntaxTreeNode::ReleaseSyntaxNode(whole);
        return false;
    }
    return each(whole);
}

std::size_t CSyntaxTreeVistor::CountDistributedParts(CSyntaxTreeNode* condition, std::size_t cap)
{
    Distribution distribution = AndOverOr();
    const std::size_t parts = distribution.CountParts(condition, cap);
    stackRanOut = distribution.StackRanOut();
    return parts;
}

bool CSyntaxTreeVistor::SplitsBelow(CSyntaxTreeNode* node)
{
    return node != nullptr && LanugageV4::SplitsBelow(node);
}

int CSyntaxTreeVistor::GetIndex(const CNodeList& list, CSyntaxTreeNode* node)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == node)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace LanugageV4
