// CSenseCheckPrivate, its call part: binding of function calls to one overload.
#include "language/CommonMethod.h"
#include "language/ErrorCode.h"
#include "language/LanguageObject.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/sensecheck/SenseCheckPrivate.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

bool HasParameterDescription(CFunction* function)
{
    CFuncDesObject* des = function->GetFuncDes();
    return des && !des->GetSrcName().empty();
}

// Overloads that take as many parameters as the call has arguments; a call
// without arguments also fits a single void parameter.
void Candidates(const std::vector<CFunction*>& overloads, size_t argumentCount, std::vector<CFunction*>& candidates)
{
    candidates.clear();
    for (CFunction* function : overloads) {
        std::vector<DataType> params = function->GetParamsList();
        bool voidOnly = params.size() == 1 && params[0] == TYPE_VOID;
        if (params.size() == argumentCount || (argumentCount == 0 && voidOnly))
            candidates.push_back(function);
    }
}

// The first candidate with the smallest conversion score; a call that fits none
// binds the first one and its argument checks report the mismatch.
CFunction* BestOverload(const CNodeList& arguments, const std::vector<CFunction*>& candidates)
{
    // A lone candidate is bound whatever its score: no need to work the score out.
    if (candidates.size() == 1)
        return candidates.front();
    std::vector<DataType> argumentTypes;
    for (CSyntaxTreeNode* argument : arguments)
        argumentTypes.push_back(argument->GetReturnType());
    CFunction* best = nullptr;
    unsigned int bestScore = 0;
    for (CFunction* function : candidates) {
        unsigned int score = CCommonMethod::GetFunctionDifference(argumentTypes, function->GetParamsList());
        if (!best || score < bestScore) {
            best = function;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

void CSenseCheck::CSenseCheckPrivate::funcAnalyzer(CSyntaxTreeNode* call)
{
    CToken* token = call->GetToken();
    std::map<std::string, std::vector<CFunction*>>& functions = data->GetFunctions();
    auto overloads = functions.find(token->GetSrcValue());
    if (overloads == functions.end()) {
        LogTokenValue(ErrorCode::NoCompatibleFunction, token);
        return;
    }
    CNodeList& arguments = call->GetChilds();
    Candidates(overloads->second, arguments.size(), candidates);

    // Overloading and parameter value descriptions exclude each other.
    if (candidates.size() > 1) {
        for (CFunction* function : candidates) {
            if (HasParameterDescription(function)) {
                LogError(ErrorCode::ParamDesWithOverloads, token, {{"函数名", token->GetSrcValue()}});
                return;
            }
        }
    }
    bool hasConstant = false;
    bool hasName = false;
    for (CSyntaxTreeNode* argument : arguments) {
        hasConstant = hasConstant || argument->GetToken()->GetTokenType() == TOKEN_CONST;
        hasName = hasName || argument->GetToken()->GetTokenType() == TOKEN_NAME;
    }
    if (hasConstant && hasName) {
        LogError(ErrorCode::AliasMixedWithLiteral, token, {{"tokenValue", token->GetSrcValue()}});
        return;
    }
    for (size_t index = 0; index < arguments.size(); ++index) {
        CSyntaxTreeNode* argument = arguments[index];
        if (argument->GetToken()->GetTokenType() == TOKEN_NAME && !ResolveAliasArgument(argument, index, candidates)) {
            LogTokenValue(ErrorCode::UndeclaredIdentifier, argument->GetToken());
            return;
        }
    }
    funcBasicData(call, candidates);
}

// A name given as an argument stands for an alias of the matching parameter's
// description; like an alias in a comparison it becomes a constant holding the
// alias's value, typed as any literal before the overload is chosen.
bool CSenseCheck::CSenseCheckPrivate::ResolveAliasArgument(CSyntaxTreeNode* argument, size_t index,
                                                           const std::vector<CFunction*>& candidates)
{
    CToken* token = argument->GetToken();
    for (CFunction* function : candidates) {
        CFuncDesObject* des = function->GetFuncDes();
        if (!des || index >= des->GetParamList().size())
            continue;
        CValueDesObject* param = des->GetParamList()[index];
        if (!param || param->GetType() != DesAliasList)
            continue;
        if (const CValue* item = param->FindAlias(token->GetTokenValue())) {
            token->SetTokenType(TOKEN_CONST);
            token->SetTokenValue(item->GetValue());
            constAnalyzer(argument, FindBasicObject(token->GetSrcValue()));
            return true;
        }
    }
    return false;
}

bool CSenseCheck::CSenseCheckPrivate::funcBasicData(CSyntaxTreeNode* call, std::vector<CFunction*>& candidates)
{
    CToken* token = call->GetToken();
    if (candidates.empty()) {
        LogTokenValue(ErrorCode::NoCompatibleFunction, token);
        return false;
    }
    CFunction* chosen = candidates.front();
    if (call->GetChilds().empty()) {
        if (candidates.size() > 1) {
            LogTokenValue(ErrorCode::FunctionNameRedefined, token);
            return false;
        }
    } else {
        chosen = BestOverload(call->GetChilds(), candidates);
        CoerceArguments(call, chosen);
    }
    call->SetReturnType(chosen->GetReturnDT());
    token->SetTokenID(std::to_string(chosen->GetId()));
    return true;
}

void CSenseCheck::CSenseCheckPrivate::CoerceArguments(CSyntaxTreeNode* call, CFunction* chosen)
{
    CToken* token = call->GetToken();
    CNodeList& arguments = call->GetChilds();
    std::vector<DataType> params = chosen->GetParamsList();
    for (size_t k = 0; k < params.size() && k < arguments.size(); ++k) {
        CSyntaxTreeNode* argument = arguments[k];
        if (params[k] == TYPE_STRING && !CStringUtil::IsNullLiteral(argument->GetToken()->GetTokenValue()) &&
            argument->GetReturnType() != TYPE_STRING) {
            LogTokenValue(ErrorCode::NoCompatibleFunction, token);
            return;
        }
        if (!CCommonMethod::CBasicDataSameType(params[k], argument))
            LogTokenValue(ErrorCode::NoCompatibleFunction, token);
    }
}

} // namespace LanugageV4
