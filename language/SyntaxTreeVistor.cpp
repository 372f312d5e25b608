#include "SyntaxTreeVistor.h"

#include <queue>
#include <utility>

#include "Operator.h"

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
    std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    return childs.size() == 2 && childs[0] != nullptr && childs[1] != nullptr;
}

// N is an op1 node right under an op2 node P, both binary. P must have a parent
// to take the rewritten node: replacing a parentless P would free a root that
// the caller still holds.
bool IsRewriteSite(CSyntaxTreeNode* n, const std::string& op1, const std::string& op2)
{
    CSyntaxTreeNode* p = n->GetParent();
    return n->GetToken()->GetTokenValue() == op1 && p != nullptr && p->GetToken()->GetTokenValue() == op2 &&
        IsBinary(n) && IsBinary(p) && p->GetParent() != nullptr;
}

// A statement tree holds a few dozen nodes: room for that many up front spares
// the walks most of the regrowth of their output.
constexpr size_t TypicalNodes = 32;

void MakeRoom(std::vector<CSyntaxTreeNode*>& out)
{
    out.reserve(out.size() + TypicalNodes);
}

// A listing writes each node as a short word between blanks.
void MakeRoom(std::vector<CSyntaxTreeNode*>& out, std::string& text)
{
    MakeRoom(out);
    text.reserve(text.size() + 8 * TypicalNodes);
}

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

void CSyntaxTreeVistor::PreOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    if (node == nullptr)
        return;
    out.push_back(node);
    for (CSyntaxTreeNode* child : node->GetChilds())
        PreOrder(child, out);
}

void CSyntaxTreeVistor::PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    if (node == nullptr)
        return;
    MakeRoom(out);
    AppendPostOrder(node, out);
}

void CSyntaxTreeVistor::AppendPostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    for (CSyntaxTreeNode* child : node->GetChilds()) {
        if (child != nullptr)
            AppendPostOrder(child, out);
    }
    out.push_back(node);
}

void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    if (node == nullptr)
        return;
    std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    if (IsFunction(node)) {
        for (CSyntaxTreeNode* arg : childs)
            InOrder(arg, out);
        return;
    }
    if (!childs.empty())
        InOrder(childs[0], out);
    out.push_back(node);
    for (size_t i = 1; i < childs.size(); ++i)
        InOrder(childs[i], out);
}

