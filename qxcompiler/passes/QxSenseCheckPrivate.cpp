#include "qxcompiler/passes/QxSenseCheckPrivate.h"

#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>

#include "qxcompiler/data/GlossaryInfoField.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QxRuleText.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/GlossaryCover.h"
#include "termweave/GlossaryText.h"
#include "termweave/RecordText.h"

namespace QuixaLanugage {

namespace {

const char kConjunction[] = "且";
const char kContextFunction[] = "contextDataFunc";
const char kNullTreesMessage[] = "Analyze node is null \n";
const char kTreesTitle[] = "代码语义分析：";
const char kNotTwoSides[] = "语句不能被@切割成2个元素";
const char kNotPlainText[] = "转换结果含有控制字符或不是UTF-8文本";
const char kConditionKey[] = "条件";

// A token of the result side of a composed statement stands behind the "@" and,
// without any condition, behind the placeholder too.
constexpr int kAtShift = sizeof(OperatorDefine::At) - 1;
constexpr int kPlaceholderShift = sizeof(OperatorDefine::Placeholder) - 1 + kAtShift;
constexpr int kSplitShift = sizeof(OperatorDefine::ConditionSplit) - 1;
constexpr int kBothConditionsFlag = 0;
constexpr int kNoConditionFlag = 3;

// A conversion request item: "Type" 0 replaces the phrase's text, any other "Type"
// asks for a further statement "condition@result".
const char kTypeKey[] = "Type";
const char kSourceKey[] = "SrcValue";

// What is wrong with a request item, or null when it is sound.
const char* BadRequestItem(const ZK_cJSON* item)
{
    if (!JsonView::Item(item, kTypeKey))
        return "转换请求项缺少\"Type\"";
    const ZK_cJSON* source = JsonView::Item(item, kSourceKey);
    if (!source)
        return "转换请求项缺少\"SrcValue\"";
    if (!JsonView::Text(source))
        return "转换请求项的\"SrcValue\"不是字符串";
    return nullptr;
}

bool IsStructural(const std::string& text)
{
    return text == OperatorDefine::At || text == OperatorDefine::ConditionSplit;
}

// The keywords of a record about a phrase: the phrase and what is wrong with it. A
// phrase may be as long as its statement; the record shows only its beginning.
std::map<std::string, std::string> AboutPhrase(const CToken* token, const std::string& fault)
{
    return {{std::string(TERMWEAVE::GlossaryText::shownPart(token->GetTokenValue())), fault}};
}

// What the engine says of a conversion it failed, as a keyword's value. The engine
// ends some messages with a line break for its own output; the record's line ends
// the record.
std::string EngineReason(const TERMWEAVE::GlossaryErrInfo* error)
{
    return error ? std::string(TERMWEAVE::RecordText::withoutLineEnd(error->getReason())) : std::string();
}

} // namespace

QxSenseCheck::QxSenseCheckPrivate::QxSenseCheckPrivate(QXLanguageData* data) : data(data) {}

QxSenseCheck::QxSenseCheckPrivate::~QxSenseCheckPrivate() = default;

void QxSenseCheck::QxSenseCheckPrivate::Analyze(std::vector<CSyntaxTreeNode*>& trees,
                                                std::vector<std::vector<CToken*>>& tokens,
                                                std::vector<std::vector<CToken*>>& blanks)
{
    if (RefuseEmpty(trees))
        return;
    tokenLists = tokens;
    blankLists = blanks;
    if (!MarkSides(trees))
        return;
    PostOrders orders = PostOrderOf(trees);
    if (!ConvertTrees(orders, &QxSenseCheckPrivate::InnerAnalyzer))
        return;
    trees = GetAddAnalyzerVec(trees, orders);
    if (data->HasErr() || !ConversionsAreSound(orders))
        return;
    WarnOfMixedJoins(trees);
    LogTrees(trees, true);
}

void QxSenseCheck::QxSenseCheckPrivate::AnalyzeTokenList(std::vector<CSyntaxTreeNode*>& trees,
                                                         std::vector<std::vector<CToken*>>& tokens,
                                                         std::vector<std::vector<CToken*>>& blanks)
{
    if (RefuseEmpty(trees) || data->HasErr())
        return;
    tokenLists = tokens;
    blankLists = blanks;
    placesPhrases = true;
    if (!ShiftPositions(trees))
        return;
    PostOrders orders = PostOrderOf(trees);
    if (!ConvertTrees(orders, &QxSenseCheckPrivate::InnerAnalyzerTokenList))
        return;
    LogTrees(trees, false);
}

bool QxSenseCheck::QxSenseCheckPrivate::Converts(const std::vector<CToken*>& phrases, CutType side)
{
    TERMWEAVE::GlossaryCover* glossary = data->getGlossary();
    for (CToken* phrase : phrases) {
        data->SetGlossaryStage(QXESenseCheck, phrase->GetLogicNo());
        ContextData(glossary, side, phrase);
        std::string out;
        const bool failed = glossary->GlossaryAnalyze(phrase->GetTokenValue(), out);
        data->LogScriptOutput();
        if (failed)
            return false;
    }
    return true;
}

bool QxSenseCheck::QxSenseCheckPrivate::RefuseEmpty(const std::vector<CSyntaxTreeNode*>& trees)
{
    if (!trees.empty())
        return false;
    data->Logout(Error, QXESenseCheck, kNullTreesMessage, -1);
    return true;
}

// The first "且" of the call becomes the split of event and participating
// condition; every node but the "@" learns its side of the statement.
bool QxSenseCheck::QxSenseCheckPrivate::MarkSides(std::vector<CSyntaxTreeNode*>& trees)
{
    CSyntaxTreeVistor vistor;
    bool splitMade = false;
    for (CSyntaxTreeNode* tree : trees) {
        std::vector<CSyntaxTreeNode*> nodes;
        vistor.InOrder(tree, nodes);
        bool atSeen = false;
        for (CSyntaxTreeNode* node : nodes) {
            CToken* token = node->GetToken();
            if (token->GetTokenValue() == kConjunction && !splitMade) {
                token->SetTokenValue(OperatorDefine::ConditionSplit);
                token->SetTokenType(TOKEN_TYPE_MARK);
                splitMade = true;
            }
            if (token->GetTokenValue() == OperatorDefine::At) {
                atSeen = true;
                continue;
            }
            node->SetCutType(atSeen ? CUT_RESULT : CUT_CONDITION);
        }
        if (data->HasErr())
            return false;
    }
    return true;
}

// Positions of the composed statement become positions within its parts written
// one after another: the "?" and the "@" that join the parts (with the placeholder
// when no condition was given) are taken off what stands behind them. The "?" joins
// two conditions given; where one was given, a "?" is a character the part holds.
bool QxSenseCheck::QxSenseCheckPrivate::ShiftPositions(std::vector<CSyntaxTreeNode*>& trees)
{
    CSyntaxTreeVistor vistor;
    const int flag = data->GetConditionFlag();
    const int atShift = flag == kNoConditionFlag ? kPlaceholderShift : kAtShift;
    const int splitShift = flag == kBothConditionsFlag ? kSplitShift : 0;
    for (CSyntaxTreeNode* tree : trees) {
        std::vector<CSyntaxTreeNode*> nodes;
        vistor.InOrder(tree, nodes);
        bool splitSeen = false;
        bool atSeen = false;
        for (CSyntaxTreeNode* node : nodes) {
            CToken* token = node->GetToken();
            const std::string& text = token->GetTokenValue();
            if (IsStructural(text)) {
                token->SetTokenType(TOKEN_TYPE_MARK);
                (text == OperatorDefine::At ? atSeen : splitSeen) = true;
                continue;
            }
            const int shift = (splitSeen ? splitShift : 0) + (atSeen ? atShift : 0);
            for (CSyntaxTreeNode* bracket : node->GetBrackets())
                bracket->GetToken()->SetPos(bracket->GetToken()->GetPos() - shift);
            token->SetPos(token->GetPos() - shift);
        }
        if (data->HasErr())
            return false;
    }
    return true;
}

QxSenseCheck::QxSenseCheckPrivate::PostOrders
QxSenseCheck::QxSenseCheckPrivate::PostOrderOf(const std::vector<CSyntaxTreeNode*>& trees)
{
    CSyntaxTreeVistor vistor;
    PostOrders orders(trees.size());
    for (size_t tree = 0; tree < trees.size(); ++tree)
        vistor.PostOrder(trees[tree], orders[tree]);
    return orders;
}

bool QxSenseCheck::QxSenseCheckPrivate::ConvertTrees(PostOrders& orders, Converter converter)
{
    for (std::vector<CSyntaxTreeNode*>& nodes : orders)
        if (!(this->*converter)(nodes) || data->HasErr())
            return false;
    return true;
}

bool QxSenseCheck::QxSenseCheckPrivate::InnerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes)
{
    return ConvertNodes(nodes, &TERMWEAVE::GlossaryCover::GlossaryAnalyze, false);
}

