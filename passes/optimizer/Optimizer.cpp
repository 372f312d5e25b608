/*
 * Folds constant operator nodes into leaves and checks constants against value descriptions, in
 * two walks over a list of statement trees. The first walk goes over each tree in post-order. It
 * stamps every token with the statement number, counting null trees too, and turns each foldable
 * operator node that carries a computed value into a constant leaf. The second walk starts only
 * after every tree is folded. It reports leftover name tokens and checks constants assigned to
 * variables or passed to functions, and it stops at the first error logged. The statement counter
 * lives as long as the object, while the function index is rebuilt on each run.
 */
#include "passes/optimizer/Optimizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// A folded real is written with six fraction digits wherever that text reads back
// as the same number in the value's type; a value it would lose, such as 0.0000001,
// gets the shortest fixed text that reads back exactly. Neither depends on the locale.
template <typename Real>
std::string RealText(Real value, bool (*read)(const std::string&, Real*))
{
    // The longest fixed text: the 309 digits of the largest double, or the 324
    // fraction digits of the smallest one.
    char buffer[352];
    char* const end = buffer + sizeof buffer;
    // Example: 0.1f widened to double prints "0.100000", which strToFloat reads back as 0.1f, so
    // that text is kept.
    const std::to_chars_result sixDigits =
        std::to_chars(buffer, end, static_cast<double>(value), std::chars_format::fixed, 6);
    std::string text(buffer, sixDigits.ptr);
    Real back = 0;
    // A non-finite value keeps the first text at once; NaN never equals its read-back, so it would
    // otherwise always take the second conversion.
    if (!std::isfinite(value) || (read(text, &back) && back == value))
        return text;
    // This call uses the value's own type, so a float gets the shortest text that reads back as
    // that float.
    const std::to_chars_result shortest = std::to_chars(buffer, end, value, std::chars_format::fixed);
    // If even the large buffer is too small, the six-digit text is returned.
    return shortest.ec == std::errc() ? std::string(buffer, shortest.ptr) : text;
}

// The constant text of a folded value; false for a type that has none.
bool ValueText(CBasicData* value, std::string& text)
{
    // The kind decides the text form; a type outside the four kinds leaves text unchanged and
    // reports failure.
    switch (CDataTypeTable::KindOf(value->GetDataType())) {
    case KIND_BOOL:
        text = value->GetBool() ? "true" : "false";
        return true;
    case KIND_INTEGER:
        text = std::to_string(value->GetInteger());
        return true;
    case KIND_REAL:
        // The reader matches the type, so the read-back check in RealText uses float precision for
        // a float value.
        text = value->GetDataType() == TYPE_FLOAT ? RealText(value->GetFloat32(), &CStringUtil::strToFloat)
                                                  : RealText(value->GetDouble64(), &CStringUtil::strToDouble);
        return true;
    case KIND_STRING:
        text = value->GetString();
        return true;
    default:
        return false;
    }
}

// Only these operator classes are folded; assignment and other operators are never turned into
// leaves.
bool IsFoldableOperator(const std::string& text)
{
    return COperator::IsRelationalOperator(text) || COperator::IsArithmeticOperator(text) ||
        COperator::IsLogicOperator(text);
}

// Example: value 10, bounds 0 and 10, inRight false: 10 < 10 fails, so the value is outside.
template <typename T>
bool Inside(T value, T lower, T upper, bool inLeft, bool inRight)
{
    bool aboveLower = inLeft ? value >= lower : value > lower;
    bool belowUpper = inRight ? value <= upper : value < upper;
    return aboveLower && belowUpper;
}

} // namespace

class COptimizer::COptimizerPrivate {
public:
    explicit COptimizerPrivate(CLanguageData* data) : languageData(data), statementNo(1) {}
    virtual ~COptimizerPrivate() = default;

    bool Optimizer(std::vector<CSyntaxTreeNode*>& trees);
    void OptimizerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes);
    void OptimizerRangeAnalyzer(std::vector<CSyntaxTreeNode*>& nodes);
    void funcAnalyzer(CSyntaxTreeNode* call);
    bool DesOverRange(CValueDesObject* des, DataType type, const std::string& text);

private:
    void FoldToLeaf(CSyntaxTreeNode* node);
    void AssignAnalyzer(CSyntaxTreeNode* constant);
    CFunction* FindFunction(long id);
    void LogOutOfRange(CToken* at, const std::string& key, const std::string& value);

    CLanguageData* languageData;
    // Starts at 1 and advances once per tree, null or not; it is not reset between runs.
    int statementNo;
    // The post-order walk of the current tree, kept so that its room is reused.
    std::vector<CSyntaxTreeNode*> walk;
    // The functions by id (stable order, so the first of equal ids stays first),
    // made at the first call that needs one and valid for one run of the pass.
    std::vector<std::pair<long, CFunction*>> functionsById;
    // Cleared at the start of every run, so a run sees the functions as they are then.
    bool functionsIndexed = false;
};

