/*
 * Builds, links, copies and compares the nodes of statement-part trees. Add and Insert set a
 * child's parent, while bracket nodes keep whatever parent they have. The destructor, Copy,
 * IsEquals and ToInfoString reach children through explicit loops or queues rather than recursion.
 * Deleting a root deletes its whole subtree, tokens and values included.
 */
#include "qxcompiler/model/SyntaxTreeNode.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"
#include "termweave/GlossaryText.h"

namespace QuixaLanugage {

// The node takes ownership of token and value, and starts with an unknown return type and an unset
// cut side.
CSyntaxTreeNode::CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* value)
    : parent(parent),
      token(token ? token : new CToken()),
      returnType(TYPE_UNKNOW),
      value(value),
      cutType(CUT_UNSET)
{
}

namespace {

// Takes one child or bracket node out of the node; null when none is left.
CSyntaxTreeNode* TakeOne(std::vector<CSyntaxTreeNode*>& childs, std::vector<CSyntaxTreeNode*>& brackets)
{
    // Children are taken before brackets, each from the back, and null entries are dropped on the
    // way.
    for (std::vector<CSyntaxTreeNode*>* nodes : {&childs, &brackets}) {
        while (!nodes->empty()) {
            CSyntaxTreeNode* node = nodes->back();
            nodes->pop_back();
            if (node)
                return node;
        }
    }
    return nullptr;
}

} // namespace

// Trees may be as deep as a statement is long, and a release may come as memory runs
// out: the subtree is taken apart without recursion and without allocating, going
// down to a leaf through the nodes' own lists and back up through their parents,
// deleting each node once it is empty.
CSyntaxTreeNode::~CSyntaxTreeNode()
{
    delete token;
    delete value;
    CSyntaxTreeNode* node = this;
    for (;;) {
        if (CSyntaxTreeNode* below = TakeOne(node->childs, node->brackets)) {
            // The parent is rewritten so the climb back up reaches this node, even from a bracket
            // node that has no parent of its own.
            below->parent = node;
            node = below;
            continue;
        }
        // This node's memory is freed by the delete that started this destructor, not here.
        if (node == this)
            break;
        CSyntaxTreeNode* above = node->parent;
        // The node's lists are empty now, so its own destructor only frees its token and value and
        // stops at once.
        delete node;
        node = above;
    }
}

void CSyntaxTreeNode::ReleaseSyntaxNode(std::vector<CSyntaxTreeNode*>& nodes)
{
    // Each entry is deleted with its subtree; the vector is then emptied so it holds no freed
    // pointers.
    for (CSyntaxTreeNode* node : nodes)
        delete node;
    nodes.clear();
}

void CSyntaxTreeNode::ReleaseSyntaxNode(CSyntaxTreeNode* node)
{
    delete node;
}

std::vector<CSyntaxTreeNode*>& CSyntaxTreeNode::GetChilds()
{
    return childs;
}

std::vector<CSyntaxTreeNode*>& CSyntaxTreeNode::GetBrackets()
{
    return brackets;
}

CSyntaxTreeNode* CSyntaxTreeNode::GetParent() const
{
    return parent;
}

CToken* CSyntaxTreeNode::GetToken() const
{
    return token;
}

DataType CSyntaxTreeNode::GetReturnType() const
{
    return returnType;
}

CutType CSyntaxTreeNode::GetCutType() const
{
    return cutType;
}

CBasicData* CSyntaxTreeNode::GetBasicData() const
{
    return value;
}

bool CSyntaxTreeNode::GetWithBracket() const
{
    return !brackets.empty();
}

void CSyntaxTreeNode::SetParent(CSyntaxTreeNode* node)
{
    parent = node;
}

void CSyntaxTreeNode::SetCutType(CutType type)
{
    cutType = type;
}

void CSyntaxTreeNode::SetReturnType(DataType type)
{
    returnType = type;
}

void CSyntaxTreeNode::SetReturnData(CBasicData* data)
{
    value = data;
}

