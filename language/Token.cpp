#include "language/Token.h"

#include <utility>

#include "language/BlockPool.h"

namespace LanugageV4 {

namespace {

const std::string& UnsetID()
{
    static const std::string id = "-1";
    return id;
}

} // namespace

// Most tokens keep their source text as the current text and never get an id, so
// both are held only once set: a token costs one string, not three.
class CTokenPrivate : public CPooled<CTokenPrivate> {
public:
    CTokenPrivate(std::string&& srcValue, int pos, int srcRowNo, int rowNo, TokenTypeE tokenType)
        : srcValue(std::move(srcValue)),
          srcRowNo(srcRowNo),
          rowNo(rowNo),
          pos(pos),
          tokenType(tokenType)
    {
    }

    const std::string& TokenValue() const { return hasTokenValue ? tokenValue : srcValue; }
    const std::string& TokenID() const { return hasTokenID ? tokenID : UnsetID(); }

    void SetTokenValue(const std::string& value)
    {
        tokenValue = value;
        hasTokenValue = true;
    }

    void SetTokenID(const std::string& id)
    {
        tokenID = id;
        hasTokenID = true;
    }

    std::string srcValue;
    std::string tokenValue;
    std::string tokenID;
    int srcRowNo;
    int rowNo;
    int pos;
    TokenTypeE tokenType;
    bool hasTokenValue = false;
    bool hasTokenID = false;
    bool skip = false;
};

CToken::CToken() : CToken(std::string(), -1, -1, -1, TOKEN_UNKNOWN) {}

CToken::CToken(const std::string& text) : CToken(std::string(text), -1, -1, -1, TOKEN_UNKNOWN) {}

CToken::CToken(const std::string& text, int pos, int rowNo)
    : CToken(std::string(text), pos, rowNo, rowNo, TOKEN_UNKNOWN)
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo)
    : CToken(std::string(text), pos, srcRowNo, rowNo, TOKEN_UNKNOWN)
{
}

CToken::CToken(const std::string& text, int pos, int rowNo, TokenTypeE type)
    : CToken(std::string(text), pos, rowNo, rowNo, type)
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type)
    : CToken(std::string(text), pos, srcRowNo, rowNo, type)
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type, const std::string& tokenID)
    : CToken(std::string(text), pos, srcRowNo, rowNo, type)
{
    d->SetTokenID(tokenID);
}

CToken::CToken(std::string&& text, int pos, int srcRowNo, int rowNo, TokenTypeE type)
    : d(new CTokenPrivate(std::move(text), pos, srcRowNo, rowNo, type))
{
}

CToken::CToken(const CToken& other)
    : CToken(std::string(other.d->srcValue), other.d->pos, other.d->srcRowNo, other.d->rowNo, TOKEN_UNKNOWN)
{
}

CToken::~CToken()
{
    delete d;
}

void* CToken::operator new(std::size_t size)
{
    return CBlockPool::For<CToken>().Allocate(size);
}

void CToken::operator delete(void* object, std::size_t size) noexcept
{
    CBlockPool::For<CToken>().Release(object, size);
}

CToken* CToken::Copy() const
{
    CToken* copy = new CToken(std::string(d->srcValue), d->pos, d->srcRowNo, d->rowNo, d->tokenType);
    if (d->hasTokenValue)
        copy->d->SetTokenValue(d->tokenValue);
    if (d->hasTokenID)
        copy->d->SetTokenID(d->tokenID);
    return copy;
}

const std::string& CToken::GetSrcValue() const
{
    return d->srcValue;
}

const std::string& CToken::GetTokenValue() const
{
    return d->TokenValue();
}

void CToken::SetTokenValue(const std::string& value)
{
    d->SetTokenValue(value);
}

int CToken::GetPos() const
{
    return d->pos;
}

void CToken::SetPos(int pos)
{
    d->pos = pos;
}

int CToken::GetSrcRowNo() const
{
    return d->srcRowNo;
}

int CToken::GetRowNo() const
{
    return d->rowNo;
}

void CToken::SetRowNo(int rowNo)
{
    d->rowNo = rowNo;
}

TokenTypeE CToken::GetTokenType() const
{
    return d->tokenType;
}

void CToken::SetTokenType(TokenTypeE type)
{
    d->tokenType = type;
}

const std::string& CToken::GetTokenID() const
{
    return d->TokenID();
}

void CToken::SetTokenID(const std::string& tokenID)
{
    d->SetTokenID(tokenID);
}

bool CToken::IsSkip() const
{
    return d->skip;
}

void CToken::SetSkip()
{
    d->skip = true;
}

std::string CToken::ToString() const
{
    return "   Token[srcValue:" + d->srcValue + "; pos:" + std::to_string(d->pos) +
        "; rowNo:" + std::to_string(d->srcRowNo) + "] ";
}

void CToken::ReleaseTokens(std::vector<CToken*>& row)
{
    for (CToken* token : row)
        delete token;
    row.clear();
}

void CToken::ReleaseTokens(std::vector<std::vector<CToken*>>& rows)
{
    for (std::vector<CToken*>& row : rows)
        ReleaseTokens(row);
    rows.clear();
}

} // namespace LanugageV4
