#include "Token.h"

namespace LanugageV4 {

class CTokenPrivate {
public:
    std::string srcValue;
    std::string tokenValue;
    int srcRowNo = -1;
    int rowNo = -1;
    int pos = -1;
    TokenTypeE tokenType = TOKEN_UNKNOWN;
    std::string tokenID = "-1";
    bool skip = false;
};

CToken::CToken() : CToken("", -1, -1, -1, TOKEN_UNKNOWN, "-1") {}

CToken::CToken(const std::string& text) : CToken(text, -1, -1, -1, TOKEN_UNKNOWN, "-1") {}

CToken::CToken(const std::string& text, int pos, int rowNo)
    : CToken(text, pos, rowNo, rowNo, TOKEN_UNKNOWN, "-1")
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo)
    : CToken(text, pos, srcRowNo, rowNo, TOKEN_UNKNOWN, "-1")
{
}

CToken::CToken(const std::string& text, int pos, int rowNo, TokenTypeE type)
    : CToken(text, pos, rowNo, rowNo, type, "-1")
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type)
    : CToken(text, pos, srcRowNo, rowNo, type, "-1")
{
}

CToken::CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type,
               const std::string& tokenID)
    : d(new CTokenPrivate{text, text, srcRowNo, rowNo, pos, type, tokenID, false})
{
}

CToken::CToken(const CToken& other)
    : CToken(other.d->srcValue, other.d->pos, other.d->srcRowNo, other.d->rowNo)
{
}

CToken::~CToken() { delete d; }

CToken* CToken::Copy() const
{
    CToken* copy = new CToken(d->srcValue, d->pos, d->srcRowNo, d->rowNo, d->tokenType,
                              d->tokenID);
    copy->d->tokenValue = d->tokenValue;
    return copy;
}

const std::string& CToken::GetSrcValue() const { return d->srcValue; }

const std::string& CToken::GetTokenValue() const { return d->tokenValue; }

void CToken::SetTokenValue(const std::string& value) { d->tokenValue = value; }

int CToken::GetPos() const { return d->pos; }

void CToken::SetPos(int pos) { d->pos = pos; }

int CToken::GetSrcRowNo() const { return d->srcRowNo; }

int CToken::GetRowNo() const { return d->rowNo; }

void CToken::SetRowNo(int rowNo) { d->rowNo = rowNo; }

TokenTypeE CToken::GetTokenType() const { return d->tokenType; }

void CToken::SetTokenType(TokenTypeE type) { d->tokenType = type; }

const std::string& CToken::GetTokenID() const { return d->tokenID; }

void CToken::SetTokenID(const std::string& tokenID) { d->tokenID = tokenID; }

bool CToken::IsSkip() const { return d->skip; }

void CToken::SetSkip() { d->skip = true; }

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