void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* node, int* low, int* high)
{
    if (node == nullptr || low == nullptr || high == nullptr)
        return;
    for (CSyntaxTreeNode* bracket : node->GetBrackets()) {
        if (bracket != nullptr)
            Widen(bracket->GetToken()->GetPos(), low, high);
    }
    if (IsFunction(node))
        return;
    Widen(node->GetToken()->GetPos(), low, high);
    for (CSyntaxTreeNode* child : node->GetChilds())
        InOrder(child, low, high);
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
// table id instead of their name when ids are asked for.
void CSyntaxTreeVistor::WriteInOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out, std::string& text,
                                     bool withIds)
{
    if (node == nullptr)
        return;
    CToken* token = node->GetToken();
    TokenTypeE type = token->GetTokenType();
    bool named = withIds && (type == TOKEN_VARIABLE || type == TOKEN_FUNCTION);
    const std::string& word = named ? token->GetTokenID() : token->GetTokenValue();
    std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    if (type == TOKEN_FUNCTION) {
        out.push_back(node);
        text += ' ';
        text += word;
        text += "  ( ";
        for (size_t i = 0; i < childs.size(); ++i) {
            if (i > 0)
                text += " , ";
            WriteInOrder(childs[i], out, text, withIds);
        }
        text += " ) ";
        return;
    }
    if (!childs.empty())
        WriteInOrder(childs[0], out, text, withIds);
    out.push_back(node);
    text += ' ';
    text += word;
    text += ' ';
    for (size_t i = 1; i < childs.size(); ++i)
        WriteInOrder(childs[i], out, text, withIds);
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
std::vector<CSyntaxTreeNode*> CSyntaxTreeVistor::SplitNode(CSyntaxTreeNode* node, const std::string& /*op*/)
{
    if (node == nullptr)
        return {};
    if (!NamesTwoVariables(node))
        return {node};

    COperator* bound = operators->GetOperator(OperatorDefine::Or);
    std::vector<CSyntaxTreeNode*> parts;
    std::vector<CSyntaxTreeNode*> pending{node};
    for (size_t next = 0; next < pending.size(); ++next) {
        CSyntaxTreeNode* current = pending[next];
        if (current == nullptr)
            break;
        COperator* op = operators->GetOperator(current->GetToken()->GetSrcValue());
        if (op != nullptr && bound != nullptr && op->GetPriority() <= bound->GetPriority()) {
            std::vector<CSyntaxTreeNode*>& childs = current->GetChilds();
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
    COperator* bound = operators->GetOperator(op2);
    if (root == nullptr || bound == nullptr)
        return;
    // Every rewrite starts a new pass from the root, until a pass finds nothing.
    while (CSyntaxTreeNode* n = FindRewrite(root, op1, op2, bound->GetPriority())) {
        CSyntaxTreeNode* site = n->GetParent();
        CSyntaxTreeNode* replacement = Distribute(n);
        if (site == root)
            root = replacement;
    }
}

// One pass: the first op1 node (breadth first) under an op2 node that can be
// rewritten, or null. Operands, calls and subtrees that bind tighter than op2
// are passed over; so is a site that is not a pair of binary operators, and the
// given root itself, whose rewrite would happen above it and free it.
CSyntaxTreeNode* CSyntaxTreeVistor::FindRewrite(CSyntaxTreeNode* root, const std::string& op1, const std::string& op2,
                                                signed char op2Priority)
{
    std::queue<CSyntaxTreeNode*> pending;
    pending.push(root);
    while (!pending.empty()) {
        CSyntaxTreeNode* node = pending.front();
        pending.pop();
        if (node == nullptr || IsOperand(node))
            continue;
        COperator* op = operators->GetOperator(node->GetToken()->GetSrcValue());
        if (op != nullptr && op->GetPriority() > op2Priority)
            continue;
        if (node != root && IsRewriteSite(node, op1, op2))
            return node;
        for (CSyntaxTreeNode* child : node->GetChilds())
            pending.push(child);
    }
    return nullptr;
}

// Rewrites P = (A op1 B) op2 O as (A op2 O) op1 (B op2 O), and P = O op2 (A op1 B)
// as (O op2 A) op1 (O op2 B), in place of N's parent P under its own parent;
// returns the new node.
CSyntaxTreeNode* CSyntaxTreeVistor::Distribute(CSyntaxTreeNode* n)
{
    CSyntaxTreeNode* p = n->GetParent();
    std::vector<CSyntaxTreeNode*>& pChilds = p->GetChilds();
    bool nFirst = pChilds[0] == n;
    CSyntaxTreeNode* o = nFirst ? pChilds[1] : pChilds[0];
    CSyntaxTreeNode* a = n->GetChilds()[0];
    CSyntaxTreeNode* b = n->GetChilds()[1];

    CSyntaxTreeNode* t = n->Clone();
    CSyntaxTreeNode* c1 = p->Clone();
    CSyntaxTreeNode* c2 = c1->Copy();

    CSyntaxTreeNode* g = p->GetParent();
    std::vector<CSyntaxTreeNode*>& gChilds = g->GetChilds();
    int index = GetIndex(gChilds, p);
    Remove(gChilds, p);
    t->SetParent(g);
    g->Insert(index, t);

    t->Insert(0, c1);
    t->Insert(1, c2);
    if (nFirst) {
        c1->Insert(0, a);
        c1->Insert(1, o);
        c2->Insert(0, b);
        c2->Insert(1, o->Copy());
    } else {
        c1->Insert(0, o);
        c1->Insert(1, a);
        c2->Insert(0, o->Copy());
        c2->Insert(1, b);
    }

    pChilds.clear();
    n->GetChilds().clear();
    CSyntaxTreeNode::ReleaseSyntaxNode(p);
    CSyntaxTreeNode::ReleaseSyntaxNode(n);
    return t;
}

int CSyntaxTreeVistor::GetIndex(const std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == node)
            return static_cast<int>(i);
    }
    return -1;
}

void CSyntaxTreeVistor::Remove(std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node)
{
    int index = GetIndex(list, node);
    if (index >= 0)
        list.erase(list.begin() + index);
}

} // namespace LanugageV4
