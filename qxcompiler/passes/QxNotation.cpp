/*
 * Sorts a statement's words into glossary phrases and rule-language words. ReadingOf checks the
 * words before the "@" cell join and the first telling word after it. MixingOf looks for the first
 * cell, 条件 before 结果, whose words all convert as phrases. Both rest on IsRuleLanguageWord, which
 * tests operator tokens, literals and the function names gathered at construction. Phrases cuts a
 * cell's words at brackets into new tokens, held in one OwnedTokens list per cell and passed to
 * QxSenseCheck.
 */
#include "qxcompiler/passes/QxNotation.h"

#include <algorithm>
#include <string>

#include "language/StringUtil.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/OwningList.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxSenseCheck.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

using OwnedTokens = OwningList<std::vector<CToken*>, &CToken::ReleaseTokens>;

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
    // The loop runs one step past the end so that the last piece is still added. Each bracket
    // moves the place on by one without making a token. For "f(a)b" at place 10 the pieces are "f"
    // at 10, "a" at 12 and "b" at 14.
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !IsBracket(text[at]))
            continue;
        if (at > start) {
            const std::string piece = text.substr(start, at - start);
            pieces.push_back(new CToken(piece, pos, word.GetSrcRowNo(), word.GetRowNo()));
            pieces.back()->SetLogicNo(word.GetLogicNo());
            // Places count characters, not bytes, so a piece of multibyte characters moves the
            // place by its character count.
            pos += static_cast<int>(CStringUtil::CountCharacters(piece));
        }
        ++pos;
        start = at + 1;
    }
}

} // namespace

QxNotation::QxNotation(QXLanguageData* data) : data(data)
{
    // Only each define's funName is kept; the map's keys are not used.
    for (const auto& [key, function] : data->GetSystemDefine()->functionDefines)
        functions.insert(function->funName);
}

QxNotation::Reading QxNotation::ReadingOf(const std::vector<CToken*>& tokens) const
{
    // A rule-language word in the 结果 cell decides first, even where the 条件 cell holds only
    // phrases.
    if (RuleLanguageOfResult(tokens))
        return READ_AS_RULE_LANGUAGE;
    // The index of the join token, or tokens.size() where the statement has no join.
    const size_t join = std::find_if(tokens.begin(), tokens.end(), CToken::IsCellJoin) - tokens.begin();
    bool written = false;
    for (size_t at = 0; at < join && !written; ++at)
        written = IsRuleLanguageWord(tokens, at);
    if (!written)
        return READ_AS_PHRASES;
    // With no join the whole statement is rule language. With one, only the 条件 cell is kept as
    // written.
    return join == tokens.size() ? READ_AS_RULE_LANGUAGE : READ_CONDITION_AS_WRITTEN;
}

QxNotation::Mixing QxNotation::MixingOf(const std::vector<CToken*>& tokens) const
{
    Mixing mixing;
    const size_t join = std::find_if(tokens.begin(), tokens.end(), CToken::IsCellJoin) - tokens.begin();
    // Without two cells there is nothing to mix, so the empty Mixing is returned.
    if (join == tokens.size())
        return mixing;
    if (const CToken* word = RuleLanguageOfResult(tokens))
        mixing.ruleLanguage = word->GetTokenValue();
    const struct {
        size_t begin;
        size_t end;
        CutType side;
    } cells[] = {{0, join, CUT_CONDITION}, {join + 1, tokens.size(), CUT_RESULT}};
    QxSenseCheck check(data);
    // The first cell whose phrases all convert wins. Its text is every token of the cell as
    // written, operators included, joined without blanks.
    for (const auto& cell : cells) {
        OwnedTokens phrases;
        if (!Phrases(tokens, cell.begin, cell.end, cell.side == CUT_CONDITION, phrases.Get()) ||
            !check.Converts(phrases.Get(), cell.side))
            continue;
        for (size_t at = cell.begin; at < cell.end; ++at)
            mixing.cell += tokens[at]->GetTokenValue();
        mixing.side = cell.side;
        return mixing;
    }
    return mixing;
}

bool QxNotation::IsRuleLanguageWord(const std::vector<CToken*>& tokens, size_t at) const
{
    const CToken* token = tokens[at];
    // The glossary's own operator words never make a word rule language, whatever they spell.
    if (token->GetClassType() == GLOSSARY_OPERATOR)
        return false;
    const std::string& text = token->GetTokenValue();
    if (CStringUtil::isNotGlossary(text) || LanugageV4::CStringUtil::IsLiteral(text))
        return true;
    // A word holding "(" counts only when the text before its first "(" names a function.
    const size_t open = text.find(OperatorDefine::LeftParenthesis);
    if (open != std::string::npos)
        return functions.count(text.substr(0, open)) > 0;
    // A bare name counts only when the very next token is the glossary's "(" bracket word.
    const CToken* next = at + 1 < tokens.size() ? tokens[at + 1] : nullptr;
    return next && next->GetClassType() == GLOSSARY_OPERATOR &&
        next->GetTokenValue() == OperatorDefine::LeftParenthesis && functions.count(text) > 0;
}

const CToken* QxNotation::RuleLanguageOfResult(const std::vector<CToken*>& tokens) const
{
    const auto join = std::find_if(tokens.begin(), tokens.end(), CToken::IsCellJoin);
    if (join == tokens.end())
        return nullptr;
    // A "@", "?" or "!" in the cell is the parser's to refuse, quoting what follows
    // it: the words behind it decide nothing.
    for (size_t at = join - tokens.begin() + 1; at < tokens.size(); ++at) {
        // A structural token ends the search with no word found, even if a rule-language word
        // comes later.
        if (CToken::IsStructural(tokens[at]->GetTokenValue()))
            return nullptr;
        if (IsRuleLanguageWord(tokens, at))
            return tokens[at];
    }
    return nullptr;
}

bool QxNotation::Phrases(const std::vector<CToken*>& tokens, size_t begin, size_t end, bool condition,
                         std::vector<CToken*>& phrases) const
{
    for (size_t at = begin; at < end; ++at) {
        CToken* token = tokens[at];
        const std::string& text = token->GetTokenValue();
        // Operator words are skipped, and so is the "?" split in the 条件 cell only; any other "?"
        // is structural and refuses the cell.
        if (token->GetClassType() == GLOSSARY_OPERATOR || (condition && text == OperatorDefine::ConditionSplit))
            continue;
        if (CToken::IsStructural(text) || IsRuleLanguageWord(tokens, at))
            return false;
        AddPieces(*token, phrases);
    }
    // A cell of nothing but operator words yields no phrases and does not read as phrases.
    return !phrases.empty();
}

} // namespace QuixaLanugage
