// CSenseCheck, and CSenseCheckPrivate's frame part: the walk over the trees, names and constants.
#include "passes/sensecheck/SenseCheck.h"

#include <memory>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/LanguageObject.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/SyntaxTreeVistor.h"
#include "language/Token.h"
#include "language/TreeListing.h"
#include "passes/sensecheck/SenseCheckPrivate.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// A "0x" number takes the decimal text and the smallest integer type of its value;
// the value itself is made afterwards like that of any other literal.
// The converted type. A number wider than 64 bits (EOVERRANGE), or one that converts
// to no value at all (unknow), keeps its own text so that its error names the literal.
DataType ConvertHexNumber(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    DataType type = TYPE_UNKNOW;
    std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(token->GetTokenValue(), &type));
    node->SetReturnType(type);
    if (value && type != TYPE_EOVERRANGE && type != TYPE_UNKNOW)
        token->SetTokenValue(value->ToString());
    return type;
}

} // namespace

CSenseCheck::CSenseCheck(CLanguageData* data) : d(new CSenseCheckPrivate(data)) {}

CSenseCheck::~CSenseCheck()
{
    delete d;
}

bool CSenseCheck::Analyze(std::vector<CSyntaxTreeNode*>& trees)
{
    return d->Analyze(trees);
}

CSenseCheck::CSenseCheckPrivate::CSenseCheckPrivate(CLanguageData* data) : data(data) {}

CSenseCheck::CSenseCheckPrivate::~CSenseCheckPrivate() = default;

bool CSenseCheck::CSenseCheckPrivate::Analyze(std::vector<CSyntaxTreeNode*>& trees)
{
    if (trees.empty()) {
        data->Logout(LEVEL_ERROR, MODULE_SENSECHECK, "Analyze node is null \n");
        return false;
    }
    objectsByName.clear();
    objectsIndexed = false;
    CSyntaxTreeVistor visitor;
    for (CSyntaxTreeNode* tree : trees) {
        if (!tree) // a statement the parser rejected has no tree to read
            continue;
        walk.clear();
        visitor.PostOrder(tree, walk);
        InnerAnalyzer(walk);
        if (data->HasErr())
            return false;
    }
    data->Logout(LEVEL_DEBUG, MODULE_SENSECHECK, "代码优化分析：");
    CTreeListing(data->GetLogHandle(), LEVEL_DEBUG, MODULE_SENSECHECK, false).Log(trees);
    return true;
}

// Post-order: every operand is final before its operator or call is looked at,
// and a name resolved here is handled as a variable or constant at once.
void CSenseCheck::CSenseCheckPrivate::InnerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes)
{
    for (CSyntaxTreeNode* node : nodes) {
        CToken* token = node->GetToken();
        TokenTypeE type = token->GetTokenType();
        // Names and constants are looked up by their source text, which no pass
        // changes, so one look-up serves the name and what it turns into.
        CBasicObject* named =
            type == TOKEN_NAME || type == TOKEN_CONST ? FindBasicObject(token->GetSrcValue()) : nullptr;
        if (type == TOKEN_NAME) {
            identiferAnalyzer(node, named);
            if (data->HasErr())
                return;
            type = token->GetTokenType();
        }
        switch (type) {
        case TOKEN_VARIABLE:
            // A variable is looked up by its current text; a resolved name still holds its source text.
            variableAnalyzer(node,
                             named && token->GetTokenValue() == token->GetSrcValue()
                                 ? named
                                 : FindBasicObject(token->GetTokenValue()));
            break;
        case TOKEN_CONST:
            constAnalyzer(node, named);
            break;
        case TOKEN_OPERATOR:
            operatorAnalyzer(node);
            break;
        case TOKEN_FUNCTION:
            funcAnalyzer(node);
            break;
        default:
            break;
        }
        if (data->HasErr())
            return;
    }
}

void CSenseCheck::CSenseCheckPrivate::identiferAnalyzer(CSyntaxTreeNode* node, CBasicObject* object)
{
    CToken* token = node->GetToken();
    if (CStringUtil::IsOXNumber(token->GetTokenValue())) {
        ConvertHexNumber(node);
        token->SetTokenType(TOKEN_CONST);
        return;
    }
    if (object) {
        CLanguageField* field = object->GetLf();
        if (field->IsConst()) {
            token->SetTokenType(TOKEN_CONST);
            token->SetTokenValue(object->GetDataValue()->GetString());
        } else {
            token->SetTokenType(TOKEN_VARIABLE);
        }
        node->SetReturnType(field->GetDataType());
        return;
    }
    if (CStringUtil::IsNullLiteral(token->GetSrcValue())) {
        node->SetReturnType(TYPE_UNKNOW);
        token->SetTokenType(TOKEN_CONST);
        return;
    }
    CSyntaxTreeNode* parent = node->GetParent();
    if (!parent) {
        LogTokenValue(ErrorCode::UndeclaredIdentifier, token);
        return;
    }
    // Arguments are left to the call; other places keep the name for their own check.
    CToken* parentToken = parent->GetToken();
    const std::string& op = parentToken->GetTokenValue();
    if (parentToken->GetTokenType() != TOKEN_FUNCTION &&
        (COperator::IsRelationalOperator(op) || COperator::IsAssignOperator(op)))
        ResolveAliasOfLeftOperand(node);
}