COptimizer::COptimizer(CLanguageData* data) : d(new COptimizerPrivate(data)) {}

COptimizer::~COptimizer()
{
    delete d;
}

bool COptimizer::Optimizer(std::vector<CSyntaxTreeNode*>& trees)
{
    return d->Optimizer(trees);
}

bool COptimizer::COptimizerPrivate::Optimizer(std::vector<CSyntaxTreeNode*>& trees)
{
    if (trees.empty()) {
        languageData->Logout(LEVEL_ERROR, MODULE_OPTIMIZER, "Analyze node is null \n");
        return false;
    }
    functionsById.clear();
    functionsIndexed = false;
    CSyntaxTreeVistor visitor;
    // A rejected statement has no tree but keeps its number.
    for (CSyntaxTreeNode* tree : trees) {
        if (tree) {
            walk.clear();
            // In post-order, children come before their parent, so every operand is stamped before
            // a fold releases it.
            visitor.PostOrder(tree, walk);
            OptimizerAnalyzer(walk);
        }
        ++statementNo;
    }
    // Folding released nodes, so each tree is walked afresh.
    for (CSyntaxTreeNode* tree : trees) {
        if (!tree)
            continue;
        walk.clear();
        visitor.PostOrder(tree, walk);
        OptimizerRangeAnalyzer(walk);
        // The first tree that leaves an error ends the pass with false, and later trees go
        // unchecked.
        if (languageData->GetErr())
            return false;
    }
    languageData->Logout(LEVEL_DEBUG, MODULE_OPTIMIZER, "代码优化分析：");
    CTreeListing(languageData->GetLogHandle(), LEVEL_DEBUG, MODULE_OPTIMIZER, false).Log(trees);
    return true;
}

// Post-order: the operands of a folded operator were numbered before it and are
// released with it, never visited again.
void COptimizer::COptimizerPrivate::OptimizerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes)
{
    for (CSyntaxTreeNode* node : nodes) {
        CToken* token = node->GetToken();
        token->SetRowNo(statementNo);
        // A node is folded only when an earlier stage stored a value on it.
        if (node->GetBasicData() && IsFoldableOperator(token->GetTokenValue()))
            FoldToLeaf(node);
    }
}

void COptimizer::COptimizerPrivate::FoldToLeaf(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    // The type becomes constant even when no text can be made; then the token keeps its operator
    // text and an error is logged.
    token->SetTokenType(TOKEN_CONST);
    std::string text;
    if (ValueText(node->GetBasicData(), text))
        token->SetTokenValue(text);
    else
        languageData->Logout(LEVEL_ERROR, MODULE_OPTIMIZER, "Optimizer:" + token->GetTokenValue() + " error!");
    CNodeList& childs = node->GetChilds();
    // The operands are copied out first because Remove changes the child list being walked.
    std::vector<CSyntaxTreeNode*> operands(childs.begin(), childs.begin() + std::min<size_t>(childs.size(), 2));
    for (CSyntaxTreeNode* operand : operands) {
        // Each operand is detached before it is released, so the folded node holds no pointer to a
        // freed child.
        node->Remove(operand);
        CSyntaxTreeNode::ReleaseSyntaxNode(operand);
    }
}

void COptimizer::COptimizerPrivate::OptimizerRangeAnalyzer(std::vector<CSyntaxTreeNode*>& nodes)
{
    for (CSyntaxTreeNode* node : nodes) {
        CSyntaxTreeNode* parent = node->GetParent();
        // The root has no parent, so it is never checked itself.
        if (!parent)
            continue;
        CToken* token = node->GetToken();
        // A node still typed as a name is reported as an unknown token and ends the walk for this
        // tree.
        if (token->GetTokenType() == TOKEN_NAME) {
            languageData->Logout(LEVEL_ERROR, MODULE_OPTIMIZER, ErrorCode::UnknownTokenType, token->GetSrcRowNo(),
                                 token->GetPos(), {{"token", token->GetSrcValue()}});
            return;
        }
        // A call is checked once for each of its children met in the walk, and each check covers
        // all its arguments.
        if (parent->GetToken()->GetTokenType() == TOKEN_FUNCTION)
            funcAnalyzer(parent);
        else if (token->GetTokenType() == TOKEN_CONST &&
                 COperator::IsAssignOperator(parent->GetToken()->GetTokenValue()))
            AssignAnalyzer(node);
        if (languageData->GetErr())
            return;
    }
}