namespace {

bool Holds(const std::vector<CSyntaxTreeNode*>& nodes, const CSyntaxTreeNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

} // namespace

// Every way into the children sets the parent, so only a node that names this one
// as its parent can be among them: a call with many arguments is built in linear time.
bool CSyntaxTreeNode::Add(CSyntaxTreeNode* child)
{
    return Insert(static_cast<int>(childs.size()), child);
}

bool CSyntaxTreeNode::Insert(int index, CSyntaxTreeNode* child)
{
    // An index equal to the child count appends.
    if (!child || index < 0 || static_cast<size_t>(index) > childs.size())
        return false;
    // Checking the parent first skips the scan for a fresh child. A child removed earlier keeps
    // this parent but is not found, so it can be inserted again. A child held by another node is
    // not taken out of that node's list.
    if (child->parent == this && Holds(childs, child))
        return false;
    childs.insert(childs.begin() + index, child);
    child->parent = this;
    return true;
}

bool CSyntaxTreeNode::Remove(CSyntaxTreeNode* child)
{
    const auto at = std::find(childs.begin(), childs.end(), child);
    if (!child || at == childs.end())
        return false;
    childs.erase(at);
    return true;
}

bool CSyntaxTreeNode::AddBracket(CSyntaxTreeNode* bracket, bool front)
{
    if (!bracket || Holds(brackets, bracket))
        return false;
    // Opening bracket nodes go in front and closing ones at the back; the bracket's parent is left
    // unchanged.
    brackets.insert(front ? brackets.begin() : brackets.end(), bracket);
    return true;
}

int CSyntaxTreeNode::GetLevel() const
{
    int level = 0;
    // The root is level 0, and each ancestor adds one.
    for (const CSyntaxTreeNode* node = parent; node; node = node->parent)
        ++level;
    return level;
}

CSyntaxTreeNode* CSyntaxTreeNode::GetRoot()
{
    CSyntaxTreeNode* node = this;
    while (node->parent)
        node = node->parent;
    return node;
}

CSyntaxTreeNode* CSyntaxTreeNode::GetLeftestLeafNode()
{
    CSyntaxTreeNode* node = this;
    // Stops at a node with no children or with a null first child.
    while (!node->childs.empty() && node->childs.front())
        node = node->childs.front();
    return node;
}

bool CSyntaxTreeNode::IsLogicalOperation() const
{
    return false;
}

bool CSyntaxTreeNode::IsRelationalOperation() const
{
    return false;
}

bool CSyntaxTreeNode::IsAssignOperation() const
{
    return false;
}

CSyntaxTreeNode* CSyntaxTreeNode::Clone() const
{
    CSyntaxTreeNode* clone = new CSyntaxTreeNode(token->Copy(), nullptr, value ? value->Copy() : nullptr);
    clone->returnType = returnType;
    clone->cutType = cutType;
    // Null bracket entries are not carried over.
    for (const CSyntaxTreeNode* bracket : brackets) {
        if (bracket)
            clone->brackets.push_back(bracket->Clone());
    }
    return clone;
}

CSyntaxTreeNode* CSyntaxTreeNode::Copy() const
{
    CSyntaxTreeNode* root = Clone();
    // Breadth-first: each source node is paired with its copy, and clones of its children are
    // attached through Add, which sets their parent. Null children are skipped, so copied child
    // lists hold no null entries.
    std::deque<std::pair<const CSyntaxTreeNode*, CSyntaxTreeNode*>> pending{{this, root}};
    while (!pending.empty()) {
        const auto [source, copy] = pending.front();
        pending.pop_front();
        for (const CSyntaxTreeNode* child : source->childs) {
            if (!child)
                continue;
            CSyntaxTreeNode* childCopy = child->Clone();
            copy->Add(childCopy);
            pending.emplace_back(child, childCopy);
        }
    }
    return root;
}

bool CSyntaxTreeNode::IsEquals(CSyntaxTreeNode* other) const
{
    if (!other)
        return false;
    std::deque<std::pair<const CSyntaxTreeNode*, const CSyntaxTreeNode*>> pending{{this, other}};
    while (!pending.empty()) {
        const auto [left, right] = pending.front();
        pending.pop_front();
        // A null child matches only a null child in the same place.
        if (!left || !right) {
            if (left != right)
                return false;
            continue;
        }
        // Only token values and shape count; brackets, return types, values and cut sides are not
        // compared.
        if (left->token->GetTokenValue() != right->token->GetTokenValue() ||
            left->childs.size() != right->childs.size())
            return false;
        for (size_t i = 0; i < left->childs.size(); ++i)
            pending.emplace_back(left->childs[i], right->childs[i]);
    }
    return true;
}

// A phrase of the user is shown as a record shows the user's text.
std::string CSyntaxTreeNode::ToInfoString()
{
    // One line per level from LevelOrder. Each node is followed by its parent's value in
    // parentheses, or by (Parent:NULL) when it has no parent.
    std::vector<std::vector<CSyntaxTreeNode*>> levels;
    CSyntaxTreeVistor().LevelOrder(this, levels);
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        text += "树层序" + std::to_string(i) + ":  ";
        for (const CSyntaxTreeNode* node : levels[i]) {
            text += TERMWEAVE::GlossaryText::forRecord(node->token->GetTokenValue());
            text += node->parent ? "(" + TERMWEAVE::GlossaryText::forRecord(node->parent->token->GetTokenValue()) + ")"
                                 : std::string("(Parent:NULL)");
            text += "  ";
        }
        text += "\n";
    }
    return text;
}

} // namespace QuixaLanugage
