// CSenseCheckPrivate, its operator part: operator checks and constant folding.
#include <cstdint>
#include <map>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/LanguageObject.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/sensecheck/SenseCheckPrivate.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// The token's current value, not its source text: a name resolved to a constant or an alias
// already holds the value it was given, so the checks, the folds and the error keywords all see
// that value.
const std::string& TextOf(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenValue();
}

// Tested on the current value, so a resolved name is judged by the value it now holds.
bool IsNullLiteral(CSyntaxTreeNode* node)
{
    return CStringUtil::IsNullLiteral(TextOf(node));
}

// Operands whose value exists only at run time. After the name pass a name is either a variable or
// a constant, so every other leaf here is a constant.
bool IsVariableOrCall(CSyntaxTreeNode* node)
{
    TokenTypeE type = node->GetToken()->GetTokenType();
    return type == TOKEN_VARIABLE || type == TOKEN_FUNCTION;
}

// The wider of two types by their number; the left one on a tie.
DataType Larger(DataType left, DataType right)
{
    return right > left ? right : left;
}

// Compares in the type the caller passes. Booleans compare as booleans, integer types as 64-bit
// integers, real types as doubles, and anything else by its string form.
bool ValuesEqual(DataType type, CBasicData* left, CBasicData* right)
{
    if (type == TYPE_BOOL)
        return left->GetBool() == right->GetBool();
    if (CDataTypeTable::IsInteger(type))
        return CCommonMethod::coverBasicDataIntData(left) == CCommonMethod::coverBasicDataIntData(right);
    if (CDataTypeTable::IsReal(type))
        return CCommonMethod::coverBasicDataDoubleData(left) == CCommonMethod::coverBasicDataDoubleData(right);
    return left->GetString() == right->GetString();
}

// "<" is the case left over. Only relationalOperator2 calls this, and the table reaches that only
// for the four ordering operators. For example, Ordered(">", 5, 3) gives true.
template <typename T>
bool Ordered(const std::string& op, T left, T right)
{
    if (op == OperatorDefine::NotLess)
        return left >= right;
    if (op == OperatorDefine::NotGreater)
        return left <= right;
    if (op == OperatorDefine::Greater)
        return left > right;
    return left < right;
}

// Two's-complement arithmetic on 64 bits, done unsigned so that overflow wraps
// instead of being undefined; the one trapping quotient, the smallest value
// divided by -1, wraps as well. The divisor is never 0 here.
long long FoldInteger(const std::string& op, long long left, long long right)
{
    uint64_t a = static_cast<uint64_t>(left);
    uint64_t b = static_cast<uint64_t>(right);
    if (op == OperatorDefine::Add)
        return static_cast<long long>(a + b);
    if (op == OperatorDefine::SUB)
        return static_cast<long long>(a - b);
    if (op == OperatorDefine::MUL)
        return static_cast<long long>(a * b);
    // Division is the only operator left in the arithmetic table here. x / -1 is -x, taken as 0 -
    // a in unsigned arithmetic so that the smallest value maps back to itself instead of trapping.
    if (right == -1)
        return static_cast<long long>(0 - a);
    return left / right;
}

// Plain double arithmetic, with division as the case left over. FoldReals has already refused a
// zero divisor.
double FoldFloating(const std::string& op, double left, double right)
{
    if (op == OperatorDefine::Add)
        return left + right;
    if (op == OperatorDefine::SUB)
        return left - right;
    if (op == OperatorDefine::MUL)
        return left * right;
    return left / right;
}

} // namespace