// Only constants are checked: a value computed at run time is not known here.
void COptimizer::COptimizerPrivate::AssignAnalyzer(CSyntaxTreeNode* constant)
{
    // The assignment's first child is taken as the variable; names not found in the basic objects
    // are not checked.
    CSyntaxTreeNode* target = constant->GetParent()->GetChilds().front();
    std::map<std::string, CBasicObject*>& objects = languageData->GetBasicObjects();
    auto found = objects.find(target->GetToken()->GetTokenValue());
    if (found == objects.end())
        return;
    CValueDesObject* des = found->second->GetLf()->GetValueDes();
    if (!des || des->GetSrcName().empty())
        return;
    CToken* token = constant->GetToken();
    const std::string& text = token->GetTokenValue();
    // An interval is compared numerically in the variable's return type; any other description
    // must list the text, unless it is a null literal.
    bool inside = des->GetType() == DesInterval ? DesOverRange(des, target->GetReturnType(), text)
                                                : CStringUtil::IsNullLiteral(text) || des->HasValue(text);
    if (!inside)
        LogOutOfRange(token, target->GetToken()->GetSrcValue(), token->GetSrcValue());
}

void COptimizer::COptimizerPrivate::funcAnalyzer(CSyntaxTreeNode* call)
{
    CToken* token = call->GetToken();
    // A call the check could not bind, or a function without a description, has nothing to check.
    CFunction* function = FindFunction(std::strtol(token->GetTokenID().c_str(), nullptr, 10));
    if (!function || !function->GetFuncDes() || function->GetFuncDes()->GetSrcName().empty())
        return;
    std::vector<CValueDesObject*>& descriptions = function->GetFuncDes()->GetParamList();
    CNodeList& arguments = call->GetChilds();
    size_t count = function->GetParamsList().size();
    // The check covers at most the smallest of the declared parameter count, the argument count
    // and the description count.
    for (size_t k = 0; k < count && k < arguments.size() && k < descriptions.size(); ++k) {
        CSyntaxTreeNode* argument = arguments[k];
        CValueDesObject* des = descriptions[k];
        if (argument->GetToken()->GetTokenType() != TOKEN_CONST || !des || des->GetSrcName().empty())
            continue;
        const std::string& text = argument->GetToken()->GetTokenValue();
        bool inside =
            des->GetType() == DesInterval ? DesOverRange(des, argument->GetReturnType(), text) : des->HasValue(text);
        // The first argument outside its description is logged against the call token, with the
        // function's source text as key, and the rest are skipped.
        if (!inside) {
            LogOutOfRange(token, token->GetSrcValue(), argument->GetToken()->GetSrcValue());
            return;
        }
    }
}

bool COptimizer::COptimizerPrivate::DesOverRange(CValueDesObject* des, DataType type, const std::string& text)
{
    std::vector<CValue>& ends = des->GetData();
    // Fewer than two ends counts as outside, so such a description rejects every constant.
    if (ends.size() < 2)
        return false;
    // Integer types compare as integers and real types as doubles; any other type counts as
    // outside.
    if (CDataTypeTable::IsInteger(type))
        return Inside(CCommonMethod::coverIntData(type, text), CCommonMethod::coverIntData(type, ends[0].GetValue()),
                      CCommonMethod::coverIntData(type, ends[1].GetValue()), des->GetInLeft(), des->GetInRight());
    if (CDataTypeTable::IsReal(type))
        return Inside(CCommonMethod::coverDoubleData(type, text),
                      CCommonMethod::coverDoubleData(type, ends[0].GetValue()),
                      CCommonMethod::coverDoubleData(type, ends[1].GetValue()), des->GetInLeft(), des->GetInRight());
    return false;
}

CFunction* COptimizer::COptimizerPrivate::FindFunction(long id)
{
    if (!functionsIndexed) {
        // Every overload of every function name goes into one flat list.
        for (auto& overloads : languageData->GetFunctions()) {
            for (CFunction* function : overloads.second)
                functionsById.emplace_back(function->GetId(), function);
        }
        // A stable sort keeps equal ids in their map order, so lower_bound returns the first of
        // them.
        std::stable_sort(functionsById.begin(), functionsById.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        functionsIndexed = true;
    }
    auto found = std::lower_bound(functionsById.begin(), functionsById.end(), id,
                                  [](const auto& entry, long key) { return entry.first < key; });
    // Example: ids {3, 5}, search 4: lower_bound stops at 5, which does not match, so null is
    // returned.
    return found != functionsById.end() && found->first == id ? found->second : nullptr;
}

void COptimizer::COptimizerPrivate::LogOutOfRange(CToken* at, const std::string& key, const std::string& value)
{
    languageData->Logout(LEVEL_ERROR, MODULE_OPTIMIZER, ErrorCode::ValueOutsideDes, at->GetSrcRowNo(), at->GetPos(),
                         {{key, value}});
}

} // namespace LanugageV4
