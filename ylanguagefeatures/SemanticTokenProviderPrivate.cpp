#include "ylanguagefeatures/SemanticTokenProviderPrivate.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "language/ErrorCode.h"
#include "language/InputTxt.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "language/Version.h"
#include "passes/lexer/Lexer.h"
#include "passes/parser/Parser.h"
#include "passes/precompile/PreCompiler.h"
#include "passes/sensecheck/SenseCheck.h"
#include "seedtables/TableText.h"
#include "ylanguagefeatures/SemanticTokenProviderBuilder.h"

namespace LanugageV4 {

namespace {

std::string_view WithoutByteOrderMark(std::string_view text)
{
    return text.substr(CStringUtil::SkipByteOrderMark(text));
}

// The trees of one call, released however the call ends.
struct TreeList {
    std::vector<CSyntaxTreeNode*> trees;
    ~TreeList() { CSyntaxTreeNode::ReleaseSyntaxNode(trees); }
};

CSyntaxTreeNode* ChildAt(CSyntaxTreeNode* node, size_t index)
{
    if (!node || index >= node->GetChilds().size())
        return nullptr;
    return node->GetChilds()[index];
}

bool IsMark(CSyntaxTreeNode* node, std::string_view mark)
{
    return node && node->GetToken()->GetSrcValue() == mark;
}

bool IsCall(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType() == TOKEN_FUNCTION;
}

TOKENTYPE KindOf(const CToken* token)
{
    switch (token->GetTokenType()) {
    case TOKEN_VARIABLE:
        return TOKENTYPE_VARIABLE;
    case TOKEN_CONST:
        return TOKENTYPE_CONSTANT;
    case TOKEN_OPERATOR:
        return TOKENTYPE_OPERATOR;
    case TOKEN_FUNCTION:
        return TOKENTYPE_FUNCTION;
    default:
        return TOKENTYPE_OTHER;
    }
}

// A token made of one lexer token: a name, an operator, a bracket or a comma.
CSemanticToken* FromToken(const CToken* source, CHILDTYPE role)
{
    CSemanticToken* token = new CSemanticToken();
    token->SetSrcValue(source->GetSrcValue());
    token->SetTokenValue(source->GetTokenValue());
    token->SetSrcRow(-1);
    token->SetSrcPos(source->GetPos());
    token->SetTokenType(KindOf(source));
    token->SetChildType(role);
    return token;
}

// The node's bracket tokens of one side, "(" or ")", in the order they are attached.
void AddBrackets(CSemanticToken* token, CSyntaxTreeNode* node, std::string_view side)
{
    for (CSyntaxTreeNode* bracket : node->GetBrackets())
        if (bracket->GetToken()->GetSrcValue() == side)
            token->SetChildren(FromToken(bracket->GetToken(), CHILDTYPE_SEPARATOR));
}

// A sign that the parser joined to its number stands at the sign's position; the
// blank and digits after it belong to the same constant.
bool DrawsNextPosition(const CToken* token)
{
    const std::string& text = token->GetSrcValue();
    return text == " " || text == OperatorDefine::Add || text == OperatorDefine::SUB;
}

} // namespace

CSemanticTokenProvider::CSemanticTokenProviderPrivate::CSemanticTokenProviderPrivate(
    CSemanticTokenProviderBuilder* builder, const std::string& partialInputTxt)
    : userData(builder ? builder->GetUserData() : nullptr),
      logCtx(builder ? builder->GetLogCtx() : std::string()),
      callback(builder ? builder->GetLogCallback() : nullptr),
      partialInputTxt(partialInputTxt),
      logger(new CLanguageLogger(logCtx, LEVEL_ERROR, callback, userData))
{
    if (builder)
        config = builder->GetConfig();
}

// The data object goes before the logger it reports through.
CSemanticTokenProvider::CSemanticTokenProviderPrivate::~CSemanticTokenProviderPrivate()
{
    delete languageData;
    delete logger;
    CToken::ReleaseTokens(tokenRows);
    CToken::ReleaseTokens(blankRows);
    for (CSemanticTokens* result : results)
        delete result;
}

CSemanticTokens* CSemanticTokenProvider::CSemanticTokenProviderPrivate::GetSemanticTokens(const std::string& statement)
{
    // A thread that has not even the reserve left fails before anything starts.
    stack = CStackGuard();
    if (stack.IsLow()) {
        logger->Logout(LEVEL_ERROR, MODULE_GLOBAL, ErrorCode::StackTooSmall, -1, -1, {});
        return nullptr;
    }
    loadedText = TextToLoad(statement);
    if (!Load(loadedText))
        return nullptr;
    Announce(std::string("compiler core version: ") + Version::CORE_VERION);
    TreeList list;
    if (!RunFrontHalf(list.trees))
        return nullptr;
    return TokensOfFirstStatement(list.trees);
}

// The data reports through the provider's logger, which also holds what failed before
// any data was made (a thread short of stack, memory that ran out).
CCompileLogInfo* CSemanticTokenProvider::CSemanticTokenProviderPrivate::GetErr()
{
    return logger->GetErr();
}

void CSemanticTokenProvider::CSemanticTokenProviderPrivate::LogOutOfMemory()
{
    logger->Logout(LEVEL_ERROR, MODULE_GLOBAL, ErrorCode::OtherError, -1, -1, {{kReasonKey, kOutOfMemoryReason}});
}

// The statement becomes a statement table of its own behind the caller's tables.
// Tables that do not end their last line would swallow the table's opening line.
std::string CSemanticTokenProvider::CSemanticTokenProviderPrivate::TextToLoad(const std::string& statement) const
{
    CInputTxt input("default");
    input.setTable(kStatementTable.title);
    input.setTable(kStatementTable.columns[0]);
    input.setTable(std::string(WithoutByteOrderMark(statement)));
    const std::string_view tables = WithoutByteOrderMark(partialInputTxt);
    std::string text(tables);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + input.getFile();
}

bool CSemanticTokenProvider::CSemanticTokenProviderPrivate::Load(const std::string& text)
{
    delete languageData;
    languageData = nullptr;
    logger->ClearErr();
    languageData = new CLangFeaturesData(logger);
    // A rejected value is logged as an Error, which fails the load.
    languageData->setLanguageConfig(config);
    return RefuseZeroByte(text) && languageData->LoadData(text);
}

// Reading on past a zero byte, or stopping at it, would both check another text than the one given.
bool CSemanticTokenProvider::CSemanticTokenProviderPrivate::RefuseZeroByte(const std::string& text)
{
    const size_t zero = text.find('\0');
    if (zero == std::string::npos)
        return true;
    const int row = 1 + static_cast<int>(std::count(text.begin(), text.begin() + zero, '\n'));
    languageData->Logout(LEVEL_ERROR, MODULE_LANGUAGEDATA, ErrorCode::TextFileInvalid, row, -1, {{"字符", "\\0"}});
    return false;
}

bool CSemanticTokenProvider::CSemanticTokenProviderPrivate::RunFrontHalf(std::vector<CSyntaxTreeNode*>& trees)
{
    const StatementMap& statements = languageData->GetLogics();
    Announce("开始预编译!");
    CPreCompiler(languageData).PreCompile(statements);
    if (languageData->HasErr())
        return false;

    CToken::ReleaseTokens(tokenRows);
    CToken::ReleaseTokens(blankRows);
    positionMap.clear();
    Announce("开始词法分析!");
    if (!CLexer(languageData).Analyze(statements, tokenRows, blankRows))
        return false;
    MapFirstRow();

    Announce("开始语法分析!");
    if (!CParser(languageData).Analyze(tokenRows, trees) || languageData->HasErr())
        return false;

    Announce("开始语义分析!");
    CSenseCheck(languageData).Analyze(trees);
    return !languageData->HasErr();
}

void CSemanticTokenProvider::CSemanticTokenProviderPrivate::MapFirstRow()
{
    if (!tokenRows.empty())
        for (CToken* token : tokenRows.front())
            positionMap.emplace(token->GetPos(), token);
    if (!blankRows.empty())
        for (CToken* blank : blankRows.front())
            positionMap.emplace(blank->GetPos(), blank);
}

void CSemanticTokenProvider::CSemanticTokenProviderPrivate::Announce(const std::string& text)
{
    languageData->Logout(LEVEL_INFO, MODULE_GLOBAL, text);
}

CSemanticTokens*
CSemanticTokenProvider::CSemanticTokenProviderPrivate::TokensOfFirstStatement(std::vector<CSyntaxTreeNode*>& trees)
{
    if (tokenRows.empty() || trees.empty() || !trees.front())
        return nullptr;
    std::unique_ptr<CSemanticTokens> tokens(tokenRows.front().empty() ? nullptr : SplitStatement(trees.front()));
    if (!tokens || languageData->HasErr()) {
        Announce("语言特性转换失败!");
        return nullptr;
    }
    // The results own it once they hold it: memory that runs out as the success is
    // told leaves it owned once.
    results.push_back(tokens.get());
    CSemanticTokens* kept = tokens.release();
    Announce("语言特性转换成功!");
    return kept;
}

// The root "@" holds the condition side, a "?" over both conditions or the event
// condition alone, and the result side, a ":" over both actions or the true action alone.
CSemanticTokens* CSemanticTokenProvider::CSemanticTokenProviderPrivate::SplitStatement(CSyntaxTreeNode* root)
{
    CSyntaxTreeNode* condition = ChildAt(root, 0);
    CSyntaxTreeNode* result = ChildAt(root, 1);
    const bool withPart = IsMark(condition, OperatorDefine::ConditionSplit);
    const bool withFalse = IsMark(result, OperatorDefine::TrueFalseSplit);
    std::unique_ptr<CSemanticTokens> tokens(new CSemanticTokens());
    tokens->GetEventCondition() = Convert(withPart ? ChildAt(condition, 0) : condition);
    tokens->GetActionCondition() = withPart ? Convert(ChildAt(condition, 1)) : nullptr;
    tokens->GetTrueAction() = Convert(withFalse ? ChildAt(result, 0) : result);
    tokens->GetFalseAction() = withFalse ? Convert(ChildAt(result, 1)) : nullptr;
    return tokens.release();
}

CSemanticToken* CSemanticTokenProvider::CSemanticTokenProviderPrivate::Convert(CSyntaxTreeNode* node)
{
    if (!node)
        return nullptr;
    // The record goes out once, where the first branch gave up; the call then fails.
    if (stack.IsLow()) {
        const CToken* where = node->GetToken();
        if (!languageData->HasErr())
            languageData->Logout(LEVEL_ERROR, MODULE_SENSECHECK, ErrorCode::StackTooSmall, where->GetSrcRowNo(),
                                 where->GetPos(), {{"tokenValue", where->GetTokenValue()}});
        return nullptr;
    }
    std::unique_ptr<CSemanticToken> token(new CSemanticToken());
    int start = 0;
    int end = 0;
    Span(node, &start, &end);
    FillTexts(token.get(), start, end);
    if (node->GetChilds().empty() && node->GetBrackets().empty()) {
        token->SetTokenType(KindOf(node->GetToken()));
        token->SetChildType(node->GetParent() ? CHILDTYPE_OPERAND : CHILDTYPE_SEPARATOR);
        return token.release();
    }
    token->SetTokenType(TOKENTYPE_EXPRESSION);
    token->SetChildType(CHILDTYPE_EXPRESSION);
    if (IsCall(node))
        AddCallChildren(token.get(), node);
    else
        AddOperationChildren(token.get(), node);
    return token.release();
}

// From the smallest to the largest position of the subtree, brackets included.
// The visitor reaches a call's brackets but not its name, so a subtree that opens
// with a call starts at the name.
void CSemanticTokenProvider::CSemanticTokenProviderPrivate::Span(CSyntaxTreeNode* node, int* start, int* end)
{
    *start = node->GetToken()->GetPos();
    *end = 0;
    visitor.InOrder(node, start, end);
    CSyntaxTreeNode* first = node;
    while (!IsCall(first) && !first->GetChilds().empty())
        first = first->GetChilds().front();
    *start = std::min(*start, first->GetToken()->GetPos());
    for (auto entry = positionMap.lower_bound(*end);
         entry != positionMap.end() && entry->first == *end && DrawsNextPosition(entry->second); ++entry)
        ++*end;
}

// Every token and blank of the span, as written and as the passes left it.
void CSemanticTokenProvider::CSemanticTokenProviderPrivate::FillTexts(CSemanticToken* token, int start, int end)
{
    std::string srcValue;
    std::string tokenValue;
    for (auto entry = positionMap.lower_bound(start); entry != positionMap.end() && entry->first <= end; ++entry) {
        srcValue += entry->second->GetSrcValue();
        tokenValue += entry->second->GetTokenValue();
    }
    token->SetSrcValue(srcValue);
    token->SetTokenValue(tokenValue);
    token->SetSrcRow(-1);
    token->SetSrcPos(start);
}

// name ( argument , argument ... )
void CSemanticTokenProvider::CSemanticTokenProviderPrivate::AddCallChildren(CSemanticToken* token,
                                                                            CSyntaxTreeNode* call)
{
    token->SetChildren(FromToken(call->GetToken(), CHILDTYPE_FUNCTION_NAME));
    AddBrackets(token, call, OperatorDefine::LeftParenthesis);
    const CNodeList& arguments = call->GetChilds();
    for (size_t i = 0; i < arguments.size(); ++i) {
        token->SetChildren(Convert(arguments[i]));
        if (i + 1 < arguments.size())
            token->SetChildren(CommaAfter(arguments[i]));
    }
    AddBrackets(token, call, OperatorDefine::RightParenthesis);
}

// ( left operator right ), or ( operand ) for a bracketed operand alone.
void CSemanticTokenProvider::CSemanticTokenProviderPrivate::AddOperationChildren(CSemanticToken* token,
                                                                                 CSyntaxTreeNode* node)
{
    AddBrackets(token, node, OperatorDefine::LeftParenthesis);
    const CNodeList& operands = node->GetChilds();
    if (!operands.empty())
        token->SetChildren(Convert(operands.front()));
    token->SetChildren(FromToken(node->GetToken(), CHILDTYPE_OPERATOR));
    for (size_t i = 1; i < operands.size(); ++i)
        token->SetChildren(Convert(operands[i]));
    AddBrackets(token, node, OperatorDefine::RightParenthesis);
}

// The tree drops the commas between arguments; the row still has them. The one
// after an argument is the first comma behind the argument's rightmost leaf.
CSemanticToken* CSemanticTokenProvider::CSemanticTokenProviderPrivate::CommaAfter(CSyntaxTreeNode* argument)
{
    CSyntaxTreeNode* leaf = argument;
    while (!leaf->GetChilds().empty())
        leaf = leaf->GetChilds().back();
    const int pos = leaf->GetToken()->GetPos();
    const std::vector<CToken*>& row = tokenRows.front();
    auto from = std::lower_bound(row.begin(), row.end(), pos,
                                 [](const CToken* token, int wanted) { return token->GetPos() < wanted; });
    if (from == row.end() || (*from)->GetPos() != pos)
        from = row.begin();
    auto comma = std::find_if(from, row.end(), [](const CToken* token) {
        return token->GetSrcValue() == OperatorDefine::FuntioncParamSplit;
    });
    return comma == row.end() ? nullptr : FromToken(*comma, CHILDTYPE_SEPARATOR);
}

} // namespace LanugageV4