void CSenseCheck::CSenseCheckPrivate::operatorAnalyzer(CSyntaxTreeNode* node)
{
    typedef void (CSenseCheckPrivate::*Check)(CSyntaxTreeNode*);
    // Built once and shared by every call. Operators missing from the table, such as the ones that
    // join the parts of a statement, get only the null typing below.
    static const std::map<std::string, Check> checks = {
        {OperatorDefine::Assign, &CSenseCheckPrivate::assignOperator},
        {OperatorDefine::Equal, &CSenseCheckPrivate::relationalOperator1},
        {OperatorDefine::NotEqual, &CSenseCheckPrivate::relationalOperator1},
        {OperatorDefine::NotLess, &CSenseCheckPrivate::relationalOperator2},
        {OperatorDefine::NotGreater, &CSenseCheckPrivate::relationalOperator2},
        {OperatorDefine::Greater, &CSenseCheckPrivate::relationalOperator2},
        {OperatorDefine::Less, &CSenseCheckPrivate::relationalOperator2},
        {OperatorDefine::And, &CSenseCheckPrivate::logicOperator},
        {OperatorDefine::Or, &CSenseCheckPrivate::logicOperator},
        {OperatorDefine::Add, &CSenseCheckPrivate::arithmeticOperator},
        {OperatorDefine::SUB, &CSenseCheckPrivate::arithmeticOperator},
        {OperatorDefine::MUL, &CSenseCheckPrivate::arithmeticOperator},
        {OperatorDefine::DIV, &CSenseCheckPrivate::arithmeticOperator},
    };
    CNodeList& childs = node->GetChilds();
    // A node with fewer than two children has no pair of operands to type or fold.
    if (childs.size() < 2)
        return;
    CSyntaxTreeNode* left = childs[0];
    CSyntaxTreeNode* right = childs[1];
    // "null" takes the type of the other side.
    if (IsNullLiteral(left))
        left->SetReturnType(right->GetReturnType());
    if (IsNullLiteral(right))
        right->SetReturnType(left->GetReturnType());

    auto check = checks.find(TextOf(node));
    if (check != checks.end())
        (this->*(check->second))(node);
}

void CSenseCheck::CSenseCheckPrivate::assignOperator(CSyntaxTreeNode* node)
{
    CSyntaxTreeNode* left = node->GetChilds()[0];
    CSyntaxTreeNode* right = node->GetChilds()[1];
    // The target is looked up by its current text. A left side that is not found, or whose field
    // is marked const, cannot be assigned.
    CBasicObject* target = FindBasicObject(TextOf(left));
    if (!target || target->GetLf()->IsConst())
        LogError(ErrorCode::AssignTargetNotVariable, node->GetToken(), OperandKeywords(node));
    // Checking the logged state stops the type check from running after the target error.
    if (data->HasErr())
        return;
    DataType rightType = right->GetReturnType();
    // A null on the right takes the type of its stored value when it has one. Otherwise it keeps
    // the type operatorAnalyzer gave it, which is the left side's.
    if (IsNullLiteral(right)) {
        if (right->GetBasicData())
            rightType = right->GetBasicData()->GetDataType();
        right->SetReturnType(rightType);
    }
    if (!CCommonMethod::CheckassignOperatorDataType(left->GetReturnType(), rightType)) {
        LogError(ErrorCode::AssignTypesIncompatible, node->GetToken(), OperandKeywords(node));
        return;
    }
    // The assignment's type is the target's type, whatever the right side's type was.
    node->SetReturnType(left->GetReturnType());
}

