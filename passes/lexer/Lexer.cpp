#include "passes/lexer/Lexer.h"

#include <algorithm>
#include <utility>

#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/Token.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Gathers the tokens of one statement. Runs of ordinary characters collect in a
// pending text, which every operator, every blank and the end of the text close.
class TokenCutter {
public:
    TokenCutter(std::vector<CToken*>& tokens, int srcRowNo, int rowNo)
        : tokens(tokens),
          srcRowNo(srcRowNo),
          rowNo(rowNo)
    {
    }

    void Operator(const std::string& symbol, int pos)
    {
        Flush();
        Emit(std::string(symbol), pos, TOKEN_OPERATOR);
    }

    void Blank(char blank, int pos)
    {
        Flush();
        Emit(std::string(1, blank), pos, TOKEN_UNKNOWN)->SetSkip();
    }

    // The pending text, opened at pos unless it is open already; the caller
    // appends the character (never an empty one).
    std::string& Text(int pos)
    {
        if (pending.empty())
            start = pos;
        return pending;
    }

    void Flush()
    {
        if (pending.empty())
            return;
        Emit(std::move(pending), start, TOKEN_UNKNOWN);
        pending.clear();
    }

private:
    CToken* Emit(std::string&& text, int pos, TokenTypeE type)
    {
        tokens.push_back(new CToken(std::move(text), pos, srcRowNo, rowNo, type));
        return tokens.back();
    }

    std::vector<CToken*>& tokens;
    int srcRowNo;
    int rowNo;
    std::string pending;
    int start = 0;
};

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
    size_t kept = 0;
    for (CToken* token : tokens) {
        if (token->IsSkip())
            skipped.push_back(token);
        else
            tokens[kept++] = token;
    }
    tokens.resize(kept);
}

// The texts two blanks apart, written into a text sized once.
std::string JoinTexts(const std::vector<CToken*>& tokens)
{
    if (tokens.empty())
        return {};
    size_t size = 2 * (tokens.size() - 1);
    for (const CToken* token : tokens)
        size += token->GetTokenValue().size();
    std::string text(size, ' ');
    auto at = text.begin();
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (k)
            at += 2;
        const std::string& value = tokens[k]->GetTokenValue();
        at = std::copy(value.begin(), value.end(), at);
    }
    return text;
}

} // namespace

class CLexer::CLexerPrivate {
public:
    explicit CLexerPrivate(CLanguageData* data) : data(data), operators(data ? data->GetOperatorData() : nullptr) {}
    virtual ~CLexerPrivate() = default;

    bool Cut(const std::string& text, int srcRowNo, int rowNo, std::vector<CToken*>& tokens,
             std::vector<CToken*>& skipped);

    CLanguageData* data;

private:
    void MergeStringLiterals(std::vector<CToken*>& tokens);

    const COperatorData* operators;
    // The row being cut; it keeps its room from statement to statement, so each
    // finished row is copied out at its exact size.
    std::vector<CToken*> cutRow;
};

// Walks the UTF-8 bytes directly; positions count characters, each ill-formed
// sequence being one character as the text codec reads it.
bool CLexer::CLexerPrivate::Cut(const std::string& text, int srcRowNo, int rowNo, std::vector<CToken*>& tokens,
                                std::vector<CToken*>& skipped)
{
    cutRow.assign(tokens.begin(), tokens.end());
    TokenCutter cutter(cutRow, srcRowNo, rowNo);
    int pos = 0;
    for (size_t i = 0; i < text.size();) {
        // The table tries a two-character symbol before its one-character prefix.
        size_t symbolAt = i;
        const COperator* op = operators ? operators->FindOperator(text, symbolAt) : nullptr;
        // Symbols are ASCII, which no UTF-8 sequence holds: the characters before the
        // symbol end right where it stands.
        while (i < symbolAt) {
            const char c = text[i];
            if (CStringUtil::IsBlankCharacter(c)) {
                cutter.Blank(c, pos);
                ++i;
            } else if (IsAscii(c)) {
                cutter.Text(pos).push_back(c);
                ++i;
            } else {
                i = CStringUtil::AppendUtf8Character(text, i, cutter.Text(pos));
            }
            ++pos;
        }
        if (op) {
            const std::string& symbol = op->GetName();
            cutter.Operator(symbol, pos);
            i += symbol.size();
            pos += static_cast<int>(symbol.size());
        }
    }
    cutter.Flush();

    // Only a quote in the text, or a token the caller already held, can open a
    // literal; most statements have neither.
    if (!tokens.empty() || text.find(OperatorDefine::Quotes) != std::string::npos)
        MergeStringLiterals(cutRow);
    MoveSkipped(cutRow, skipped);
    tokens.assign(cutRow.begin(), cutRow.end());
    cutRow.clear();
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
            data->Logout(LEVEL_ERROR, MODULE_LEXER, ErrorCode::SyntaxError, open->GetSrcRowNo(), open->GetPos(),
                         {{"tokenValue", open->GetTokenValue()}});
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
        merged.push_back(new CToken(text, open->GetPos(), open->GetSrcRowNo(), open->GetRowNo(), TOKEN_UNKNOWN));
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

bool CLexer::Analyze(std::map<int, std::string>& statements, std::vector<std::vector<CToken*>>& rows,
                     std::vector<std::vector<CToken*>>& skippedRows)
{
    for (const auto& statement : statements) {
        rows.emplace_back();
        skippedRows.emplace_back();
        if (!d->Cut(statement.second, statement.first, statement.first, rows.back(), skippedRows.back()))
            return false;
    }
    return true;
}

bool CLexer::Analyze(std::map<int, std::string>& statements, std::vector<std::vector<CToken*>>& rows)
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
    const bool result = d->Cut(token->GetTokenValue(), token->GetSrcRowNo(), token->GetRowNo(), tokens, skipped);
    CToken::ReleaseTokens(skipped);
    return result;
}

} // namespace LanugageV4
