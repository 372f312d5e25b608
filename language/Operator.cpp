#include "Operator.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "StringUtil.h"

namespace LanugageV4 {

class COperatorPrivate {
public:
    virtual ~COperatorPrivate() = default;

    std::string name;
    unsigned char code = 0;
    unsigned char meshNum = 0;
    signed char priority = 0;
    bool isCondition = false;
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

namespace {

enum SymbolClass : unsigned char { CLASS_ARITHMETIC = 1, CLASS_ASSIGN = 2, CLASS_RELATIONAL = 4, CLASS_LOGIC = 8 };

// The parser and the later stages ask these questions for every token, so the
// classes of the symbols are gathered once: one-byte symbols by their byte, the
// two-byte ones in a short list. Every symbol is one or two bytes long.
class SymbolClasses {
public:
    SymbolClasses()
    {
        using namespace OperatorDefine;
        const std::pair<const std::string*, unsigned char> members[] = {
            {&Add, CLASS_ARITHMETIC},
            {&MUL, CLASS_ARITHMETIC},
            {&SUB, CLASS_ARITHMETIC},
            {&DIV, CLASS_ARITHMETIC},
            {&Assign, CLASS_ASSIGN},
            {&Equal, CLASS_RELATIONAL},
            {&NotEqual, CLASS_RELATIONAL},
            {&Greater, CLASS_RELATIONAL},
            {&Less, CLASS_RELATIONAL},
            {&NotLess, CLASS_RELATIONAL},
            {&NotGreater, CLASS_RELATIONAL},
            {&Or, CLASS_LOGIC},
            {&And, CLASS_LOGIC},
            {&SUB, CLASS_LOGIC},
        };
        for (const auto& member : members)
            add(*member.first, member.second);
    }

    unsigned char of(const std::string& text) const
    {
        if (text.size() == 1)
            return byByte[static_cast<unsigned char>(text[0])];
        if (text.size() != 2)
            return 0;
        for (const TwoBytes& entry : pairs)
            if (entry.first == text[0] && entry.second == text[1])
                return entry.classes;
        return 0;
    }

private:
    struct TwoBytes {
        char first;
        char second;
        unsigned char classes;
    };

    void add(const std::string& symbol, unsigned char symbolClass)
    {
        if (symbol.size() == 1) {
            byByte[static_cast<unsigned char>(symbol[0])] |= symbolClass;
            return;
        }
        for (TwoBytes& entry : pairs) {
            if (entry.first == symbol[0] && entry.second == symbol[1]) {
                entry.classes |= symbolClass;
                return;
            }
        }
        pairs.push_back({symbol[0], symbol[1], symbolClass});
    }

    unsigned char byByte[256] = {};
    std::vector<TwoBytes> pairs;
};

bool isOfClass(const std::string& text, unsigned char symbolClass)
{
    static const SymbolClasses classes;
    return (classes.of(text) & symbolClass) != 0;
}

} // namespace

bool COperator::IsArithmeticOperator(const std::string& text)
{
    return isOfClass(text, CLASS_ARITHMETIC);
}

bool COperator::IsAssignOperator(const std::string& text)
{
    return isOfClass(text, CLASS_ASSIGN);
}

bool COperator::IsRelationalOperator(const std::string& text)
{
    return isOfClass(text, CLASS_RELATIONAL);
}

bool COperator::IsLogicOperator(const std::string& text)
{
    return isOfClass(text, CLASS_LOGIC);
}

bool COperator::IsBinaryOperator(const std::string& text)
{
    return isOfClass(text, CLASS_ARITHMETIC | CLASS_ASSIGN | CLASS_RELATIONAL | CLASS_LOGIC);
}

// The lexer asks for every character of the text: one-byte questions are answered
// from tables indexed by the byte, holding the first row that fits (as a row
// number counted from 1, 0 for none); only longer texts walk the rows.
class COperatorDataPrivate {
    static_assert(OperatorDefine::OperatorCount < 256, "row numbers are kept in one byte");

public:
    virtual ~COperatorDataPrivate()
    {
        for (COperator* op : operators)
            delete op;
    }

    void add(COperator* op)
    {
        operators.push_back(op);
        const std::string& name = op->GetName();
        if (name.empty())
            return;
        const unsigned char first = static_cast<unsigned char>(name[0]);
        const unsigned char rowNumber = static_cast<unsigned char>(operators.size());
        if (!startingWith[first])
            startingWith[first] = rowNumber;
        if (name.size() == 1 && !named[first])
            named[first] = rowNumber;
    }

    COperator* row(unsigned char rowNumber) const { return rowNumber ? operators[rowNumber - 1] : nullptr; }

    std::vector<COperator*> operators;
    unsigned char named[256] = {};
    unsigned char startingWith[256] = {};
};

namespace {

const size_t ROW_FIELD_COUNT = 6;

// One row: symbol, code, priority, meshNum, isCondition, description (not kept).
COperator* parseOperatorRow(std::vector<std::string> fields)
{
    if (fields.size() != ROW_FIELD_COUNT)
        return nullptr;
    for (size_t i = 0; i + 1 < ROW_FIELD_COUNT; ++i)
        CStringUtil::Trim(fields[i]);
    return new COperator(fields[0], static_cast<unsigned char>(std::atoi(fields[1].c_str())),
                         static_cast<signed char>(std::atoi(fields[2].c_str())), std::atoi(fields[4].c_str()) != 0,
                         static_cast<unsigned char>(std::atoi(fields[3].c_str())));
}

} // namespace

COperatorData::COperatorData() : d(new COperatorDataPrivate)
{
    for (const std::string& row : OperatorDefine::opLinesStr) {
        if (COperator* op = parseOperatorRow(CStringUtil::Split(row, " ", -1)))
            d->add(op);
    }
}

COperatorData::~COperatorData()
{
    delete d;
}

COperator* COperatorData::GetOperator(const std::string& text) const
{
    if (text.size() == 1)
        return d->row(d->named[static_cast<unsigned char>(text[0])]);
    for (COperator* op : d->operators)
        if (op->GetName() == text)
            return op;
    return nullptr;
}

COperator* COperatorData::GetOperatorStartWith(const std::string& text) const
{
    if (text.empty())
        return d->operators.empty() ? nullptr : d->operators.front();
    COperator* first = d->row(d->startingWith[static_cast<unsigned char>(text[0])]);
    if (!first || text.size() == 1)
        return first;
    for (COperator* op : d->operators)
        if (CStringUtil::StringStartWith(op->GetName(), text))
            return op;
    return nullptr;
}

} // namespace LanugageV4
