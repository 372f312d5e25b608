/*
 * Keeps one node of a token tree: its source text, analysed value, row, position, kind, role and
 * children, held in a private object that the token creates and deletes. The getters and setters
 * only read and write that object. SetChildren appends a child, and the token then owns it.
 * Deleting a token deletes its whole subtree through the private object's destructor.
 */
#include "ylanguagefeatures/SemanticToken.h"

namespace LanugageV4 {

class CSemanticToken::CSemanticTokenPrivate {
public:
    CSemanticTokenPrivate() = default;
    // A token's tree is as deep as its statement nests, so it is taken apart with a
    // work list instead of recursion: every token is emptied before it is deleted.
    virtual ~CSemanticTokenPrivate()
    {
        std::vector<CSemanticToken*> pending;
        pending.swap(children);
        while (!pending.empty()) {
            CSemanticToken* token = pending.back();
            pending.pop_back();
            if (token == nullptr)
                continue;
            // Each child's own children move onto the work list and its list is cleared. Deleting
            // the child then runs this destructor on an empty list, so it never recurses.
            std::vector<CSemanticToken*>& inner = token->d->children;
            pending.insert(pending.end(), inner.begin(), inner.end());
            inner.clear();
            delete token;
        }
    }

    std::string srcValue;
    std::string tokenValue;
    int srcRow = 0;
    int srcPos = 0;
    TOKENTYPE tokenType = TOKENTYPE_OTHER;
    CHILDTYPE childType = CHILDTYPE_SEPARATOR;
    std::vector<CSemanticToken*> children;
};

CSemanticToken::CSemanticToken() : d(new CSemanticTokenPrivate()) {}

CSemanticToken::~CSemanticToken()
{
    delete d;
}

const std::string& CSemanticToken::GetSrcValue() const
{
    return d->srcValue;
}

const std::string& CSemanticToken::GetTokenValue() const
{
    return d->tokenValue;
}

int CSemanticToken::GetSrcRow() const
{
    return d->srcRow;
}

int CSemanticToken::GetSrcPos() const
{
    return d->srcPos;
}

TOKENTYPE CSemanticToken::GetTokenType() const
{
    return d->tokenType;
}

CHILDTYPE CSemanticToken::GetChildType() const
{
    return d->childType;
}

std::vector<CSemanticToken*>& CSemanticToken::GetChildren()
{
    return d->children;
}

void CSemanticToken::SetSrcValue(const std::string& value)
{
    d->srcValue = value;
}

void CSemanticToken::SetTokenValue(const std::string& value)
{
    d->tokenValue = value;
}

void CSemanticToken::SetSrcRow(int row)
{
    d->srcRow = row;
}

void CSemanticToken::SetSrcPos(int pos)
{
    d->srcPos = pos;
}

void CSemanticToken::SetTokenType(TOKENTYPE type)
{
    d->tokenType = type;
}

void CSemanticToken::SetChildType(CHILDTYPE type)
{
    d->childType = type;
}

void CSemanticToken::SetChildren(CSemanticToken* child)
{
    // A null child is dropped, so the list holds only tokens that the destructor will delete.
    if (child)
        d->children.push_back(child);
}

} // namespace LanugageV4
