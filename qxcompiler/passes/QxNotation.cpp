#include "qxcompiler/passes/QxNotation.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "language/StringUtil.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/OwningList.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxSenseCheck.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

using OwnedTokens = OwningList<std::vector<CToken*>, &CToken::ReleaseTokens>;
using OwnedTokenLists = OwningList<std::vector<std::vector<CToken*>>, &CToken::ReleaseTokens>;

// A literal as the rule language's compiler reads one: a number, a hexadecimal number
// written with "0x", a quoted text, true, false or null. A word of letters that
// happen to be hexadecimal digits ("fade", "cafe") is none: it may be a phrase.
bool IsLiteral(const std::string& text)
{
    return LanugageV4::CStringUtil::IsConst(text) || LanugageV4::CStringUtil::IsOXNumber(text);
}

bool IsBracket(char c)
{
    return c == OperatorDefine::LeftParenthesis[0] || c == OperatorDefine::RightParenthesis[0];
}

// The pieces of a word between its brackets, as new tokens at their places.
void AddPieces(const CToken& word, std::vector<CToken*>& pieces)
{
    const std::string& text = word.GetTokenValue();
    int pos = word.GetPos();
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !IsBracket(text[at]))
            continue;
        if (at > start) {
            const std::string piece = text.substr(start, at - start);
            pieces.push_back(new CToken(piece, pos, word.GetSrcRowNo(), word.GetRowNo()));
            pieces.back()->SetLogicNo(word.GetLogicNo());
            pos += static_cast<int>(CStringUtil::CountCharacters(piece));
        }
        ++pos;
        start = at + 1;
    }
}

} // namespace

QxNotation::QxNotation(QXLanguageData* data) : data(data)
{
    for (const auto& [key, function] : data->GetSystemDefine()->functionDefines)
        functions.insert(function->funName);
}

bool QxNotation::IsRuleLanguageWord(const std::vector<CToken*>& tokens, size_t at) const
{
    const CToken* token = tokens[at];
    if (token->GetClassType() == GLOSSARY_OPERATOR)
        return false;
    const std::string& text = token->GetTokenValue();
    if (CStringUtil::isNotGlossary(text) || IsLiteral(text))
        return true;
    const size_t open = text.find(OperatorDefine::LeftParenthesis);
    if (open != std::string::npos)
        return functions.count(text.substr(0, open)) > 0;
    const CToken* next = at + 1 < tokens.size() ? tokens[at + 1] : nullptr;
    return next && next->GetClassType() == GLOSSARY_OPERATOR &&
        next->GetTokenValue() == OperatorDefine::LeftParenthesis && functions.count(text) > 0;
}

bool QxNotation::ResultHoldsRuleLanguage(const std::vector<CToken*>& tokens) const
{
    const auto join = std::find_if(tokens.begin(), tokens.end(), CToken::IsCellJoin);
    if (join == tokens.end())
        return false;
    // A "@", "?" or "!" in the cell is the parser's to refuse, quoting what follows
    // it: the words behind it decide nothing.
    for (size_t at = join - tokens.begin() + 1; at < tokens.size(); ++at) {
        if (CToken::IsStructural(tokens[at]->GetTokenValue()))
            return false;
        if (IsRuleLanguageWord(tokens, at))
            return true;
    }
    return false;
}

// The statement was cut once already, without an error: the same text is cut alike.
std::string QxNotation::CellOfPhrases(CLogicInfo& statement, int logicNo) const
{
    OwnedTokenLists tokens;
    OwnedTokenLists blanks;
    QxLexer(data).Analyze(logicNo, &statement, tokens.Get(), blanks.Get());
    const std::vector<CToken*>& list = tokens.Get().front();
    const size_t join = std::find_if(list.begin(), list.end(), CToken::IsCellJoin) - list.begin();
    if (join == list.size())
        return "";
    const struct {
        size_t begin;
        size_t end;
        CutType side;
        std::string_view text;
    } cells[] = {{0, join, CUT_CONDITION, statement.GetConditionLogic()},
                 {join + 1, list.size(), CUT_RESULT, statement.GetResultLogic()}};
    QxSenseCheck check(data);
    for (const auto& cell : cells) {
        OwnedTokens phrases;
        if (Phrases(list, cell.begin, cell.end, cell.side == CUT_CONDITION, phrases.Get()) &&
            check.Converts(phrases.Get(), cell.side))
            return std::string(cell.text);
    }
    return "";
}

bool QxNotation::Phrases(const std::vector<CToken*>& tokens, size_t begin, size_t end, bool condition,
                         std::vector<CToken*>& phrases) const
{
    for (size_t at = begin; at < end; ++at) {
        CToken* token = tokens[at];
        const std::string& text = token->GetTokenValue();
        if (token->GetClassType() == GLOSSARY_OPERATOR || (condition && text == OperatorDefine::ConditionSplit))
            continue;
        if (CToken::IsStructural(text) || IsRuleLanguageWord(tokens, at))
            return false;
        AddPieces(*token, phrases);
    }
    return !phrases.empty();
}

} // namespace QuixaLanugage