bool QxSenseCheck::QxSenseCheckPrivate::InnerAnalyzerTokenList(std::vector<CSyntaxTreeNode*>& nodes)
{
    return ConvertNodes(nodes, &TERMWEAVE::GlossaryCover::GlossaryAnalyzeGetTokenList, true);
}

// "@" and "?" stand for themselves; every other node is converted, its brackets
// first. An empty part's placeholder is left alone on the token-list road, and so
// is a token that holds its rule-language text already: a 条件 cell written in the
// rule language.
bool QxSenseCheck::QxSenseCheckPrivate::ConvertNodes(std::vector<CSyntaxTreeNode*>& nodes, Conversion conversion,
                                                     bool passPlaceholder)
{
    for (CSyntaxTreeNode* node : nodes) {
        CToken* token = node->GetToken();
        const std::string& text = token->GetTokenValue();
        if (IsStructural(text)) {
            token->SetBasicValue(text);
            continue;
        }
        if (passPlaceholder && text == OperatorDefine::Placeholder)
            continue;
        if (!token->GetBasicValue().empty()) {
            written.insert(token);
            continue;
        }
        for (CSyntaxTreeNode* bracket : node->GetBrackets())
            if (!ConvertToken(conversion, node, bracket->GetToken()))
                return false;
        if (!ConvertToken(conversion, node, token))
            return false;
    }
    return true;
}

