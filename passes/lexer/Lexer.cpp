/*
 * Runs a CTokenCutter over each statement of a StatementMap, either keeping its tokens and skipped
 * blanks in rows (Analyze) or only making its log records (Scan). Cut is the one path for both. It
 * cuts the statement, reports an unclosed quote as a SyntaxError, and logs a bounded Info listing
 * of the tokens when Info records are kept and no error is held. CutEach stops at the first
 * statement whose Cut returns false. Because Cut tests the data object's error state, an Error
 * record logged before lexing also stops it.
 */
#include "passes/lexer/Lexer.h"

#include <string>

#include "language/CompileLogInfo.h"
#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/Token.h"
#include "passes/lexer/TokenCutter.h"

namespace LanugageV4 {

namespace {

// The token listing, the texts two blanks apart, as far as its record shows it: a
// statement of megabytes is listed in a few kilobytes. It stops on a blank, so
// that its record shows it as it would show the whole listing.
class Listing {
public:
    void Add(const CTokenCutter& cutter)
    {
        if (full)
            return;
        if (added) {
            // The length is tested before the separator is added, so the listing can pass
            // kShownAtMost by one token's text.
            if (text.size() >= CCompileLogInfo::kShownAtMost) {
                text += ' ';
                full = true;
                return;
            }
            text += "  ";
        }
        added = true;
        cutter.AppendText(text);
    }
    bool Full() const { return full; }

    std::string text;

private:
    bool added = false;
    bool full = false;
};

} // namespace

class CLexer::CLexerPrivate {
public:
    explicit CLexerPrivate(CLanguageData* data) : data(data), operators(*data->GetOperatorData()) {}
    virtual ~CLexerPrivate() = default;

    // Cuts one statement; without rows to fill, only its records are made.
    bool Cut(std::string_view text, int srcRowNo, int rowNo, std::vector<CToken*>* tokens,
             std::vector<CToken*>* skipped);
    bool CutEach(const StatementMap& statements, std::vector<std::vector<CToken*>>* rows,
                 std::vector<std::vector<CToken*>>* skippedRows);

    CLanguageData* data;

private:
    void UnclosedQuote(const CTokenCutter& cutter);

    const COperatorData& operators;
};

// The token listing is built only when its Info record will be kept.
bool CLexer::CLexerPrivate::Cut(std::string_view text, int srcRowNo, int rowNo, std::vector<CToken*>* tokens,
                                std::vector<CToken*>* skipped)
{
    CTokenCutter cutter(operators, text, srcRowNo, rowNo);
    // The cutter finds an unclosed quote when it is constructed, so this is known before any token
    // is cut.
    const bool listed = !cutter.HasUnclosedQuote() && !data->HasErr() && data->IsEmitted(LEVEL_INFO);
    Listing listing;
    // When there are no rows to fill and no listing to make, nothing is cut; Scan then costs only
    // the quote search.
    if (tokens || listed) {
        while (cutter.Advance()) {
            // When only a listing is being made, cutting stops once it is full. When tokens are
            // collected, the whole statement is still cut.
            if (tokens)
                (cutter.IsBlank() ? skipped : tokens)->push_back(cutter.MakeToken());
            else if (listing.Full())
                break;
            if (listed && !cutter.IsBlank())
                listing.Add(cutter);
        }
    }
    // The report comes after cutting, so a statement with an unclosed quote still gets its tokens
    // appended.
    if (cutter.HasUnclosedQuote())
        UnclosedQuote(cutter);
    // This fails on any Error record the data object holds, including ones from earlier
    // statements, and then no listing is logged.
    if (data->HasErr())
        return false;
    if (listed)
        data->Logout(LEVEL_INFO, MODULE_LEXER, listing.text);
    return true;
}

void CLexer::CLexerPrivate::UnclosedQuote(const CTokenCutter& cutter)
{
    data->Logout(LEVEL_ERROR, MODULE_LEXER, ErrorCode::SyntaxError, cutter.GetSrcRowNo(), cutter.UnclosedQuotePos(),
                 {{"tokenValue", OperatorDefine::Quotes}});
}

bool CLexer::CLexerPrivate::CutEach(const StatementMap& statements, std::vector<std::vector<CToken*>>* rows,
                                    std::vector<std::vector<CToken*>>* skippedRows)
{
    for (const auto& [row, text] : statements) {
        std::vector<CToken*>* tokens = nullptr;
        std::vector<CToken*>* skipped = nullptr;
        // The rows are appended before Cut, so a failing statement still has its rows. A non-null
        // rows implies a non-null skippedRows, since Analyze passes both.
        if (rows) {
            tokens = &rows->emplace_back();
            skipped = &skippedRows->emplace_back();
        }
        // The statement's row number is used as both its source row and its row.
        if (!Cut(text, row, row, tokens, skipped))
            return false;
    }
    return true;
}

CLexer::CLexer(CLanguageData* data) : d(new CLexerPrivate(data)) {}

CLexer::~CLexer()
{
    delete d;
}

bool CLexer::Analyze(const StatementMap& statements, std::vector<std::vector<CToken*>>& rows,
                     std::vector<std::vector<CToken*>>& skippedRows)
{
    return d->CutEach(statements, &rows, &skippedRows);
}

bool CLexer::Analyze(const StatementMap& statements, std::vector<std::vector<CToken*>>& rows)
{
    std::vector<std::vector<CToken*>> skippedRows;
    const bool result = Analyze(statements, rows, skippedRows);
    CToken::ReleaseTokens(skippedRows);
    return result;
}

bool CLexer::Analyze(CToken* token, std::vector<CToken*>& tokens)
{
    // A null token returns false without logging anything.
    if (!token)
        return false;
    std::vector<CToken*> skipped;
    // The new tokens keep the source token's row numbers; only their positions start again at 0.
    const bool result = d->Cut(token->GetTokenValue(), token->GetSrcRowNo(), token->GetRowNo(), &tokens, &skipped);
    CToken::ReleaseTokens(skipped);
    return result;
}

bool CLexer::Scan(const StatementMap& statements)
{
    return d->CutEach(statements, nullptr, nullptr);
}

} // namespace LanugageV4
