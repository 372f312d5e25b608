#include "Operator.h"

#include <cstdlib>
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

COperator::COperator(const std::string& name, unsigned char code, signed char priority,
                     bool isCondition, unsigned char meshNum)
    : d(new COperatorPrivate)
{
    d->name = name;
    d->code = code;
    d->meshNum = meshNum;
    d->priority = priority;
    d->isCondition = isCondition;
}

COperator::~COperator() { delete d; }

const std::string& COperator::GetName() const { return d->name; }

unsigned char COperator::GetCodeValue() const { return d->code; }

signed char COperator::GetPriority() const { return d->priority; }

unsigned char COperator::GetMeshNum() const { return d->meshNum; }

bool COperator::IsCondition() const { return d->isCondition; }

namespace {

bool isOneOf(const std::string& text, std::initializer_list<const std::string*> symbols)
{
    for (const std::string* symbol : symbols)
        if (text == *symbol)
            return true;
    return false;
}

} // namespace

bool COperator::IsArithmeticOperator(const std::string& text)
{
    using namespace OperatorDefine;
    return isOneOf(text, {&Add, &MUL, &SUB, &DIV});
}

bool COperator::IsAssignOperator(const std::string& text) { return text == OperatorDefine::Assign; }

bool COperator::IsRelationalOperator(const std::string& text)
{
    using namespace OperatorDefine;
    return isOneOf(text, {&Equal, &NotEqual, &Greater, &Less, &NotLess, &NotGreater});
}

bool COperator::IsLogicOperator(const std::string& text)
{
    using namespace OperatorDefine;
    return isOneOf(text, {&Or, &And, &SUB});
}

bool COperator::IsBinaryOperator(const std::string& text)
{
    return IsRelationalOperator(text) || IsArithmeticOperator(text) || IsLogicOperator(text) ||
           IsAssignOperator(text);
}

class COperatorDataPrivate {
public:
    virtual ~COperatorDataPrivate()
    {
        for (COperator* op : operators)
            delete op;
    }

    std::vector<COperator*> operators;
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
                         static_cast<signed char>(std::atoi(fields[2].c_str())),
                         std::atoi(fields[4].c_str()) != 0,
                         static_cast<unsigned char>(std::atoi(fields[3].c_str())));
}

} // namespace

COperatorData::COperatorData() : d(new COperatorDataPrivate)
{
    for (const std::string& row : OperatorDefine::opLinesStr) {
        if (COperator* op = parseOperatorRow(CStringUtil::Split(row, " ", -1)))
            d->operators.push_back(op);
    }
}

COperatorData::~COperatorData() { delete d; }

COperator* COperatorData::GetOperator(const std::string& text) const
{
    for (COperator* op : d->operators)
        if (op->GetName() == text)
            return op;
    return nullptr;
}

COperator* COperatorData::GetOperatorStartWith(const std::string& text) const
{
    // The lexer asks once per character: a differing first byte settles most rows cheaply.
    for (COperator* op : d->operators) {
        const std::string& name = op->GetName();
        if (!text.empty() && (name.empty() || name[0] != text[0]))
            continue;
        if (CStringUtil::StringStartWith(name, text))
            return op;
    }
    return nullptr;
}

} // namespace LanugageV4
