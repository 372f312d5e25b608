// The compiler's private part: the token-list request and the token trees of its answer.
#include "qxcompiler/QXCompilerPrivate.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/api/QxTokenTrees.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QxBasicCompile.h"
#include "qxcompiler/emit/TransferTxt.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxNotation.h"
#include "qxcompiler/passes/QxPreCompiler.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"

namespace QuixaLanugage {

namespace {

using TERMWEAVE::CheckedJson;

// The record of a part above the ceiling names it where the project's record names
// its own limit.
constexpr char kPartCeilingKey[] = "最长语句部分字节数";

// Which conditions the statement was given (the data object's condition flag).
enum ConditionFlag : int { BothConditions = 0, OnlyPartCondition = 1, OnlyEventCondition = 2, NoCondition = 3 };

// A phrase as the token rules converted it. Null when the script made no JSON of
// it: the phrase then adds nothing where it would stand.
ZK_cJSON* PhraseJson(const CToken* token)
{
    return JsonView::Parse(token->GetBasicValue().c_str());
}

bool IsText(const CSyntaxTreeNode* node, const char* text)
{
    return node->GetToken()->GetTokenValue() == text;
}

// The first character of a subtree in the four parts, brackets included.
int SubtreePos(const std::vector<CSyntaxTreeNode*>& nodes)
{
    int pos = INT_MAX;
    for (CSyntaxTreeNode* node : nodes) {
        pos = std::min(pos, node->GetToken()->GetPos());
        for (const CSyntaxTreeNode* bracket : node->GetBrackets())
            pos = std::min(pos, bracket->GetToken()->GetPos());
    }
    return pos;
}

// The characters of a part as the statement was composed of it: without blanks.
int ComposedLength(std::string part)
{
    return static_cast<int>(CStringUtil::CountCharacters(CStringUtil::trimBlanks(part)));
}

// A part's characters as given: the rule language counts them so, blanks included.
int Characters(const std::string& part)
{
    return static_cast<int>(CStringUtil::CountCharacters(part));
}

// The parts as the rule language's compiler reads them: a full-width blank is a
// blank, one character as it is, so that positions count alike.
QxStatementTexts WithBlanks(const QxStatementTexts& parts)
{
    QxStatementTexts read;
    for (int part = 0; part < kStatementPartCount; ++part)
        read[part] = CStringUtil::Replace(parts[part], CStringUtil::FullWidthBlank, " ");
    return read;
}

// The statement is composed of the parts with a "?" between the two conditions and
// a "@" before the result. Those two are told from any a part holds, so that a
// part's text is read, and refused, within its own part.
QxLexer::Joints PartJoints(const std::string& eventCondition, const std::string& partCondition)
{
    const bool both = !eventCondition.empty() && !partCondition.empty();
    QxLexer::Joints joints;
    joints.split = both ? ComposedLength(eventCondition) : -1;
    joints.join = eventCondition.empty() && partCondition.empty()
        ? ComposedLength(OperatorDefine::Placeholder)
        : ComposedLength(eventCondition) + (both ? 1 : 0) + ComposedLength(partCondition);
    return joints;
}

// Expressions whose items are made and whose "Children" are still to be filled.
using UnfilledExpressions = std::vector<std::pair<CSyntaxTreeNode*, ZK_cJSON*>>;

// A lone phrase is its conversion; anything more is an expression whose pieces
// are listed for later.
ZK_cJSON* SubtreeItem(CSyntaxTreeNode* node, UnfilledExpressions& unfilled)
{
    std::vector<CSyntaxTreeNode*> nodes;
    std::string text;
    CSyntaxTreeVistor().InOrderTokenStr(node, nodes, text);
    if (nodes.size() == 1 && node->GetBrackets().empty())
        return PhraseJson(node->GetToken());
    OwnedJson object(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    CheckedJson::AddString(object.get(), "srcValue", text);
    CheckedJson::AddString(object.get(), "TokenType", "Expression");
    CheckedJson::AddNumber(object.get(), "Pos", SubtreePos(nodes));
    unfilled.emplace_back(node, CheckedJson::Add(object.get(), "Children", cJSON_CreateArray()));
    return object.release();
}

// A piece of an expression; a phrase the script made no JSON of adds nothing.
void AppendPiece(ZK_cJSON* children, ZK_cJSON* piece)
{
    if (piece)
        CheckedJson::Append(children, piece);
}

} // namespace

std::string QXCompiler::QXCompilerPrivate::GetTokenList(const std::map<QX_INTFILE_TYPE, std::string>& files,
                                                        const std::string& eventCondition,
                                                        const std::string& partCondition, const std::string& trueResult,
                                                        const std::string& falseResult)
{
    if (!StackLeft())
        return "";
    WarnOfIgnoredMembers();
    if (!WithinTextCeiling(files) || !languageData->LoadData(false, files) ||
        !WithinPartCeiling(eventCondition, partCondition, trueResult, falseResult))
        return "";
    languageData->CreateLogic(eventCondition, partCondition, trueResult, falseResult);
    Progress("开始预编译!");
    QxPreCompiler(languageData).PreCompile(languageData->GetLogics());
    if (languageData->HasErr() || languageData->GetLogics().empty())
        return "";
    const auto& [logicNo, logic] = *languageData->GetLogics().begin();
    OwnedTokenLists tokens;
    OwnedTokenLists blanks;
    QxLexer lexer(languageData);
    if (!Lex(lexer, logicNo, logic->GetSrcRow(), logic, PartJoints(eventCondition, partCondition), tokens.Get(),
             blanks.Get()))
        return "";
    const QxStatementTexts parts{eventCondition, partCondition, trueResult, falseResult};
    switch (QxNotation(languageData).ReadingOf(tokens.Get().front())) {
    case QxNotation::READ_AS_PHRASES:
        return GlossaryTokenList(tokens.Get(), blanks.Get(), falseResult);
    case QxNotation::READ_CONDITION_AS_WRITTEN:
        // Actions otherwise are the rule language's alone: beside them the statement
        // is read as one of the rule language.
        if (falseResult.empty())
            return WrittenConditionsTokenList(tokens.Get(), blanks.Get(), parts);
        break;
    case QxNotation::READ_AS_RULE_LANGUAGE:
        break;
    }
    return RuleLanguageTokenList(tokens.Get().front(), parts);
}

bool QXCompiler::QXCompilerPrivate::WithinPartCeiling(const std::string& eventCondition,
                                                      const std::string& partCondition, const std::string& trueResult,
                                                      const std::string& falseResult)
{
    const int projectLimit = languageData->GetSystemDefine()->configInfo->basicConfig->maxLogicSegBytes;
    if (projectLimit > 0 && static_cast<size_t>(projectLimit) <= kMaxStatementPartBytes)
        return true;
    const std::string* parts[kStatementPartCount] = {&eventCondition, &partCondition, &trueResult, &falseResult};
    for (int part = 0; part < kStatementPartCount; ++part)
        if (!languageData->WithinPartLimit(*parts[part], kStatementPartTitles[part], kPartCeilingKey,
                                           kMaxStatementPartBytes))
            return false;
    return true;
}

std::string QXCompiler::QXCompilerPrivate::GlossaryTokenList(TokenLists& tokens, TokenLists& blanks,
                                                             const std::string& falseResult)
{
    // The glossary has no words for "otherwise": the part would be lost.
    if (!falseResult.empty()) {
        languageData->Logout(Error, QXEGlobal, QXError::GlossaryFalseResult, -1, -1,
                             {{"名称", kStatementPartTitles[QX_FALSE_RESULT]}}, -1);
        return "";
    }
    QxTokenTrees answer;
    return GlossaryTrees(tokens, blanks, answer) ? answer.Print() : "";
}

std::string QXCompiler::QXCompilerPrivate::RuleLanguageTokenList(const std::vector<CToken*>& tokens,
                                                                 const QxStatementTexts& parts)
{
    // A cell of phrases begins where its first part does, as the parts are given.
    const RecordPlace place{-1, -1, 0, Characters(parts[QX_EVENT_CONDITION]) + Characters(parts[QX_PART_CONDITION])};
    TransferTxt writer(languageData);
    QxBasicCompile bridge(languageData);
    bridge.SetFailureTeller([this, &tokens, &place](int, int, int code) { return TellMixing(tokens, code, place); });
    QxTokenTrees answer;
    return bridge.SemanticTokenTrees(writer.tansferGetTokenList(), WithBlanks(parts), answer) ? answer.Print() : "";
}

// The conditions count as given, blanks included, as the rule language counts them:
// every token behind a condition moves on by the blanks the condition lost.
std::string QXCompiler::QXCompilerPrivate::WrittenConditionsTokenList(TokenLists& tokens, TokenLists& blanks,
                                                                      const QxStatementTexts& parts)
{
    std::vector<std::string> conditions;
    for (const std::string& part : {parts[QX_EVENT_CONDITION], parts[QX_PART_CONDITION]})
        if (!part.empty())
            conditions.push_back(part);
    std::vector<CToken*>& list = tokens.front();
    TakeConditionAsWritten(list, conditions);
    int lost = 0;
    auto condition = conditions.begin();
    for (CToken* token : list) {
        token->SetPos(token->GetPos() + lost);
        if (!token->GetBasicValue().empty() && condition != conditions.end()) {
            lost += Characters(*condition) - ComposedLength(*condition);
            ++condition;
        }
    }
    QxTokenTrees answer;
    if (!GlossaryTrees(tokens, blanks, answer))
        return "";
    TransferTxt writer(languageData);
    QxBasicCompile bridge(languageData);
    QxTokenTrees written;
    QxStatementTexts conditionParts = WithBlanks(parts);
    conditionParts[QX_TRUE_RESULT].clear();
    if (!bridge.SemanticTokenTrees(writer.tansferGetTokenList(), conditionParts, written))
        return "";
    answer.Set(QX_EVENT_CONDITION, written.Take(QX_EVENT_CONDITION));
    answer.Set(QX_PART_CONDITION, written.Take(QX_PART_CONDITION));
    return answer.Print();
}

bool QXCompiler::QXCompilerPrivate::GlossaryTrees(TokenLists& tokens, TokenLists& blanks, QxTokenTrees& answer)
{
    OwnedTrees trees;
    if (!AnalyzeGlossary("", true, tokens, blanks, trees.Get()))
        return false;
    return !trees.Get().empty() && GlossaryAnswer(trees.Get().back(), answer);
}

// The root is the statement's "@": the condition side before it, the result after.
bool QXCompiler::QXCompilerPrivate::GlossaryAnswer(CSyntaxTreeNode* tree, QxTokenTrees& answer)
{
    const std::vector<CSyntaxTreeNode*>& sides = tree->GetChilds();
    if (sides.size() < 2)
        return false;
    CSyntaxTreeNode* condition = sides[0];
    CSyntaxTreeNode* result = sides[1];
    const int flag = languageData->GetConditionFlag();
    if (IsText(condition, OperatorDefine::ConditionSplit)) {
        const std::vector<CSyntaxTreeNode*>& conditions = condition->GetChilds();
        if (conditions.size() == 2) {
            answer.Set(QX_EVENT_CONDITION, getCJSON_Order(conditions[0]));
            answer.Set(QX_PART_CONDITION, getCJSON_Order(conditions[1]));
        } else if (conditions.empty() && flag == OnlyEventCondition) {
            answer.Set(QX_EVENT_CONDITION, getCJSON_Order(condition));
        } else if (conditions.empty() && flag == OnlyPartCondition) {
            answer.Set(QX_PART_CONDITION, getCJSON_Order(condition));
        }
    } else if (flag != BothConditions) {
        // The one condition given stands alone before "@"; the placeholder of
        // none given is no condition at all.
        const bool event = flag == OnlyEventCondition;
        const bool part = flag == OnlyPartCondition;
        answer.Set(QX_EVENT_CONDITION, event ? getCJSON_Order(condition) : CheckedJson::Made(cJSON_CreateObject()));
        answer.Set(QX_PART_CONDITION, part ? getCJSON_Order(condition) : CheckedJson::Made(cJSON_CreateObject()));
    }
    answer.Set(QX_TRUE_RESULT,
               IsText(result, OperatorDefine::Tailed) ? CheckedJson::Made(cJSON_CreateObject()) : getCJSONResult(result));
    answer.Set(QX_FALSE_RESULT, CheckedJson::Made(cJSON_CreateObject()));
    return true;
}

// The item of each subtree is made before its pieces: the expressions whose pieces are
// still to come wait in a list, so that a tree as deep as its statement nests never
// deepens the thread's stack.
ZK_cJSON* QXCompiler::QXCompilerPrivate::getCJSON_Order(CSyntaxTreeNode* node)
{
    UnfilledExpressions unfilled;
    OwnedJson item(SubtreeItem(node, unfilled), JsonView::Release);
    while (!unfilled.empty()) {
        const auto [expression, children] = unfilled.back();
        unfilled.pop_back();
        // The pieces in text order: opening brackets, the first operand, the node's
        // own phrase or operator word, the further operands, closing brackets.
        const std::vector<CSyntaxTreeNode*>& brackets = expression->GetBrackets();
        const size_t opening = brackets.size() / 2;
        for (size_t i = 0; i < opening; ++i)
            AppendPiece(children, PhraseJson(brackets[i]->GetToken()));
        const std::vector<CSyntaxTreeNode*>& operands = expression->GetChilds();
        if (!operands.empty())
            AppendPiece(children, SubtreeItem(operands[0], unfilled));
        AppendPiece(children, PhraseJson(expression->GetToken()));
        for (size_t i = 1; i < operands.size(); ++i)
            AppendPiece(children, SubtreeItem(operands[i], unfilled));
        for (size_t i = opening; i < brackets.size(); ++i)
            AppendPiece(children, PhraseJson(brackets[i]->GetToken()));
    }
    return item.release();
}

ZK_cJSON* QXCompiler::QXCompilerPrivate::getCJSONResult(CSyntaxTreeNode* node)
{
    return IsText(node, OperatorDefine::Placeholder) ? CheckedJson::Made(cJSON_CreateObject()) : getCJSON_Order(node);
}

} // namespace QuixaLanugage