// An alias is understood only on the right of a comparison or an assignment,
// in the value description of the left operand.
void CSenseCheck::CSenseCheckPrivate::ResolveAliasOfLeftOperand(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    CSyntaxTreeNode* left = node->GetParent()->GetChilds().front();
    CBasicObject* object = FindBasicObject(left->GetToken()->GetTokenValue());
    if (!object) {
        LogTokenValue(ErrorCode::UndeclaredIdentifier, token);
        return;
    }
    CValueDesObject* des = object->GetLf()->GetValueDes();
    if (des && des->GetType() == DesAliasList) {
        if (const CValue* item = des->FindAlias(token->GetTokenValue())) {
            token->SetTokenType(TOKEN_CONST);
            token->SetTokenValue(item->GetValue());
            node->SetReturnType(left->GetReturnType());
            return;
        }
    }
    if (!des || des->GetType() == DesNone)
        LogTokenValue(ErrorCode::UndeclaredIdentifier, token);
}

void CSenseCheck::CSenseCheckPrivate::variableAnalyzer(CSyntaxTreeNode* node, CBasicObject* object)
{
    CToken* token = node->GetToken();
    if (!object) {
        LogError(ErrorCode::UndeclaredIdentifier, token, {{"tokenvalue", token->GetTokenValue()}});
        return;
    }
    token->SetTokenID(std::to_string(object->GetId()));
}

void CSenseCheck::CSenseCheckPrivate::constAnalyzer(CSyntaxTreeNode* node, CBasicObject* named)
{
    CToken* token = node->GetToken();
    if (CStringUtil::IsOXNumber(token->GetTokenValue())) {
        DataType type = ConvertHexNumber(node);
        if (type == TYPE_EOVERRANGE || type == TYPE_UNKNOW) {
            LogTokenValue(type == TYPE_EOVERRANGE ? ErrorCode::DataOutOfRange : ErrorCode::SyntaxError, token);
            return;
        }
    }
    if (!node->GetParent()) {
        LogTokenValue(ErrorCode::SyntaxError, token);
        return;
    }
    const std::string& text = token->GetTokenValue();
    // A named constant keeps the type of its stored value; a literal takes its smallest type.
    DataType type =
        named && named->GetDataValue() ? named->GetDataValue()->GetDataType() : CCommonMethod::dataRangeToType(text);

    if (type == TYPE_EOVERRANGE) {
        LogTokenValue(ErrorCode::DataOutOfRange, token);
        return;
    }
    CBasicData* value = nullptr;
    switch (CDataTypeTable::KindOf(type)) {
    case KIND_BOOL:
        value = new CBasicData(CStringUtil::toBoolean(text));
        break;
    case KIND_INTEGER:
        value = CCommonMethod::ConvertToIntValue(CCommonMethod::coverIntData(type, text));
        break;
    case KIND_REAL:
        value = CCommonMethod::ConvertToFloatValue(CCommonMethod::coverDoubleData(type, text));
        break;
    case KIND_STRING:
        value = new CBasicData(text);
        break;
    default:
        if (!CStringUtil::IsNullLiteral(text)) {
            LogTokenValue(ErrorCode::SyntaxError, token);
            return;
        }
        break;
    }
    node->SetReturnType(type);
    node->SetReturnData(value);
}

void CSenseCheck::CSenseCheckPrivate::LogError(int code, CToken* token, const Keywords& keywords)
{
    data->Logout(LEVEL_ERROR, MODULE_SENSECHECK, code, token->GetSrcRowNo(), token->GetPos(), keywords);
}

void CSenseCheck::CSenseCheckPrivate::LogTokenValue(int code, CToken* token)
{
    LogError(code, token, {{"tokenValue", token->GetTokenValue()}});
}

CBasicObject* CSenseCheck::CSenseCheckPrivate::FindBasicObject(const std::string& name)
{
    if (!objectsIndexed) {
        std::map<std::string, CBasicObject*>& objects = data->GetBasicObjects();
        objectsByName.reserve(objects.size());
        for (const auto& entry : objects)
            objectsByName.emplace(entry.first, entry.second);
        objectsIndexed = true;
    }
    auto found = objectsByName.find(name);
    return found == objectsByName.end() ? nullptr : found->second;
}

} // namespace LanugageV4