// A failed conversion is reported under the phrase with the engine's reason, which
// quotes the phrase no second time, and in a token list at the phrase's place.
bool QxSenseCheck::QxSenseCheckPrivate::ConvertToken(Conversion conversion, CSyntaxTreeNode* node, CToken* token)
{
    TERMWEAVE::GlossaryCover* glossary = data->getGlossary();
    data->SetGlossaryStage(QXESenseCheck, node->GetToken()->GetLogicNo());
    ContextData(glossary, node->GetCutType(), token);
    std::string out;
    const bool failed = (glossary->*conversion)(token->GetTokenValue(), out);
    data->LogScriptOutput();
    if (!failed) {
        token->SetBasicValue(out);
        return true;
    }
    const TERMWEAVE::GlossaryErrInfo* error = glossary->GetErrorInfo();
    const QXCompileLogLevel level = error ? static_cast<QXCompileLogLevel>(error->getLevel()) : Error;
    data->Logout(level, QXESenseCheck, QXError::GlossaryFailed, token->GetSrcRowNo(),
                 placesPhrases ? token->GetPos() : -1, AboutPhrase(token, EngineReason(error)),
                 node->GetToken()->GetLogicNo());
    return false;
}

// The place as {"CutType":c,"Pos":p}, written into one buffer: it is made before
// every phrase a request converts.
void QxSenseCheck::QxSenseCheckPrivate::ContextData(TERMWEAVE::GlossaryCover* glossary, CutType cutType, CToken* token)
{
    char text[sizeof "{\"CutType\":,\"Pos\":}" + 2 * (std::numeric_limits<int>::digits10 + 2)];
    const int length = std::snprintf(text, sizeof text, "{\"CutType\":%d,\"Pos\":%d}", static_cast<int>(cutType),
                                     token->GetPos());
    glossary->contextData(kContextFunction, std::string(text, static_cast<size_t>(length)));
}

