/*
 * Implements the token record declared in the header. Every constructor ends in the one that takes
 * over the text, and the copy constructor keeps only text, position and rows. The current text and
 * any id the record cannot hold live in a CTokenText that OwnTexts creates on first need and the
 * destructor frees. The id is stored as its number plus one in heldID whenever HeldForm accepts
 * it, so reading it back needs no extra allocation. Tokens themselves come from the block pool for
 * CToken.
 */
#include "language/Token.h"

#include <utility>

#include "language/BlockPool.h"

namespace LanugageV4 {

// The texts a token holds apart from its record, from a pool of its own.
class CTokenText : public CPooled<CTokenText> {
public:
    std::string value;
    std::string id;
    bool hasValue = false;
    bool hasID = false;
};

namespace {

// Returned for a token with no id; setting it stores nothing apart.
const char* const kUnsetID = "-1";
// Ids from 0 to kHeldIDs - 1 are held in the token's record.
constexpr unsigned kHeldIDs = 65535;

// The id plus one when the text is a number the record holds, written as a number
// is printed (no sign, no leading zero); 0 otherwise.
std::uint16_t HeldForm(const std::string& id)
{
    // Five digits keep number below overflow. A leading zero is refused so that a text such as
    // "007" is kept apart and GetTokenID returns it unchanged.
    if (id.empty() || id.size() > 5 || (id[0] == '0' && id.size() > 1))
        return 0;
    unsigned number = 0;
    for (char c : id) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    // "0" gives 1 and "65534" gives 65535, the largest that fits. "65535" gives 0 and is held
    // apart.
    return number < kHeldIDs ? static_cast<std::uint16_t>(number + 1) : 0;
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

// Delegating with TOKEN_UNKNOWN leaves texts null and heldID 0, so the copy reads back the id "-1"
// and its source text.
CToken::CToken(const CToken& other)
    : CToken(std::string(other.srcValue), other.pos, other.srcRowNo, other.rowNo, TOKEN_UNKNOWN)
{
}

CToken::~CToken()
{
    delete texts;
}

CTokenText& CToken::OwnTexts()
{
    if (!texts)
        texts = new CTokenText;
    return *texts;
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
    // The skip flag is not passed on; it starts false in the copy.
    CToken* copy = new CToken(std::string(srcValue), pos, srcRowNo, rowNo, GetTokenType());
    if (texts)
        copy->texts = new CTokenText(*texts);
    copy->heldID = heldID;
    return copy;
}

const std::string& CToken::GetSrcValue() const
{
    return srcValue;
}

const std::string& CToken::GetTokenValue() const
{
    // Until SetTokenValue runs, the current text is the source text.
    return texts && texts->hasValue ? texts->value : srcValue;
}

void CToken::SetTokenValue(const std::string& value)
{
    CTokenText& own = OwnTexts();
    own.value = value;
    own.hasValue = true;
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

std::string CToken::GetTokenID() const
{
    // A held id wins over anything in texts.
    if (heldID != 0)
        return std::to_string(heldID - 1);
    return texts && texts->hasID ? texts->id : kUnsetID;
}

void CToken::SetTokenID(const std::string& id)
{
    // heldID is overwritten on every call, so an earlier held id never survives.
    heldID = HeldForm(id);
    const bool apart = heldID == 0 && id != kUnsetID;
    // With nothing to keep apart and no texts yet, no CTokenText is created. When texts exists,
    // its id is cleared so a later "-1" reads back as unset. For example, "70000" sets hasID, and
    // a following "-1" clears it.
    if (!apart && !texts)
        return;
    CTokenText& own = OwnTexts();
    own.hasID = apart;
    own.id = apart ? id : std::string();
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
