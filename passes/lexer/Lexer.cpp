#include "Lexer.h"

#include <array>
#include <utility>

#include "LanguageData.h"
#include "Operator.h"
#include "StringUtil.h"
#include "Token.h"

namespace LanugageV4 {

namespace {

// An operator symbol found in the text and the characters it covers.
struct OperatorMatch {
    std::string symbol;
    size_t length = 0;
};

// Gathers the tokens of one statement. Runs of ordinary characters collect in a
// pending text, which every operator, every blank and the end of the text close.
class TokenCutter {
public:
    TokenCutter(std::vector<CToken*>& tokens, int srcRowNo, int rowNo)
        : tokens(tokens), srcRowNo(srcRowNo), rowNo(rowNo)
    {
    }

    void Operator(const std::string& symbol, int pos)
    {
        Flush();
        Emit(symbol, pos, TOKEN_OPERATOR);
    }

    void Blank(const std::string& blank, int pos)
    {
        Flush();
        Emit(blank, pos, TOKEN_UNKNOWN)->SetSkip();
    }

    void Text(const std::string& character, int pos)
    {
        if (!open) {
            start = pos;
            open = true;
        }
        pending += character;
    }

    void Flush()
    {
        if (!pending.empty())
            Emit(pending, start, TOKEN_UNKNOWN);
        pending.clear();
        open = false;
    }

private:
    CToken* Emit(const std::string& text, int pos, TokenTypeE type)
    {
        tokens.push_back(new CToken(text, pos, srcRowNo, rowNo, type));
        return tokens.back();
    }

    std::vector<CToken*>& tokens;
    int srcRowNo;
    int rowNo;
    std::string pending;
    int start = 0;
    bool open = false;
};

size_t CharacterCount(const std::string& text)
{
    return CStringUtil::String2WString(text).size();
}

std::string Character(const std::wstring& chars, size_t i, size_t count = 1)
{
    return CStringUtil::WString2String(chars.substr(i, count));
}

// A double quote opens or closes a literal unless a backslash stands right before it.
bool IsQuoteMark(const std::vector<CToken*>& tokens, size_t k)
{
    if (tokens[k]->GetTokenValue() != OperatorDefine::Quotes)
        return false;
    if (k == 0)
        return true;
    const std::string& before = tokens[k - 1]->GetTokenValue();
    return before.empty() || before.back() != '\\';
}

// Moves the blanks, in order, out of the token row into the skipped row.
void MoveSkipped(std::vector<CToken*>& tokens, std::vector<CToken*>& skipped)
{
    std::vector<CToken*> kept;
    for (CToken* token : tokens)
        (token->IsSkip() ? skipped : kept).push_back(token);
    tokens.swap(kept);
}

std::string JoinTexts(const std::vector<CToken*>& tokens)
{
    std::string text;
    for (size_t k = 0; k < tokens.size(); ++k)
        text += (k ? "  " : "") + tokens[k]->GetTokenValue();
    return text;
}

} // namespace

class CLexer::CLexerPrivate {
public:
    explicit CLexerPrivate(CLanguageData* data) : data(data) { FindOperatorStarts(); }
    virtual ~CLexerPrivate() = default;

    bool Cut(const std::string& text, int srcRowNo, int rowNo, std::vector<CToken*>& tokens,
             std::vector<CToken*>& skipped);

    CLanguageData* data;

private:
    void FindOperatorStarts();
    OperatorMatch MatchOperator(const std::wstring& chars, size_t i) const;
    void MergeStringLiterals(std::vector<CToken*>& tokens);

