#include "language/SyntaxTreeNode.h"

#include <algorithm>
#include <queue>
#include <utility>

#include "language/BlockPool.h"
#include "language/SyntaxTreeVistor.h"

namespace LanugageV4 {

namespace {

bool Contains(const CNodeList& list, CSyntaxTreeNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

const CNodeList& NoBrackets()
{
    static const CNodeList none;
    return none;
}

} // namespace

CSyntaxTreeNode::CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* value)
    : parent(parent),
      token(token ? token : new CToken()),
      returnData(value)
{
}

CSyntaxTreeNode::~CSyntaxTreeNode()
{
    delete token;
    delete returnData;
    ReleaseBelow();
    delete brackets;
}

// A tree may be as deep as its statement nests, so its nodes are released without
// recursion and without a list of their own: the walk unhooks the last child or
// bracket of the node it is at, deletes it at once when nothing hangs below it,
// and else goes down into it, pointing it back at the node it came from; a node
// left empty is deleted on the way back up. No node is deleted before it is empty.
void CSyntaxTreeNode::ReleaseBelow()
{
    CSyntaxTreeNode* at = this;
    for (;;) {
        CNodeList* list = at->childs.empty() ? at->brackets : &at->childs;
        if (list == nullptr || list->empty()) {
            if (at == this)
                return;
            CSyntaxTreeNode* empty = at;
            at = at->parent;
            delete empty;
            continue;
        }
        CSyntaxTreeNode* next = list->back();
        list->pop_back();
        if (next == nullptr)
            continue;
        if (next->IsLeaf()) {
            delete next;
            continue;
        }
        next->parent = at;
        at = next;
    }
}

void* CSyntaxTreeNode::operator new(std::size_t size)
{
    return CBlockPool::For<CSyntaxTreeNode>().Allocate(size);
}

void CSyntaxTreeNode::operator delete(void* object, std::size_t size) noexcept
{
    CBlockPool::For<CSyntaxTreeNode>().Release(object, size);
}

bool CSyntaxTreeNode::Add(CSyntaxTreeNode* child)
{
    return Insert(static_cast<int>(childs.size()), child);
}

bool CSyntaxTreeNode::Insert(int index, CSyntaxTreeNode* child)
{
    // An index past either end is refused rather than written out of bounds. A child
    // names this node as its parent while it is listed here, so only such a node can
    // be a duplicate: searching the list for every other node would make a call of
    // many arguments cost their square.
    if (child == nullptr || (child->parent == this && Contains(childs, child)))
        return false;
    if (index < 0 || index > static_cast<int>(childs.size()))
        return false;
    childs.insert(childs.begin() + index, child);
    child->parent = this;
    return true;
}

bool CSyntaxTreeNode::AddBracket(CSyntaxTreeNode* bracket, bool atFront)
{
    if (bracket == nullptr || (brackets && Contains(*brackets, bracket)))
        return false;
    if (!brackets)
        brackets = new CNodeList;
    brackets->insert(atFront ? brackets->begin() : brackets->end(), bracket);
    return true;
}

bool CSyntaxTreeNode::Remove(CSyntaxTreeNode* child)
{
    return Remove(childs, child);
}

bool CSyntaxTreeNode::Remove(CNodeList& list, CSyntaxTreeNode* node)
{
    if (node == nullptr)
        return false;
    auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

CNodeList& CSyntaxTreeNode::GetChilds()
{
    return childs;
}
const CNodeList& CSyntaxTreeNode::GetBrackets()
{
    return brackets ? *brackets : NoBrackets();
}
bool CSyntaxTreeNode::GetWithBracket()
{
    return brackets && !brackets->empty();
}
CToken* CSyntaxTreeNode::GetToken()
{
    return token;
}

CToken* CSyntaxTreeNode::TakeToken()
{
    CToken* taken = token;
    token = nullptr;
    return taken;
}
CSyntaxTreeNode* CSyntaxTreeNode::GetParent()
{
    return parent;
}
void CSyntaxTreeNode::SetParent(CSyntaxTreeNode* newParent)
{
    parent = newParent;
}
DataType CSyntaxTreeNode::GetReturnType()
{
    return returnType;
}
void CSyntaxTreeNode::SetReturnType(DataType type)
{
    returnType = type;
}
CBasicData* CSyntaxTreeNode::GetBasicData()
{
    return returnData;
}
void CSyntaxTreeNode::SetReturnData(CBasicData* value)
{
    returnData = value;
}

CSyntaxTreeNode* CSyntaxTreeNode::GetRoot()
{
    CSyntaxTreeNode* node = this;
    while (node->GetParent() != nullptr)
        node = node->GetParent();
    return node;
}

int CSyntaxTreeNode::GetLevel()
{
    int level = 0;
    for (CSyntaxTreeNode* node = GetParent(); node != nullptr; node = node->GetParent())
        ++level;
    return level;
}

CSyntaxTreeNode* CSyntaxTreeNode::GetLeftestLeafNode()
{
    CSyntaxTreeNode* node = this;
    while (!node->GetChilds().empty() && node->GetChilds().front() != nullptr)
        node = node->GetChilds().front();
    return node;
}

CSyntaxTreeNode* CSyntaxTreeNode::Clone()
{
    CSyntaxTreeNode* clone = new CSyntaxTreeNode(token->Copy(), nullptr, nullptr);
    // The clones are new nodes, so they go straight into the list without the
    // check for duplicates.
    if (GetWithBracket()) {
        clone->brackets = new CNodeList;
        clone->brackets->reserve(brackets->size());
        for (CSyntaxTreeNode* bracket : *brackets) {
            if (bracket != nullptr)
                clone->brackets->push_back(bracket->Clone());
        }
    }
    clone->returnType = returnType;
    clone->returnData = returnData ? returnData->Copy() : nullptr;
    return clone;
}

CSyntaxTreeNode* CSyntaxTreeNode::Copy()
{
    // Breadth first, each source node queued beside its copy, so that the
    // children of every node keep their order.
    std::vector<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> pending;
    pending.reserve(16);
    pending.emplace_back(this, Clone());
    for (size_t next = 0; next < pending.size(); ++next) {
        const auto [source, copy] = pending[next];
        copy->childs.reserve(source->childs.size());
        for (CSyntaxTreeNode* child : source->childs) {
            if (child == nullptr)
                continue;
            CSyntaxTreeNode* clone = child->Clone();
            clone->parent = copy;
            copy->childs.push_back(clone);
            pending.emplace_back(child, clone);
        }
    }
    return pending.front().second;
}

bool CSyntaxTreeNode::IsEquals(CSyntaxTreeNode* other)
{
    if (other == nullptr)
        return false;
    std::queue<CSyntaxTreeNode*> mine, theirs;
    mine.push(this);
    theirs.push(other);
    while (!mine.empty()) {
        CSyntaxTreeNode* a = mine.front();
        CSyntaxTreeNode* b = theirs.front();
        mine.pop();
        theirs.pop();
        if (a == nullptr || b == nullptr) {
            if (a != b)
                return false;
            continue;
        }
        if (a->GetToken()->GetTokenValue() != b->GetToken()->GetTokenValue())
            return false;
        if (a->GetChilds().size() != b->GetChilds().size())
            return false;
        for (CSyntaxTreeNode* child : a->GetChilds())
            mine.push(child);
        for (CSyntaxTreeNode* child : b->GetChilds())
            theirs.push(child);
    }
    return true;
}

bool CSyntaxTreeNode::IsAssignOperation()
{
    return false;
}
bool CSyntaxTreeNode::IsLogicalOperation()
{
    return false;
}
bool CSyntaxTreeNode::IsRelationalOperation()
{
    return false;
}

std::string CSyntaxTreeNode::ToInfoString()
{
    std::vector<std::vector<CSyntaxTreeNode*>> levels;
    CSyntaxTreeVistor visitor;
    visitor.LevelOrder(this, levels);
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        text.append("树层序").append(std::to_string(i)).append(":  ");
        for (CSyntaxTreeNode* node : levels[i]) {
            text += node->token->GetTokenValue();
            if (node->parent != nullptr)
                text.append("(").append(node->parent->token->GetTokenValue()).append(")");
            else
                text += "(Parent:NULL)";
            text += "  ";
        }
        text += '\n';
    }
    return text;
}

void CSyntaxTreeNode::ReleaseSyntaxNode(std::vector<CSyntaxTreeNode*>& list)
{
    if (list.empty())
        return;
    for (CSyntaxTreeNode* node : list)
        delete node;
    list.clear();
}

void CSyntaxTreeNode::ReleaseSyntaxNode(CSyntaxTreeNode* node)
{
    delete node;
}

// A list of the nodes still to visit rather than recursion: a tree may be as deep as
// its statement nests. A leaf without brackets is not listed at all.
void CSyntaxTreeNode::ReleaseBrackets(const std::vector<CSyntaxTreeNode*>& roots)
{
    std::vector<CSyntaxTreeNode*> pending;
    for (CSyntaxTreeNode* root : roots)
        if (root)
            pending.push_back(root);
    while (!pending.empty()) {
        CSyntaxTreeNode* node = pending.back();
        pending.pop_back();
        if (node->brackets) {
            for (CSyntaxTreeNode* bracket : *node->brackets)
                delete bracket;
            delete node->brackets;
            node->brackets = nullptr;
        }
        for (CSyntaxTreeNode* child : node->childs)
            if (child && !child->IsLeaf())
                pending.push_back(child);
    }
}

} // namespace LanugageV4
