#include "language/Operator.h"

#include <algorithm>
#include <vector>

namespace LanugageV4 {

using OperatorDefine::OperatorCount;
using OperatorDefine::OperatorRow;
using OperatorDefine::opLinesStr;

namespace {

constexpr bool IsAsciiText(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

constexpr bool EverySymbolAscii()
{
    for (const OperatorRow& row : opLinesStr) {
        if (!IsAsciiText(row.symbol) || row.length == 0)
            return false;
    }
    return true;
}

// The lexer counts a symbol's characters by its bytes.
static_assert(EverySymbolAscii(), "every operator symbol is ASCII text");
static_assert(OperatorCount < 256, "row numbers are kept in one byte");

} // namespace

class COperatorPrivate {
public:
    virtual ~COperatorPrivate() = default;

    std::string name;
    unsigned char code = 0;
    unsigned char meshNum = 0;
    signed char priority = 0;
    bool isCondition = false;
    VMFILE_YLC_OperatorCode outputCode = YLC_OP_OTHER;
    unsigned char classes = OPERATOR_PLAIN;
};

COperator::COperator(const std::string& name, unsigned char code, signed char priority, bool isCondition,
                     unsigned char meshNum)
    : d(new COperatorPrivate)
{
    d->name = name;
    d->code = code;
    d->meshNum = meshNum;
    d->priority = priority;
    d->isCondition = isCondition;
}

COperator::COperator(const OperatorRow& row)
    : COperator(row.symbol, row.code, row.priority, row.isCondition, row.meshNum)
{
    d->outputCode = row.outputCode;
    d->classes = row.classes;
}

COperator::~COperator()
{
    delete d;
}

const std::string& COperator::GetName() const
{
    return d->name;
}

unsigned char COperator::GetCodeValue() const
{
    return d->code;
}

signed char COperator::GetPriority() const
{
    return d->priority;
}

unsigned char COperator::GetMeshNum() const
{
    return d->meshNum;
}

bool COperator::IsCondition() const
{
    return d->isCondition;
}

VMFILE_YLC_OperatorCode COperator::GetOutputCode() const
{
    return d->outputCode;
}

bool COperator::HasClass(unsigned char classes) const
{
    return (d->classes & classes) != 0;
}

namespace {

bool IsOfClass(const std::string& text, unsigned char classes)
{
    static const COperatorData& table = COperatorData::Shared();
    const COperator* op = table.GetOperator(text);
    return op != nullptr && op->HasClass(classes);
}

} // namespace

bool COperator::IsArithmeticOperator(const std::string& text)
{
    return IsOfClass(text, OPERATOR_ARITHMETIC);
}

bool COperator::IsAssignOperator(const std::string& text)
{
    return IsOfClass(text, OPERATOR_ASSIGN);
}

bool COperator::IsRelationalOperator(const std::string& text)
{
    return IsOfClass(text, OPERATOR_RELATIONAL);
}

bool COperator::IsLogicOperator(const std::string& text)
{
    return IsOfClass(text, OPERATOR_LOGIC);
}

bool COperator::IsBinaryOperator(const std::string& text)
{
    return IsOfClass(text, OPERATOR_BINARY);
}

// Every character of a statement is looked up here, so the rows are grouped by the
// first byte of their symbol (row order kept within a group): a lookup compares only
// the two or three rows that can match, and most bytes begin no symbol at all.
class COperatorDataPrivate {
public:
    COperatorDataPrivate()
    {
        unsigned char counts[256] = {};
        for (const OperatorRow& row : opLinesStr)
            ++counts[FirstByte(row)];
        groupStart[0] = 0;
        for (int b = 0; b < 256; ++b)
            groupStart[b + 1] = static_cast<unsigned char>(groupStart[b] + counts[b]);
        unsigned char filled[256] = {};
        for (int number = 0; number < OperatorCount; ++number) {
            const unsigned char first = FirstByte(opLinesStr[number]);
            byFirstByte[groupStart[first] + filled[first]++] = static_cast<unsigned char>(number);
        }
        for (const OperatorRow& row : opLinesStr) {
            if (row.length == 1 && !oneByte[FirstByte(row)])
                oneByte[FirstByte(row)] = static_cast<unsigned char>(operators.size() + 1);
            operators.push_back(new COperator(row));
        }
    }

    virtual ~COperatorDataPrivate()
    {
        for (COperator* op : operators)
            delete op;
    }

    // How a symbol has to meet the text from a given byte on.
    enum Match { SymbolIsRest, SymbolStartsWithRest, SymbolStartsRest };

    // The first operator, in row order, whose symbol meets the text from the byte at
    // on (which the text has); null when none does.
    COperator* Find(std::string_view text, size_t at, Match match) const
    {
        const size_t rest = text.size() - at;
        const unsigned char first = static_cast<unsigned char>(text[at]);
        for (int i = groupStart[first]; i < groupStart[first + 1]; ++i) {
            const unsigned char number = byFirstByte[i];
            const OperatorRow& row = opLinesStr[number];
            if (LengthFits(match, row.length, rest) &&
                SameAfterFirst(row.symbol, text.data() + at, std::min<size_t>(row.length, rest)))
                return operators[number];
        }
        return nullptr;
    }

    // The operator whose symbol is the byte alone, or null.
    COperator* OneByte(char byte) const
    {
        const unsigned char number = oneByte[static_cast<unsigned char>(byte)];
        return number ? operators[number - 1] : nullptr;
    }

    std::vector<COperator*> operators;

private:
    static unsigned char FirstByte(const OperatorRow& row) { return static_cast<unsigned char>(row.symbol[0]); }

    static bool LengthFits(Match match, size_t symbol, size_t rest)
    {
        switch (match) {
        case SymbolIsRest:
            return symbol == rest;
        case SymbolStartsWithRest:
            return symbol >= rest;
        default:
            return symbol <= rest;
        }
    }

    // Symbols are a byte or two long: the first byte matched already, the rest is
    // compared in place.
    static bool SameAfterFirst(const char* symbol, const char* text, size_t count)
    {
        for (size_t i = 1; i < count; ++i) {
            if (symbol[i] != text[i])
                return false;
        }
        return true;
    }

    unsigned char groupStart[257];
    unsigned char byFirstByte[OperatorCount];
    // Row numbers counted from 1 (0: none) of the one-byte symbols, asked for most.
    unsigned char oneByte[256] = {};
};

COperatorData::COperatorData() : d(new COperatorDataPrivate) {}

COperatorData::~COperatorData()
{
    delete d;
}

const COperatorData& COperatorData::Shared()
{
    static const COperatorData table;
    return table;
}

COperator* COperatorData::GetOperator(const std::string& text) const
{
    if (text.size() == 1)
        return d->OneByte(text[0]);
    return text.empty() ? nullptr : d->Find(text, 0, COperatorDataPrivate::SymbolIsRest);
}

COperator* COperatorData::GetOperatorStartWith(const std::string& text) const
{
    if (text.empty())
        return d->operators.empty() ? nullptr : d->operators.front();
    return d->Find(text, 0, COperatorDataPrivate::SymbolStartsWithRest);
}

COperator* COperatorData::FindOperator(std::string_view text, size_t& at) const
{
    for (; at < text.size(); ++at) {
        if (COperator* op = d->Find(text, at, COperatorDataPrivate::SymbolStartsRest))
            return op;
    }
    return nullptr;
}

bool COperatorData::HoldsOperator(const std::string& text) const
{
    size_t at = 0;
    return FindOperator(text, at) != nullptr;
}

} // namespace LanugageV4
