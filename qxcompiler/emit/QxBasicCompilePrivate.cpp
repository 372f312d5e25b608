#include "qxcompiler/emit/QxBasicCompilePrivate.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "passes/ycompile/Compiler.h"
#include "qxcompiler/api/QxTokenTrees.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/model/SLogInfo.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"
#include "termweave/GlossaryText.h"
#include "ylanguagefeatures/SemanticTokenProvider.h"
#include "ylanguagefeatures/SemanticTokenProviderBuilder.h"

namespace QuixaLanugage {

namespace {

using TERMWEAVE::CheckedJson;

// The lower configuration keys this layer hands down; any others stay here.
constexpr YConfigType kFirstConfigKey = Y_CONFIG_VM_FILE_TYPE;
constexpr YConfigType kLastConfigKey = Y_CONFIG_LOGIC_NO;

// The lower output buffers are calloc'ed for their receiver: copied, then freed.
void TakeOutput(std::map<Y_FILE_TYPE, _YFile>& out, std::vector<unsigned char>& ylc, std::vector<unsigned char>& moni)
{
    for (auto& [type, file] : out) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(file.data);
        if (type == Y_FILE_TYPE_YLC)
            ylc.assign(bytes, bytes + (bytes ? file.length : 0));
        else if (type == Y_FILE_TYPE_MONI)
            moni.assign(bytes, bytes + (bytes ? file.length : 0));
        std::free(file.data);
        file.data = nullptr;
    }
}

// What stands for a part of a token-list statement that was given empty: the
// shortest operand, so that the statement keeps its four parts.
constexpr char kEmptyPartStandIn[] = "1";
// Between the true and the false result of a rule-language statement.
constexpr char kResultSplit[] = ":";
// The lower compiler names a token under this key.
constexpr char kTokenValueKey[] = "tokenValue";

struct TokenTypeLabel {
    int tokenType;
    const char* label;
};

// How an editor is told the kind of a semantic token.
constexpr TokenTypeLabel kTokenTypeLabels[] = {
    {LanugageV4::TOKENTYPE_VARIABLE, "Variable"},     {LanugageV4::TOKENTYPE_CONSTANT, "Const"},
    {LanugageV4::TOKENTYPE_OPERATOR, "Operator"},     {LanugageV4::TOKENTYPE_FUNCTION, "Function"},
    {LanugageV4::TOKENTYPE_EXPRESSION, "Expression"},
};
constexpr char kOtherTokenLabel[] = "Identifer";

std::string StandIn(const std::string& part, bool& empty)
{
    empty = part.empty();
    return empty ? kEmptyPartStandIn : part;
}

int Characters(const std::string& text)
{
    return static_cast<int>(CStringUtil::CountCharacters(text));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the last word of a part begins, in bytes, as the rule language's lexer cuts
// it: a literal, an operator symbol or the characters between blanks and symbols;
// npos for a part of blanks. `end` is where the word ends.
size_t LastWord(const std::string& part, size_t& end)
{
    end = part.size();
    while (end > 0 && IsBlank(part[end - 1]))
        --end;
    if (end == 0)
        return std::string::npos;
    const LanugageV4::COperatorData& table = LanugageV4::COperatorData::Shared();
    const std::string& quote = LanugageV4::OperatorDefine::Quotes;
    if (part.compare(end - 1, 1, quote) == 0) {
        for (size_t at = end - 1; at-- > 0;)
            if (CStringUtil::IsQuoteMark(part, at))
                return at;
        return end - 1;
    }
    for (size_t length = 2; length > 0; --length) {
        size_t at = end >= length ? end - length : std::string::npos;
        const LanugageV4::COperator* op = at == std::string::npos ? nullptr : table.FindOperator(part, at);
        if (op && at == end - length && op->GetName().size() == length)
            return at;
    }
    size_t start = end;
    while (start > 0 && !IsBlank(part[start - 1]) && !table.HoldsOperator(part.substr(start - 1, 1)))
        --start;
    return start;
}

// Hands `visit` the token and every token below it until it answers false; false
// then. A token's tree is as deep as its statement nests: the walk keeps what is
// left to do in a list of its own instead of recursing.
template <typename Visit>
bool EveryToken(LanugageV4::CSemanticToken* token, Visit visit)
{
    std::vector<LanugageV4::CSemanticToken*> pending{token};
    while (!pending.empty()) {
        LanugageV4::CSemanticToken* each = pending.back();
        pending.pop_back();
        if (!each)
            continue;
        if (!visit(each))
            return false;
        const auto& children = each->GetChildren();
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return true;
}

// Whether the token or one below it is a word the rule language reads as nothing it
// knows: a compile refuses it once the statement is read.
bool HoldsWordOfNoKind(LanugageV4::CSemanticToken* token)
{
    return !EveryToken(token, [](const LanugageV4::CSemanticToken* each) {
        return each->GetTokenType() != LanugageV4::TOKENTYPE_OTHER;
    });
}

} // namespace

QxBasicCompilePrivate::QxBasicCompilePrivate(QXLanguageData* data)
    : sourceId("default"),
      userData(new QxBasicUserData(data))
{
}

QxBasicCompilePrivate::~QxBasicCompilePrivate()
{
    delete userData;
}

void QxBasicCompilePrivate::SetInit(const std::string& id, const std::map<YConfigType, std::string>& config,
                                    int beginRow, std::map<int, std::vector<QxLogicData*>>& logicMap)
{
    configMap = config;
    sourceId = id;
    userData->beginRow = beginRow;
    userData->logicMap = &logicMap;
}

bool QxBasicCompilePrivate::BasicCompileToYlc(const std::string& group, const std::vector<int>& logicNos,
                                              const std::string& text, std::vector<unsigned char>& ylc,
                                              std::vector<unsigned char>& moni)
{
    userData->SetGroup(group, logicNos);
    std::map<YConfigType, std::string> config(configMap.lower_bound(kFirstConfigKey),
                                              configMap.upper_bound(kLastConfigKey));
    LanugageV4::CCompiler compiler;
    compiler.SetLogout(sourceId, &QxBasicCompilePrivate::BasicCallBack, userData);
    // A rejected value is logged by the lower compiler and fails its compile.
    compiler.SetConfig(config);

    _YFile in;
    in.data = const_cast<char*>(text.c_str());
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    TakeOutput(out, ylc, moni);
    if (!compiled && compiler.GetErr())
        userData->ReportFailure(*compiler.GetErr());
    return compiled;
}

std::string QxBasicCompilePrivate::BaseicGetSemanticTokens(const std::string& partialInput,
                                                           const std::string& eventCondition,
                                                           const std::string& partCondition,
                                                           const std::string& trueResult,
                                                           const std::string& falseResult)
{
    QxTokenTrees answer;
    return SemanticTokenTrees(partialInput, {eventCondition, partCondition, trueResult, falseResult}, answer)
        ? answer.Print()
        : "";
}

bool QxBasicCompilePrivate::SemanticTokenTrees(const std::string& partialInput, const QxStatementTexts& texts,
                                               QxTokenTrees& answer)
{
    LanugageV4::CSemanticTokenProviderBuilder builder;
    builder.SetConfig(configMap);
    builder.SetLogout(sourceId, &QxBasicCompilePrivate::BasicCallBack, userData);
    const std::unique_ptr<LanugageV4::CSemanticTokenProvider> provider(builder.Build());
    provider->SetPartiallnputTxt(partialInput);
    LanugageV4::CSemanticTokens* tokens = provider->GetSemanticTokens(
        GetLogic(texts[QX_EVENT_CONDITION], texts[QX_PART_CONDITION], texts[QX_TRUE_RESULT], texts[QX_FALSE_RESULT]));
    if (!tokens) {
        const LanugageV4::CCompileLogInfo* error = provider->SemanticTokenProviderGetErr();
        if (error && !userData->FailureTold(*error, -1, -1))
            ReportInParts(*error, texts);
        return false;
    }

    const struct {
        QX_STATEMENT_PART part;
        LanugageV4::CSemanticToken* token;
        bool empty;
    } parts[] = {
        {QX_EVENT_CONDITION, tokens->GetEventCondition(), eventEmpty},
        {QX_PART_CONDITION, tokens->GetActionCondition(), partEmpty},
        {QX_TRUE_RESULT, tokens->GetTrueAction(), trueEmpty},
        {QX_FALSE_RESULT, tokens->GetFalseAction(), falseEmpty},
    };
    bool ofNoKind = false;
    for (const auto& part : parts)
        ofNoKind = ofNoKind || (!part.empty && HoldsWordOfNoKind(part.token));
    if (ofNoKind && userData->failureTeller && userData->failureTeller(-1, -1, LanugageV4::ErrorCode::UnknownTokenType))
        return false;
    // Positions count in the parts written one after another: each part loses
    // the separators before it and the stand-ins of the empty parts before it.
    int shift = 0;
    for (const auto& part : parts) {
        if (part.empty) {
            answer.Set(part.part, CheckedJson::Made(cJSON_CreateObject()));
            shift += static_cast<int>(sizeof(kEmptyPartStandIn) - 1);
        } else {
            setAllPos(part.token, shift);
            answer.Set(part.part, ConditionToJsonString(part.token));
        }
        ++shift;
    }
    return true;
}

// The statement of a token list breaks where its record points, in the statement
// composed of the parts. A place in a part is told as an editor counts it, in the parts
// written one after another; a separator or stand-in the composing put there is no
// text of the user's, and the statement breaks at the user's last word before it, in
// the part that holds that word.
void QxBasicCompilePrivate::ReportInParts(const LanugageV4::CCompileLogInfo& error, const QxStatementTexts& parts) const
{
    const int at = error.GetPos();
    int composed = 0; // where a part begins in the composed statement
    int given = 0;    // where it begins in the parts
    std::string lastWord;
    int lastWordPos = -1;
    for (const std::string& part : parts) {
        const int length = Characters(part.empty() ? kEmptyPartStandIn : part);
        if (at < composed || (at < composed + length && part.empty()))
            break;
        if (at < composed + length) {
            userData->Report(error, given + at - composed);
            return;
        }
        size_t end = 0;
        const size_t word = LastWord(part, end);
        if (word != std::string::npos) {
            lastWord = part.substr(word, end - word);
            lastWordPos = given + Characters(part.substr(0, word));
        }
        composed += length + 1;
        given += Characters(part);
    }
    std::map<std::string, std::string> keywords = error.GetKeywords();
    const auto named = keywords.find(kTokenValueKey);
    if (named == keywords.end() || lastWordPos < 0) {
        userData->Report(error, -1);
        return;
    }
    named->second = lastWord;
    userData->Report(error, lastWordPos, keywords);
}

std::string QxBasicCompilePrivate::GetLogic(const std::string& eventCondition, const std::string& partCondition,
                                            const std::string& trueResult, const std::string& falseResult)
{
    return StandIn(eventCondition, eventEmpty) + OperatorDefine::ConditionSplit + StandIn(partCondition, partEmpty) +
        OperatorDefine::At + StandIn(trueResult, trueEmpty) + kResultSplit + StandIn(falseResult, falseEmpty) +
        OperatorDefine::Tailed;
}

void QxBasicCompilePrivate::setAllPos(LanugageV4::CSemanticToken* token, int shift)
{
    EveryToken(token, [shift](LanugageV4::CSemanticToken* each) {
        each->SetSrcPos(each->GetSrcPos() - shift);
        return true;
    });
}

const char* QxBasicCompilePrivate::GetTokenType(int tokenType)
{
    for (const TokenTypeLabel& row : kTokenTypeLabels)
        if (row.tokenType == tokenType)
            return row.label;
    return kOtherTokenLabel;
}

// The object of each token is made before its children's: the tokens whose
// "Children" are still to be filled wait in a list.
ZK_cJSON* QxBasicCompilePrivate::ConditionToJsonString(LanugageV4::CSemanticToken* token)
{
    UnfilledTokens unfilled;
    OwnedJson object(TokenObject(token, unfilled), JsonView::Release);
    while (!unfilled.empty()) {
        const auto [parent, children] = unfilled.back();
        unfilled.pop_back();
        for (LanugageV4::CSemanticToken* child : parent->GetChildren())
            CheckedJson::Append(children, TokenObject(child, unfilled));
    }
    return object.release();
}

ZK_cJSON* QxBasicCompilePrivate::TokenObject(LanugageV4::CSemanticToken* token, UnfilledTokens& unfilled)
{
    OwnedJson object(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    if (!token)
        return object.release();
    CheckedJson::AddString(object.get(), "SrcValue", token->GetSrcValue());
    CheckedJson::AddNumber(object.get(), "Pos", token->GetSrcPos());
    CheckedJson::AddString(object.get(), "TokenType", GetTokenType(token->GetTokenType()));
    unfilled.emplace_back(token, CheckedJson::Add(object.get(), "Children", cJSON_CreateArray()));
    return object.release();
}

void QxBasicCompilePrivate::BasicCallBack(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record,
                                          void* user)
{
    auto* context = static_cast<QxBasicUserData*>(user);
    if (!context) {
        std::fputs("userdata is NULL", stdout);
        return;
    }
    // A finding that lets the compile go on is told at once, against its statement,
    // as the compile's last error is once the compile has failed.
    if (record->GetCode() != 0) {
        if (record->GetLevel() == LanugageV4::LEVEL_WARNING)
            context->Report(*record, record->GetPos());
        return;
    }
    QXLanguageData* data = context->languageData;
    if (record->GetMessageInfo().empty() || !data->GetLogout())
        return;
    int logicNo = -1;
    int srcRow = -1;
    context->FindStatement(record->GetRowNo(), logicNo, srcRow);
    // The lower record may quote the rule-language text, the user's and the script's:
    // it is shown as the script's text always is.
    QXCompileLogInfo relayed(logicNo, static_cast<QXCompileLogLevel>(record->GetLevel()),
                             " Compiler(" + TERMWEAVE::GlossaryText::forRecord(record->ToString()) + ")", QXECompiler,
                             record->GetCode(), srcRow, -1, record->GetKeywords());
    data->GetLogout()(sourceId, &relayed, data->GetUserData());
}

} // namespace QuixaLanugage