    // Which ASCII characters begin an operator symbol. Every symbol is ASCII, so a
    // character outside it begins none.
    std::array<bool, 128> operatorStarts{};
};

// Most characters of a statement begin no symbol; knowing which do spares them
// the table lookups.
void CLexer::CLexerPrivate::FindOperatorStarts()
{
    const COperatorData* table = data ? data->GetOperatorData() : nullptr;
    for (size_t c = 0; c < operatorStarts.size(); ++c)
        operatorStarts[c] = !table || table->GetOperatorStartWith(std::string(1, static_cast<char>(c)));
}

// Two-character symbols are tried first: the prefix lookup of the operator table
// yields "<=" for "<", and the single character is the fallback.
OperatorMatch CLexer::CLexerPrivate::MatchOperator(const std::wstring& chars, size_t i) const
{
    if (chars[i] < 0 || static_cast<size_t>(chars[i]) >= operatorStarts.size() || !operatorStarts[chars[i]])
        return {};
    const COperatorData* table = data->GetOperatorData();
    const std::string character = Character(chars, i);
    const COperator* longest = table->GetOperatorStartWith(character);
    if (!longest)
        return {};
    const size_t length = CharacterCount(longest->GetName());
    if (i + length <= chars.size() && table->GetOperator(Character(chars, i, length)))
        return {longest->GetName(), length};
    if (table->GetOperator(character))
        return {character, 1};
    return {};
}

bool CLexer::CLexerPrivate::Cut(const std::string& text, int srcRowNo, int rowNo,
                                std::vector<CToken*>& tokens, std::vector<CToken*>& skipped)
{
    const std::wstring chars = CStringUtil::String2WString(text);
    TokenCutter cutter(tokens, srcRowNo, rowNo);
    for (size_t i = 0; i < chars.size();) {
        const int pos = static_cast<int>(i);
        const OperatorMatch match = MatchOperator(chars, i);
        if (match.length) {
            cutter.Operator(match.symbol, pos);
            i += match.length;
            continue;
        }
        const std::string character = Character(chars, i);
        if (CStringUtil::IsBlank(character))
            cutter.Blank(character, pos);
        else
            cutter.Text(character, pos);
        ++i;
    }
    cutter.Flush();

    MergeStringLiterals(tokens);
    MoveSkipped(tokens, skipped);
    if (data->HasErr())
        return false;
    // The token listing is built only when its Info record will be kept.
    if (data->IsEmitted(LEVEL_INFO))
        data->Logout(LEVEL_INFO, MODULE_LEXER, JoinTexts(tokens));
    return true;
}

// Each literal, from its opening to its closing quote, becomes one token whose
// text keeps everything in between, inner blanks included. An opening quote
// without a closing one is an error unless it is the last token of the row.
void CLexer::CLexerPrivate::MergeStringLiterals(std::vector<CToken*>& tokens)
{
    std::vector<std::pair<size_t, size_t>> literals;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!IsQuoteMark(tokens, k))
            continue;
        size_t close = k + 1;
        while (close < tokens.size() && !IsQuoteMark(tokens, close))
            ++close;
        if (close == tokens.size()) {
            if (k + 1 == tokens.size())
                break;
            const CToken* open = tokens[k];
            data->Logout(LEVEL_ERROR, MODULE_LEXER,
                         "can not find to match \" row:" + std::to_string(open->GetSrcRowNo()) +
                             ", pos:" + std::to_string(open->GetPos()));
            return;
        }
        literals.emplace_back(k, close);
        k = close;
    }
    if (literals.empty())
        return;

    std::vector<CToken*> merged;
    auto literal = literals.begin();
    for (size_t k = 0; k < tokens.size();) {
        if (literal == literals.end() || literal->first != k) {
            merged.push_back(tokens[k++]);
            continue;
        }
        const CToken* open = tokens[k];
        std::string text;
        for (size_t t = literal->first; t <= literal->second; ++t)
            text += tokens[t]->GetTokenValue();
        merged.push_back(new CToken(text, open->GetPos(), open->GetSrcRowNo(), open->GetRowNo(),
                                    TOKEN_UNKNOWN));
        for (size_t t = literal->first; t <= literal->second; ++t)
            delete tokens[t];
        k = literal->second + 1;
        ++literal;
    }
    tokens.swap(merged);
}

CLexer::CLexer(CLanguageData* data) : d(new CLexerPrivate(data)) {}

CLexer::~CLexer()
{
    delete d;
}

bool CLexer::Analyze(std::map<int, std::string>& statements,
                     std::vector<std::vector<CToken*>>& rows,
                     std::vector<std::vector<CToken*>>& skippedRows)
{
    for (const auto& statement : statements) {
        rows.emplace_back();
        skippedRows.emplace_back();
        if (!d->Cut(statement.second, statement.first, statement.first, rows.back(),
                    skippedRows.back()))
            return false;
    }
    return true;
}

bool CLexer::Analyze(std::map<int, std::string>& statements,
                     std::vector<std::vector<CToken*>>& rows)
{
    std::vector<std::vector<CToken*>> skippedRows;
    const bool result = Analyze(statements, rows, skippedRows);
    CToken::ReleaseTokens(skippedRows);
    return result;
}

bool CLexer::Analyze(CToken* token, std::vector<CToken*>& tokens)
{
    if (!token)
        return false;
    std::vector<CToken*> skipped;
    const bool result =
        d->Cut(token->GetTokenValue(), token->GetSrcRowNo(), token->GetRowNo(), tokens, skipped);
    CToken::ReleaseTokens(skipped);
    return result;
}

} // namespace LanugageV4