// Folding depends on the operand order: the right type must fit into the left one.
void CSenseCheck::CSenseCheckPrivate::relationalOperator1(CSyntaxTreeNode* node)
{
    CSyntaxTreeNode* left = node->GetChilds()[0];
    CSyntaxTreeNode* right = node->GetChilds()[1];
    // With a variable or call on the left, only the types are checked and nothing is folded.
    if (IsVariableOrCall(left)) {
        if (CCommonMethod::CheckRelationOperatorDataType(left->GetReturnType(), right->GetReturnType()))
            node->SetReturnType(TYPE_BOOL);
        else
            LogError(ErrorCode::RelationalOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    CBasicData* leftValue = left->GetBasicData();
    CBasicData* rightValue = right->GetBasicData();
    // When either side has no value at compile time, the comparison is only typed bool.
    if (!leftValue || !rightValue) {
        node->SetReturnType(TYPE_BOOL);
        return;
    }
    if (!CCommonMethod::CheckDataTypeCompatibility(left->GetReturnType(), right->GetReturnType())) {
        LogError(ErrorCode::RelationalOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    // Both values are compared in the wider of the two types. For example, "1 != 2" makes equal
    // false and stores true as the node's value.
    bool equal = ValuesEqual(Larger(left->GetReturnType(), right->GetReturnType()), leftValue, rightValue);
    node->SetReturnData(new CBasicData(TextOf(node) == OperatorDefine::Equal ? equal : !equal));
    node->SetReturnType(TYPE_BOOL);
}

void CSenseCheck::CSenseCheckPrivate::relationalOperator2(CSyntaxTreeNode* node)
{
    CSyntaxTreeNode* left = node->GetChilds()[0];
    CSyntaxTreeNode* right = node->GetChilds()[1];
    CBasicData* leftValue = left->GetBasicData();
    CBasicData* rightValue = right->GetBasicData();
    // When a value is known only at run time, only the types are checked. A null on the right is
    // given the left side's type first.
    if (!leftValue || !rightValue) {
        DataType rightType = right->GetReturnType();
        if (IsNullLiteral(right)) {
            rightType = left->GetReturnType();
            right->SetReturnType(rightType);
        }
        if (CCommonMethod::CheckRelationOperatorDataType2(left->GetReturnType(), rightType))
            node->SetReturnType(TYPE_BOOL);
        else
            LogError(ErrorCode::RelationalOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    // The fold reads the types of the stored values, not the nodes' return types.
    DataType leftType = leftValue->GetDataType();
    DataType rightType = rightValue->GetDataType();
    if (!CCommonMethod::CheckRelationOperatorDataType2(leftType, rightType)) {
        LogError(ErrorCode::RelationalOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    const std::string& op = TextOf(node);
    // If the wider type is an integer, the values compare as 64-bit integers; otherwise they
    // compare as doubles.
    bool outcome = CDataTypeTable::IsInteger(Larger(leftType, rightType))
        ? Ordered(op, CCommonMethod::coverBasicDataIntData(leftValue), CCommonMethod::coverBasicDataIntData(rightValue))
        : Ordered(op, CCommonMethod::coverBasicDataDoubleData(leftValue),
                  CCommonMethod::coverBasicDataDoubleData(rightValue));
    node->SetReturnData(new CBasicData(outcome));
    node->SetReturnType(TYPE_BOOL);
}

void CSenseCheck::CSenseCheckPrivate::logicOperator(CSyntaxTreeNode* node)
{
    CSyntaxTreeNode* left = node->GetChilds()[0];
    CSyntaxTreeNode* right = node->GetChilds()[1];
    // Both operand types must already be bool; a non-bool operand is refused before any folding.
    if (left->GetReturnType() != TYPE_BOOL || right->GetReturnType() != TYPE_BOOL) {
        LogError(ErrorCode::LogicOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    CBasicData* leftValue = left->GetBasicData();
    CBasicData* rightValue = right->GetBasicData();
    // Two constants fold at once. For example, "true && false" stores false.
    if (leftValue && rightValue) {
        bool outcome = TextOf(node) == OperatorDefine::And ? leftValue->GetBool() && rightValue->GetBool()
                                                           : leftValue->GetBool() || rightValue->GetBool();
        node->SetReturnData(new CBasicData(outcome));
        node->SetReturnType(TYPE_BOOL);
        return;
    }
    // With only one side constant, that stored value must be bool as well, even when its node is
    // typed bool.
    if ((leftValue && leftValue->GetDataType() != TYPE_BOOL) ||
        (rightValue && rightValue->GetDataType() != TYPE_BOOL)) {
        LogError(ErrorCode::LogicOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    node->SetReturnType(TYPE_BOOL);
}

// Both operands must be numbers of types that fit each other; null is no number.
void CSenseCheck::CSenseCheckPrivate::arithmeticOperator(CSyntaxTreeNode* node)
{
    CSyntaxTreeNode* left = node->GetChilds()[0];
    CSyntaxTreeNode* right = node->GetChilds()[1];
    // The same type test as the comparisons decides whether the operands fit. A null on the right
    // is refused outright.
    if (!CCommonMethod::CheckRelationOperatorDataType(left->GetReturnType(), right->GetReturnType()) ||
        IsNullLiteral(right)) {
        LogError(ErrorCode::ArithmeticOperandsInvalid, node->GetToken(), OperandKeywords(node));
        return;
    }
    const DataType working = Larger(left->GetReturnType(), right->GetReturnType());
    // A run-time operand is only typed. Two constant values fold. Anything else, such as an inner
    // operator that got no value, is just given the working type.
    if (IsVariableOrCall(left) || IsVariableOrCall(right))
        TypeArithmetic(node, working);
    else if (left->GetBasicData() && right->GetBasicData())
        FoldArithmetic(node, working);
    else
        node->SetReturnType(working);
}

// An operand known only at run time: the result is typed, and a constant divisor of 0
// is refused.
void CSenseCheck::CSenseCheckPrivate::TypeArithmetic(CSyntaxTreeNode* node, DataType working)
{
    CToken* token = node->GetToken();
    CBasicData* divisor = node->GetChilds()[1]->GetBasicData();
    // The working type must be numeric, because nothing here is folded that could fail later.
    if (!CDataTypeTable::IsNumeric(working)) {
        LogError(ErrorCode::ArithmeticOperandsInvalid, token, OperatorKeywords(node));
        return;
    }
    // A constant divisor is read as a double, so both 0 and 0.0 count as zero. Only division is
    // checked.
    if (token->GetTokenValue() == OperatorDefine::DIV && divisor &&
        CCommonMethod::coverBasicDataDoubleData(divisor) == 0) {
        LogError(ErrorCode::DivisionByZero, token, OperatorKeywords(node));
        return;
    }
    node->SetReturnType(working);
}

// Two constants: the operator takes their result as its value, in the narrowest type
// that holds it.
void CSenseCheck::CSenseCheckPrivate::FoldArithmetic(CSyntaxTreeNode* node, DataType working)
{
    CBasicData* result = nullptr;
    if (CDataTypeTable::IsInteger(working))
        result = FoldIntegers(node);
    else if (CDataTypeTable::IsReal(working))
        result = FoldReals(node);
    else
        LogError(ErrorCode::ArithmeticOperandsInvalid, node->GetToken(), OperatorKeywords(node));
    // A null result means the fold logged its own error, either a division by 0 or an unusable
    // type.
    if (!result)
        return;
    // With an error on record, the new value is freed and the node keeps no data.
    if (data->HasErr()) {
        delete result;
        return;
    }
    node->SetReturnData(result);
    node->SetReturnType(result->GetDataType());
}

// A new value, or null after logging a division by 0, which names the statement
// number and the operator.
CBasicData* CSenseCheck::CSenseCheckPrivate::FoldIntegers(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    const std::string& op = token->GetTokenValue();
    // The divisor is read and tested before the dividend. For the other operators it is simply the
    // right operand.
    const long long divisor = CCommonMethod::coverBasicDataIntData(node->GetChilds()[1]->GetBasicData());
    if (op == OperatorDefine::DIV && divisor == 0) {
        data->Logout(LEVEL_ERROR, MODULE_SENSECHECK, ErrorCode::DivisionByZero, token->GetRowNo(), token->GetPos(),
                     {{op, CCommonMethod::errorString(ErrorCode::DivisionByZero)}});
        return nullptr;
    }
    const long long dividend = CCommonMethod::coverBasicDataIntData(node->GetChilds()[0]->GetBasicData());
    // Division truncates toward zero: 7/2 gives 3 and -7/2 gives -3. Overflow wraps, as
    // FoldInteger describes.
    return CCommonMethod::ConvertToIntValue(FoldInteger(op, dividend, divisor));
}

// A new value, or null after logging a division by 0.
CBasicData* CSenseCheck::CSenseCheckPrivate::FoldReals(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    const std::string& op = token->GetTokenValue();
    // Comparing with 0 catches both 0.0 and -0.0.
    const double divisor = CCommonMethod::coverBasicDataDoubleData(node->GetChilds()[1]->GetBasicData());
    if (op == OperatorDefine::DIV && divisor == 0) {
        LogError(ErrorCode::DivisionByZero, token, OperatorKeywords(node));
        return nullptr;
    }
    const double dividend = CCommonMethod::coverBasicDataDoubleData(node->GetChilds()[0]->GetBasicData());
    return CCommonMethod::ConvertToFloatValue(FoldFloating(op, dividend, divisor));
}

// The two operand keys carry each operand's current text, as TextOf gives it, for the message.
Keywords CSenseCheck::CSenseCheckPrivate::OperandKeywords(CSyntaxTreeNode* node)
{
    return {{"operator", TextOf(node)},
            {"dataTypeLeft", TextOf(node->GetChilds()[0])},
            {"dataTypeRight", TextOf(node->GetChilds()[1])}};
}

// Only the operator's text is named in the message.
Keywords CSenseCheck::CSenseCheckPrivate::OperatorKeywords(CSyntaxTreeNode* node)
{
    return {{"operator", TextOf(node)}};
}

} // namespace LanugageV4
