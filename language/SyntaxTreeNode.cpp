#include "language/SyntaxTreeNode.h"

#include <algorithm>
#include <queue>
#include <utility>

#include "language/BlockPool.h"
#include "language/SyntaxTreeVistor.h"

namespace LanugageV4 {

class CSyntaxTreeNodePrivate : public CPooled<CSyntaxTreeNodePrivate> {
public:
    CSyntaxTreeNodePrivate(CSyntaxTreeNode* owner, CToken* token, CSyntaxTreeNode* parent, CBasicData* value)
        : owner(owner),
          parent(parent),
          token(token ? token : new CToken()),
          returnData(value)
    {
    }

    ~CSyntaxTreeNodePrivate()
    {
        delete token;
        delete returnData;
        ReleaseBelow();
    }

    // A tree may be as deep as its statement nests, so its nodes are released
    // without recursion and without a list of their own: the walk unhooks the last
    // child or bracket of the node it is at, deletes it at once when nothing hangs
    // below it, and else goes down into it, pointing it back at the node it came
    // from; a node left empty is deleted on the way back up. No node is deleted
    // before it is empty.
    void ReleaseBelow()
    {
        CSyntaxTreeNodePrivate* at = this;
        for (;;) {
            std::vector<CSyntaxTreeNode*>& list = at->childs.empty() ? at->brackets : at->childs;
            if (list.empty()) {
                if (at == this)
                    return;
                CSyntaxTreeNode* empty = at->owner;
                at = at->parent->d;
                delete empty;
                continue;
            }
            CSyntaxTreeNode* next = list.back();
            list.pop_back();
            if (next == nullptr)
                continue;
            if (next->d->IsLeaf()) {
                delete next;
                continue;
            }
            next->d->parent = at->owner;
            at = next->d;
        }
    }

    bool IsLeaf() const { return childs.empty() && brackets.empty(); }

    bool Contains(const std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node) const
    {
        return std::find(list.begin(), list.end(), node) != list.end();
    }

    // Most lists hold a pair (the operands of an operator, the brackets of a call
    // or of a bracketed expression): room for two on the first entry saves the
    // regrowth from one to two.
    static void MakeRoom(std::vector<CSyntaxTreeNode*>& list)
    {
        if (list.capacity() == 0)
            list.reserve(2);
    }

    CSyntaxTreeNode* owner;
    CSyntaxTreeNode* parent;
    std::vector<CSyntaxTreeNode*> childs;
    std::vector<CSyntaxTreeNode*> brackets;
    CToken* token;
    DataType returnType = TYPE_UNKNOW;
    CBasicData* returnData;
};

CSyntaxTreeNode::CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* value)
    : d(new CSyntaxTreeNodePrivate(this, token, parent, value))
{
}

CSyntaxTreeNode::~CSyntaxTreeNode()
{
    delete d;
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
    return Insert(static_cast<int>(d->childs.size()), child);
}

bool CSyntaxTreeNode::Insert(int index, CSyntaxTreeNode* child)
{
    // An index past either end is refused rather than written out of bounds. A child
    // names this node as its parent while it is listed here, so only such a node can
    // be a duplicate: searching the list for every other node would make a call of
    // many arguments cost their square.
    if (child == nullptr || (child->GetParent() == d->owner && d->Contains(d->childs, child)))
        return false;
    if (index < 0 || index > static_cast<int>(d->childs.size()))
        return false;
    CSyntaxTreeNodePrivate::MakeRoom(d->childs);
    d->childs.insert(d->childs.begin() + index, child);
    child->SetParent(d->owner);
    return true;
}

bool CSyntaxTreeNode::AddBracket(CSyntaxTreeNode* bracket, bool atFront)
{
    if (bracket == nullptr || d->Contains(d->brackets, bracket))
        return false;
    CSyntaxTreeNodePrivate::MakeRoom(d->brackets);
    d->brackets.insert(atFront ? d->brackets.begin() : d->brackets.end(), bracket);
    return true;
}

bool CSyntaxTreeNode::Remove(CSyntaxTreeNode* child)
{
    return Remove(d->childs, child);
}

bool CSyntaxTreeNode::Remove(std::vector<CSyntaxTreeNode*>& list, CSyntaxTreeNode* node)
{
    if (node == nullptr)
        return false;
    auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

std::vector<CSyntaxTreeNode*>& CSyntaxTreeNode::GetChilds()
{
    return d->childs;
}
std::vector<CSyntaxTreeNode*>& CSyntaxTreeNode::GetBrackets()
{
    return d->brackets;
}
bool CSyntaxTreeNode::GetWithBracket()
{
    return !d->brackets.empty();
}
CToken* CSyntaxTreeNode::GetToken()
{
    return d->token;
}

CToken* CSyntaxTreeNode::TakeToken()
{
    CToken* token = d->token;
    d->token = nullptr;
    return token;
}
CSyntaxTreeNode* CSyntaxTreeNode::GetParent()
{
    return d->parent;
}
void CSyntaxTreeNode::SetParent(CSyntaxTreeNode* parent)
{
    d->parent = parent;
}
DataType CSyntaxTreeNode::GetReturnType()
{
    return d->returnType;
}
void CSyntaxTreeNode::SetReturnType(DataType type)
{
    d->returnType = type;
}
CBasicData* CSyntaxTreeNode::GetBasicData()
{
    return d->returnData;
}
void CSyntaxTreeNode::SetReturnData(CBasicData* value)
{
    d->returnData = value;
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
    CSyntaxTreeNode* clone = new CSyntaxTreeNode(d->token->Copy(), nullptr, nullptr);
    // The clones are new nodes, so they go straight into the list without the
    // check for duplicates.
    if (!d->brackets.empty()) {
        std::vector<CSyntaxTreeNode*>& brackets = clone->d->brackets;
        brackets.reserve(d->brackets.size());
        for (CSyntaxTreeNode* bracket : d->brackets) {
            if (bracket != nullptr)
                brackets.push_back(bracket->Clone());
        }
    }
    clone->d->returnType = d->returnType;
    clone->d->returnData = d->returnData ? d->returnData->Copy() : nullptr;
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
        std::vector<CSyntaxTreeNode*>& childs = copy->d->childs;
        childs.reserve(source->d->childs.size());
        for (CSyntaxTreeNode* child : source->d->childs) {
            if (child == nullptr)
                continue;
            CSyntaxTreeNode* clone = child->Clone();
            clone->d->parent = copy;
            childs.push_back(clone);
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
            text += node->d->token->GetTokenValue();
            CSyntaxTreeNode* parent = node->d->parent;
            if (parent != nullptr)
                text.append("(").append(parent->d->token->GetTokenValue()).append(")");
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

} // namespace LanugageV4