// Every converted text becomes rule-language text, a statement to a line, which
// the rule-language compiler quotes in its own records: a line break or a
// terminal sequence from the script would begin lines of its own there. The
// first such text, or one that is no UTF-8, is refused under its phrase; so is a
// phrase's text whose brackets do not pair, which the statement's brackets would
// pair with. (A bracket's own text is not written: the packed text brackets alike.)
// A 条件 cell written in the rule language is the whole condition and no
// conversion: the rule-language compiler reads it as it reads any statement of
// its own.
bool QxSenseCheck::QxSenseCheckPrivate::ConversionsAreSound(const PostOrders& orders)
{
    for (const std::vector<CSyntaxTreeNode*>& nodes : orders) {
        for (CSyntaxTreeNode* node : nodes) {
            if (written.count(node->GetToken()))
                continue;
            for (CSyntaxTreeNode* bracket : node->GetBrackets())
                if (!IsPlainConversion(node, bracket->GetToken()))
                    return false;
            if (!IsPlainConversion(node, node->GetToken()) || !BracketsPair(node))
                return false;
        }
    }
    return true;
}

bool QxSenseCheck::QxSenseCheckPrivate::BracketsPair(CSyntaxTreeNode* node)
{
    const CToken* token = node->GetToken();
    if (QxRuleText::BracketsPair(token->GetBasicValue()))
        return true;
    data->Logout(Error, QXESenseCheck, QXError::UnbalancedConversion, token->GetSrcRowNo(), -1,
                 AboutPhrase(token, token->GetBasicValue()), token->GetLogicNo());
    return false;
}

// A condition that joins phrases with both 且 and 或 and no brackets between them is
// read by most as 且 binding tighter, whatever the glossary's levels say: a Warning
// shows the grouping it was packed with in a form the user may copy into the cell.
// That is the user's words with brackets where the glossary has bracket words, and
// else the packed condition itself, which a 条件 cell takes in the rule language.
void QxSenseCheck::QxSenseCheckPrivate::WarnOfMixedJoins(const std::vector<CSyntaxTreeNode*>& trees)
{
    const GlossaryInfoField& glossary = *data->GetSystemDefine()->glossaryInfo;
    const bool bracketWords = glossary.HasOperatorWord(OperatorDefine::LeftParenthesis) &&
        glossary.HasOperatorWord(OperatorDefine::RightParenthesis);
    for (CSyntaxTreeNode* tree : trees) {
        if (tree->GetChilds().empty())
            continue;
        CSyntaxTreeNode* condition = tree->GetChilds()[0];
        const std::string grouping = QxRuleText().Grouping(condition);
        if (grouping.empty())
            continue;
        const CToken* token = tree->GetToken();
        data->Logout(Warning, QXESenseCheck, QXError::AndOrMixed, token->GetSrcRowNo(), -1,
                     {{kConditionKey, bracketWords ? grouping : QxRuleText().Write(condition)}}, token->GetLogicNo());
    }
}

bool QxSenseCheck::QxSenseCheckPrivate::IsPlainConversion(CSyntaxTreeNode* node, const CToken* token)
{
    if (TERMWEAVE::GlossaryText::isPlain(token->GetBasicValue()))
        return true;
    data->Logout(Error, QXESenseCheck, QXError::GlossaryFailed, token->GetSrcRowNo(), -1,
                 AboutPhrase(token, kNotPlainText), node->GetToken()->GetLogicNo());
    return false;
}

std::vector<CSyntaxTreeNode*> QxSenseCheck::QxSenseCheckPrivate::GetAddAnalyzerVec(
    const std::vector<CSyntaxTreeNode*>& trees, PostOrders& orders)
{
    std::vector<CSyntaxTreeNode*> all;
    PostOrders allOrders;
    for (size_t tree = 0; tree < trees.size(); ++tree) {
        const std::vector<CSyntaxTreeNode*> added = addNodeAnalyzer(trees[tree], orders[tree]);
        all.push_back(trees[tree]);
        allOrders.push_back(std::move(orders[tree]));
        all.insert(all.end(), added.begin(), added.end());
        PostOrders addedOrders = PostOrderOf(added);
        std::move(addedOrders.begin(), addedOrders.end(), std::back_inserter(allOrders));
    }
    orders.swap(allOrders);
    return all;
}

