#include "language/Token.h"

#include <utility>

#include "language/BlockPool.h"

namespace LanugageV4 {

// A text a token holds apart from its record, from a pool of its own.
class CTokenText : public CPooled<CTokenText> {
public:
    explicit CTokenText(const std::string& text) : text(text) {}

    std::string text;
};

namespace {

const std::string& UnsetID()
{
    static const std::string id = "-1";
    return id;
}

// Replaces the text, making it on first use.
void Store(CTokenText*& held, const std::string& text)
{
    if (held)
        held->text = text;
    else
        held = new CTokenText(text);
}

} // namespace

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
    SetTokenID(tokenID);
}

CToken::CToken(std::string&& text, int pos, int srcRowNo, int rowNo, TokenTypeE type)
    : srcValue(std::move(text)),
      srcRowNo(srcRowNo),
      rowNo(rowNo),
      pos(pos),
      tokenType(static_cast<unsigned char>(type))
{
}

CToken::CToken(const CToken& other)
    : CToken(std::string(other.srcValue), other.pos, other.srcRowNo, other.rowNo, TOKEN_UNKNOWN)
{
}

CToken::~CToken()
{
    delete tokenValue;
    delete tokenID;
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
    CToken* copy = new CToken(std::string(srcValue), pos, srcRowNo, rowNo, GetTokenType());
    if (tokenValue)
        copy->SetTokenValue(tokenValue->text);
    if (tokenID)
        copy->SetTokenID(tokenID->text);
    return copy;
}

const std::string& CToken::GetSrcValue() const
{
    return srcValue;
}

const std::string& CToken::GetTokenValue() const
{
    return tokenValue ? tokenValue->text : srcValue;
}

void CToken::SetTokenValue(const std::string& value)
{
    Store(tokenValue, value);
}

int CToken::GetPos() const
{
    return pos;
}

void CToken::SetPos(int newPos)
{
    pos = newPos;
}

int CToken::GetSrcRowNo() const
{
    return srcRowNo;
}

int CToken::GetRowNo() const
{
    return rowNo;
}

void CToken::SetRowNo(int newRowNo)
{
    rowNo = newRowNo;
}

TokenTypeE CToken::GetTokenType() const
{
    return static_cast<TokenTypeE>(tokenType);
}

void CToken::SetTokenType(TokenTypeE type)
{
    tokenType = static_cast<unsigned char>(type);
}

const std::string& CToken::GetTokenID() const
{
    return tokenID ? tokenID->text : UnsetID();
}

void CToken::SetTokenID(const std::string& id)
{
    Store(tokenID, id);
}

bool CToken::IsSkip() const
{
    return skip;
}

void CToken::SetSkip()
{
    skip = true;
}

std::string CToken::ToString() const
{
    return "   Token[srcValue:" + srcValue + "; pos:" + std::to_string(pos) + "; rowNo:" + std::to_string(srcRowNo) +
        "] ";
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
