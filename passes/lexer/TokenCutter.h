#ifndef PASSES_TOKENCUTTER_H
#define PASSES_TOKENCUTTER_H

#include <cstddef>
#include <string>
#include <string_view>

namespace LanugageV4 {

class COperator;
class COperatorData;
class CToken;

// Cuts one statement text into its tokens one at a time, as a reader asks for
// them: operator symbols (type 3), runs of other characters, string literals from
// an opening to a closing double quote and single blanks (all unclassified). So a
// reader that stops early has cut no more than it read. Positions count the
// characters of the statement, each ill-formed UTF-8 sequence being one as the
// text codec reads it. A double quote opens or closes a literal unless a backslash
// stands right before it; a statement whose last opening quote is never closed and
// is not its last character is cut with no literal merged, for the lexer to report.
class CTokenCutter {
public:
    // The text must outlive the cutter.
    CTokenCutter(const COperatorData& operators, std::string_view text, int srcRowNo, int rowNo);

    // Moves to the next token; false at the end of the text.
    bool Advance();

    bool IsBlank() const { return kind == KIND_BLANK; }
    // A new token for the current one, a blank marked skipped; the caller owns it.
    CToken* MakeToken() const;
    // Appends the current token's text.
    void AppendText(std::string& out) const;

    // Whether an opening quote is never closed, and so no literal is merged.
    bool HasUnclosedQuote() const { return unclosedQuote != std::string_view::npos; }
    // The character position of that quote.
    int UnclosedQuotePos() const;
    int GetSrcRowNo() const { return srcRowNo; }

private:
    enum Kind { KIND_OPERATOR, KIND_BLANK, KIND_TEXT };

    bool IsQuoteMark(size_t at) const;
    size_t QuoteMarkFrom(size_t from) const;
    size_t FindUnclosedQuote() const;
    int CharactersIn(size_t begin, size_t end) const;
    void FindNextSymbol();
    void CutSymbol();
    void CutLiteral(size_t close);
    void CutRun();

    const COperatorData& operators;
    const std::string_view text;
    const int srcRowNo;
    const int rowNo;
    const size_t unclosedQuote;

    // Where the next token begins, in bytes and in characters.
    size_t at = 0;
    int pos = 0;
    // The next symbol at or after `at`, and where it stands (the end of the text for none).
    const COperator* nextSymbol = nullptr;
    size_t symbolAt = 0;

    // The current token: its bytes, its position and its kind (and symbol).
    size_t begin = 0;
    size_t end = 0;
    int tokenPos = 0;
    Kind kind = KIND_TEXT;
    const COperator* symbol = nullptr;
};

} // namespace LanugageV4

#endif