// A further statement is asked for once, by the first node in post-order; the
// statements follow in the byte order of their texts.
std::vector<CSyntaxTreeNode*> QxSenseCheck::QxSenseCheckPrivate::addNodeAnalyzer(
    CSyntaxTreeNode* root, const std::vector<CSyntaxTreeNode*>& nodes)
{
    std::map<std::string, CSyntaxTreeNode*> requests;
    for (CSyntaxTreeNode* node : nodes)
        if (!ReadRequests(node, requests))
            return {};
    std::vector<CSyntaxTreeNode*> added;
    for (const auto& [text, node] : requests) {
        std::vector<std::string> sides;
        CStringUtil::SplitString(text, sides, OperatorDefine::At);
        if (sides.size() != 2) {
            const CToken* token = node->GetToken();
            data->Logout(Error, QXESenseCheck, QXError::SyntaxMisused, token->GetSrcRowNo(), token->GetPos(),
                         {{text, kNotTwoSides}}, token->GetLogicNo());
            return added;
        }
        added.push_back(RequestedStatement(root, node, sides));
    }
    return added;
}

// Reads the request items of one node's conversion, if it is a JSON list of them;
// false, after reporting it under the phrase, for an item that is not sound.
bool QxSenseCheck::QxSenseCheckPrivate::ReadRequests(CSyntaxTreeNode* node,
                                                     std::map<std::string, CSyntaxTreeNode*>& requests)
{
    CToken* token = node->GetToken();
    if (!JsonView::MayHoldItems(token->GetBasicValue()))
        return true;
    const OwnedJson items(JsonView::Parse(token->GetBasicValue().c_str()), cJSON_Delete);
    bool asked = false;
    const ZK_cJSON* item = nullptr;
    cJSON_ArrayForEach(item, items.get())
    {
        if (const char* fault = BadRequestItem(item)) {
            data->Logout(Error, QXESenseCheck, QXError::GlossaryFailed, token->GetSrcRowNo(), -1,
                         AboutPhrase(token, fault), token->GetLogicNo());
            return false;
        }
        const std::string source = JsonView::Text(JsonView::Item(item, kSourceKey));
        if (JsonView::Integer(JsonView::Item(item, kTypeKey)) == 0) {
            token->SetBasicValue(source);
        } else if (!asked) {
            requests.emplace(source, node);
            asked = true;
        }
    }
    return true;
}

// A further statement as a new tree: a copy of root's "@" between the condition
// and the result, both on copies of the token that asked for them.
CSyntaxTreeNode* QxSenseCheck::QxSenseCheckPrivate::RequestedStatement(CSyntaxTreeNode* root, CSyntaxTreeNode* node,
                                                                       const std::vector<std::string>& sides) const
{
    CSyntaxTreeNode* statement = new CSyntaxTreeNode(root->GetToken()->Copy(), nullptr, nullptr);
    const CutType cutTypes[] = {CUT_CONDITION, CUT_RESULT};
    for (int side = 0; side < 2; ++side) {
        CToken* token = node->GetToken()->Copy();
        token->SetBasicValue(sides[side]);
        CSyntaxTreeNode* part = new CSyntaxTreeNode(token, nullptr, nullptr);
        part->SetCutType(cutTypes[side]);
        statement->Add(part);
    }
    return statement;
}

// At Debug level: the text of every tree, as packed on the compile road, brackets
// added; the token road packs nothing, and lists its trees' texts as they stand.
void QxSenseCheck::QxSenseCheckPrivate::LogTrees(std::vector<CSyntaxTreeNode*>& trees, bool packed)
{
    if (data->HasErr() || data->GetLogLevel() > Debug)
        return;
    data->Logout(Debug, QXESenseCheck, kTreesTitle, -1);
    CSyntaxTreeVistor vistor;
    for (CSyntaxTreeNode* tree : trees) {
        std::vector<CSyntaxTreeNode*> nodes;
        std::string text;
        if (packed)
            text = QxRuleText().Write(tree);
        else
            vistor.InOrderStr(tree, nodes, text);
        data->Logout(Debug, QXESenseCheck, TERMWEAVE::GlossaryText::forRecord(text), tree->GetToken()->GetLogicNo());
    }
}

} // namespace QuixaLanugage
