/*
 * Implements the statement token. The current text and the row, position and type facts are stored
 * inline. The text as cut, the rule-language text, the id and a changed row go into a side record,
 * which RareOf creates on the first write that differs from the default. Getters fall back to
 * those defaults while no record exists. Every constructor delegates to the full one, which sets
 * the row and the id through their setters, so a plain token allocates nothing beyond its text.
 */
#include "qxcompiler/model/Token.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "language/StringUtil.h"
#include "qxcompiler/text/QxConstants.h"

namespace QuixaLanugage {

namespace {

// The default id is shared by the side record's initializer, NoIdText and SetTokenID's comparison,
// so a token whose id is never set needs no record.
const char kNoId[] = "-1";

// A function-local static lets GetTokenID return a reference that outlives the call while no
// record exists.
const std::string& NoIdText()
{
    static const std::string text = kNoId;
    return text;
}

} // namespace

struct CToken::Rare {
    // Set once the current text has been changed: the text as it was cut.
    std::string srcValue;
    // This flag is needed because an empty srcValue can be a real cut text; without it an
    // unchanged token and one cut from empty text would look alike.
    bool srcKept = false;
    std::string basicValue;
    std::string tokenId = kNoId;
    int rowNo = 0;
    // Until this is set, the row is srcRowNo.
    bool rowKept = false;
};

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
    : tokenValue(std::move(text)),
      rare(nullptr),
      srcRowNo(srcRow),
      pos(pos),
      logicNo(logicNo),
      tokenType(static_cast<std::uint8_t>(type)),
      classType(static_cast<std::int8_t>(cls)),
      skip(false)
{
    // With no record yet, GetRowNo returns srcRow, so CToken("a", 3, 5, 5) keeps rare null, while
    // a row of 7 allocates the record.
    SetRowNo(row);
    SetTokenID(id);
}

// The copy's current text is the other token's cut text; its type, class, id, logic number, basic
// value and skip mark return to their defaults.
CToken::CToken(const CToken& other) : CToken(other.GetSrcValue(), other.pos, other.srcRowNo, other.GetRowNo()) {}

CToken::~CToken()
{
    delete rare;
}

CToken::Rare& CToken::RareOf()
{
    if (!rare)
        rare = new Rare;
    return *rare;
}

const std::string& CToken::GetSrcValue() const
{
    return rare && rare->srcKept ? rare->srcValue : tokenValue;
}

const std::string& CToken::GetTokenValue() const
{
    return tokenValue;
}

const std::string& CToken::GetBasicValue() const
{
    return rare ? rare->basicValue : LanugageV4::CStringUtil::Empty();
}

const std::string& CToken::GetTokenID() const
{
    return rare ? rare->tokenId : NoIdText();
}

int CToken::GetSrcRowNo() const
{
    return srcRowNo;
}

int CToken::GetRowNo() const
{
    return rare && rare->rowKept ? rare->rowNo : srcRowNo;
}

int CToken::GetPos() const
{
    return pos;
}

int CToken::GetLogicNo() const
{
    return logicNo;
}

TokenTypeE CToken::GetTokenType() const
{
    return static_cast<TokenTypeE>(tokenType);
}

GlossaryClass CToken::GetClassType() const
{
    return static_cast<GlossaryClass>(classType);
}

bool CToken::IsSkip() const
{
    return skip;
}

void CToken::SetTokenValue(const std::string& value)
{
    if (value == tokenValue)
        return;
    // Only the first change moves the cut text aside, so "a" then "b" then "c" leaves srcValue at
    // "a". Setting the current value again returns early without a record.
    if (!rare || !rare->srcKept) {
        Rare& kept = RareOf();
        kept.srcValue = std::move(tokenValue);
        kept.srcKept = true;
    }
    tokenValue = value;
}

void CToken::SetBasicValue(const std::string& value)
{
    // An empty value allocates nothing, but once a record exists it is stored so that it
    // overwrites an earlier value.
    if (rare || !value.empty())
        RareOf().basicValue = value;
}

void CToken::SetTokenID(const std::string& id)
{
    if (rare || id != kNoId)
        RareOf().tokenId = id;
}

void CToken::SetTokenType(TokenTypeE type)
{
    tokenType = static_cast<std::uint8_t>(type);
}

void CToken::SetPos(int pos)
{
    this->pos = pos;
}

void CToken::SetRowNo(int row)
{
    // Setting a row equal to the current one allocates nothing. Once a row is kept, going back to
    // the source row still writes the record.
    if (row == GetRowNo())
        return;
    Rare& kept = RareOf();
    kept.rowNo = row;
    kept.rowKept = true;
}

void CToken::SetLogicNo(int logicNo)
{
    this->logicNo = logicNo;
}

void CToken::SetSkip()
{
    skip = true;
}

CToken* CToken::Copy() const
{
    // The full constructor sends the id and row through the setters, so a copy with default values
    // gets no record.
    CToken* copy =
        new CToken(tokenValue, pos, srcRowNo, GetRowNo(), GetTokenType(), GetClassType(), GetTokenID(), logicNo);
    // Copies the cut text only when the current text has changed.
    if (rare && rare->srcKept) {
        Rare& kept = copy->RareOf();
        kept.srcValue = rare->srcValue;
        kept.srcKept = true;
    }
    copy->SetBasicValue(GetBasicValue());
    return copy;
}

std::string CToken::ToString() const
{
    // Prints the source row, not a changed row.
    return "   Token[srcValue:" + GetSrcValue() + "; pos:" + std::to_string(pos) +
        "; rowNo:" + std::to_string(srcRowNo) + "] ";
}

void CToken::ReleaseTokens(std::vector<CToken*>& tokens)
{
    // The vector is cleared afterwards so that it holds no pointers to deleted tokens.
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

// The lexer asks this of every character of a statement.
bool CToken::IsStructural(const std::string& text)
{
    // The array is built on the first call and reused for every character the lexer asks about.
    static const std::string marks[] = {OperatorDefine::At, OperatorDefine::ConditionSplit, OperatorDefine::Tailed};
    return std::find(std::begin(marks), std::end(marks), text) != std::end(marks);
}

bool CToken::IsCellJoin(const CToken* token)
{
    // The token must not be null.
    return token->GetTokenType() == TOKEN_TYPE_JOIN;
}

bool CToken::IsPartSplit(const CToken* token)
{
    return token->GetTokenType() == TOKEN_TYPE_SPLIT;
}

} // namespace QuixaLanugage
