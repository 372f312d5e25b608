// CCommonMethod, its overload part: overload scoring and the typing of call arguments.
#include "language/CommonMethod.h"

#include "language/BasicData.h"
#include "language/DataTypeTable.h"
#include "language/Function.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"

namespace LanugageV4 {

namespace {

// A value of an integer type holding the number cut to the type's width.
CBasicData intValue(DataType type, long long value)
{
    CBasicData number;
    number.SetInteger(type, value);
    return number;
}

} // namespace

// Counts the arguments that need a numeric conversion; max unsigned means no fit. Parameters
// beyond the arguments are not checked, and an argument of unknown type fits any parameter for
// free. Example: arguments (int8, double) against (int32, double) cost 1.
unsigned int CCommonMethod::GetFunctionDifference(std::vector<DataType> arguments, std::vector<DataType> parameters)
{
    const unsigned int noFit = static_cast<unsigned int>(-1);
    if (arguments.size() > parameters.size())
        return noFit;
    unsigned int cost = 0;
    for (size_t j = 0; j < arguments.size(); ++j) {
        const DataType argument = arguments[j];
        const DataType parameter = parameters[j];
        if (argument == TYPE_UNKNOW)
            continue;
        // Bool and string parameters take only their own type.
        if (parameter == TYPE_BOOL || parameter == TYPE_STRING) {
            if (argument != parameter)
                return noFit;
            continue;
        }
        // Other non-numeric parameters, such as void or array, fit no argument.
        if (!CDataTypeTable::IsNumeric(parameter))
            return noFit;
        if (argument == parameter)
            continue;
        if (!CheckDataTypeFunc(parameter, argument))
            return noFit;
        ++cost;
    }
    return cost;
}

// For each non-null function in order, converts the call's arguments to its parameter types and
// sets the call's return type to its return type, so the last non-null function's return type is
// what remains.
void CCommonMethod::InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions)
{
    if (!call)
        return;
    for (CFunction* function : functions) {
        if (!function)
            continue;
        const std::vector<DataType>& parameters = function->GetParamsList();
        CNodeList& arguments = call->GetChilds();
        for (size_t j = 0; j < parameters.size(); ++j) {
            // A call with fewer arguments than parameters fits no further.
            CSyntaxTreeNode* argument = j < arguments.size() ? arguments[j] : nullptr;
            if (!argument)
                break;
            const bool isNull =
                argument->GetToken() && CStringUtil::IsNullLiteral(argument->GetToken()->GetTokenValue());
            // A string parameter stops the walk at a non-string argument unless it is a null
            // literal.
            if (parameters[j] == TYPE_STRING && !isNull && argument->GetReturnType() != TYPE_STRING)
                break;
            CBasicDataSameType(parameters[j], argument);
        }
        call->SetReturnType(function->GetReturnDT());
    }
}

// The node's return type becomes type even when the answer is false. Without a value,
// compatibility is judged on the node's return type, a null literal counting as a match; with one,
// the value is converted in place, e.g. int8 5 to double becomes 5.0.
bool CCommonMethod::CBasicDataSameType(DataType type, CSyntaxTreeNode* node)
{
    if (!node)
        return false;
    CBasicData* value = node->GetBasicData();
    bool answer = false;
    if (!value) {
        const bool isNull = node->GetToken() && CStringUtil::IsNullLiteral(node->GetToken()->GetTokenValue());
        answer = CheckDataTypeCompatibility(type, isNull ? type : node->GetReturnType());
    } else if (CheckDataTypeCompatibility(type, value->GetDataType())) {
        // The node keeps its value object; only its content becomes the converted value.
        answer = true;
        // A bool target needs a bool or unknown source, so an unknown-typed value becomes false.
        if (type == TYPE_BOOL)
            *value = CBasicData(value->GetDataType() == TYPE_BOOL && value->GetBool());
        else if (CDataTypeTable::IsInteger(type))
            *value = intValue(type, value->GetInteger());
        else if (type == TYPE_FLOAT)
            *value = CBasicData(static_cast<float>(coverBasicDataDoubleData(value)));
        else if (type == TYPE_DOUBLE)
            *value = CBasicData(coverBasicDataDoubleData(value));
        else
            answer = value->GetDataType() == TYPE_STRING;
    }
    node->SetReturnType(type);
    return answer;
}

} // namespace LanugageV4
