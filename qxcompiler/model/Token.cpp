#include "qxcompiler/model/Token.h"

#include <utility>

#include "qxcompiler/text/QxConstants.h"

namespace QuixaLanugage {

class CToken::CTokenPrivate {
public:
    CTokenPrivate(std::string text, int pos, int srcRow, int row, TokenTypeE type, GlossaryClass cls,
                  const std::string& id, int logicNo)
        : srcValue(text),
          tokenValue(std::move(text)),
          srcRowNo(srcRow),
          rowNo(row),
          pos(pos),
          tokenType(type),
          tokenId(id),
          classType(cls),
          logicNo(logicNo)
    {
    }

    std::string srcValue;
    std::string tokenValue;
    std::string basicValue;
    int srcRowNo;
    int rowNo;
    int pos;
    TokenTypeE tokenType;
    std::string tokenId;
    GlossaryClass classType;
    bool skip = false;
    int logicNo;
};

namespace {

const char kNoId[] = "-1";

} // namespace

CToken::CToken() : CToken(std::string()) {}

CToken::CToken(const std::string& text) : CToken(text, -1, -1, -1) {}

CToken::CToken(const std::string& text, int pos, int row) : CToken(text, pos, row, row) {}

CToken::CToken(const std::string& text, int pos, int srcRow, int row)
    : CToken(text, pos, srcRow, row, TOKEN_TYPE_WORD, GLOSSARY_NONE)
{
}

CToken::CToken(const std::string& text, int pos, int row, TokenTypeE type)
    : CToken(text, pos, row, row, type, GLOSSARY_NONE)
{
}

CToken::CToken(std::string text, int pos, int srcRow, int row, TokenTypeE type, GlossaryClass cls)
    : CToken(std::move(text), pos, srcRow, row, type, cls, kNoId, -1)
{
}

CToken::CToken(std::string text, int pos, int srcRow, int row, TokenTypeE type, GlossaryClass cls,
               const std::string& id, int logicNo)
    : d(new CTokenPrivate(std::move(text), pos, srcRow, row, type, cls, id, logicNo))
{
}

CToken::CToken(const CToken& other) : CToken(other.d->srcValue, other.d->pos, other.d->srcRowNo, other.d->rowNo) {}

CToken::~CToken()
{
    delete d;
}

const std::string& CToken::GetSrcValue() const
{
    return d->srcValue;
}

const std::string& CToken::GetTokenValue() const
{
    return d->tokenValue;
}

const std::string& CToken::GetBasicValue() const
{
    return d->basicValue;
}

const std::string& CToken::GetTokenID() const
{
    return d->tokenId;
}

int CToken::GetSrcRowNo() const
{
    return d->srcRowNo;
}

int CToken::GetRowNo() const
{
    return d->rowNo;
}

int CToken::GetPos() const
{
    return d->pos;
}

int CToken::GetLogicNo() const
{
    return d->logicNo;
}

TokenTypeE CToken::GetTokenType() const
{
    return d->tokenType;
}

GlossaryClass CToken::GetClassType() const
{
    return d->classType;
}

bool CToken::IsSkip() const
{
    return d->skip;
}

void CToken::SetTokenValue(const std::string& value)
{
    d->tokenValue = value;
}

void CToken::SetBasicValue(const std::string& value)
{
    d->basicValue = value;
}

void CToken::SetTokenID(const std::string& id)
{
    d->tokenId = id;
}

void CToken::SetTokenType(TokenTypeE type)
{
    d->tokenType = type;
}

void CToken::SetPos(int pos)
{
    d->pos = pos;
}

void CToken::SetRowNo(int row)
{
    d->rowNo = row;
}

void CToken::SetLogicNo(int logicNo)
{
    d->logicNo = logicNo;
}

void CToken::SetSkip()
{
    d->skip = true;
}

CToken* CToken::Copy() const
{
    CToken* copy =
        new CToken(d->srcValue, d->pos, d->srcRowNo, d->rowNo, d->tokenType, d->classType, d->tokenId, d->logicNo);
    copy->d->tokenValue = d->tokenValue;
    copy->d->basicValue = d->basicValue;
    return copy;
}

std::string CToken::ToString() const
{
    return "   Token[srcValue:" + d->srcValue + "; pos:" + std::to_string(d->pos) +
        "; rowNo:" + std::to_string(d->srcRowNo) + "] ";
}

void CToken::ReleaseTokens(std::vector<CToken*>& tokens)
{
    for (CToken* token : tokens)
        delete token;
    tokens.clear();
}

void CToken::ReleaseTokens(std::vector<std::vector<CToken*>>& lists)
{
    for (std::vector<CToken*>& tokens : lists)
        ReleaseTokens(tokens);
    lists.clear();
}

bool CToken::IsStructural(const std::string& text)
{
    return text == OperatorDefine::At || text == OperatorDefine::ConditionSplit || text == OperatorDefine::Tailed;
}

bool CToken::IsCellJoin(const CToken* token)
{
    return token->GetTokenType() == TOKEN_TYPE_JOIN;
}

bool CToken::IsPartSplit(const CToken* token)
{
    return token->GetTokenType() == TOKEN_TYPE_SPLIT;
}

} // namespace QuixaLanugage
