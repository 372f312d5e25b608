#include "ylanguagefeatures/SemanticToken.h"

namespace LanugageV4 {

class CSemanticToken::CSemanticTokenPrivate {
public:
    CSemanticTokenPrivate() = default;
    virtual ~CSemanticTokenPrivate()
    {
        for (CSemanticToken* child : children)
            delete child;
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
    if (child)
        d->children.push_back(child);
}

} // namespace LanugageV4
