#include "passes/lexer/TokenCutter.h"

#include <cstring>

#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/Token.h"

namespace LanugageV4 {

namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The byte after the character that starts at i, as the text codec steps.
size_t CharacterEnd(std::string_view text, size_t i)
{
    if (IsAscii(text[i]))
        return i + 1;
    CStringUtil::DecodeUtf8Character(text, i);
    return i;
}

} // namespace

CTokenCutter::CTokenCutter(const COperatorData& operators, std::string_view text, int srcRowNo, int rowNo)
    : operators(operators),
      text(text),
      srcRowNo(srcRowNo),
      rowNo(rowNo),
      unclosedQuote(FindUnclosedQuote())
{
    FindNextSymbol();
}

// A double quote with no backslash before it: one that opens or closes a literal.
bool CTokenCutter::IsQuoteMark(size_t at) const
{
    return text[at] == kQuote && (at == 0 || text[at - 1] != kEscape);
}

// Every double quote is a symbol of its own, and the token before it ends with the
// byte before it: a symbol is ASCII, which no UTF-8 sequence holds.
size_t CTokenCutter::QuoteMarkFrom(size_t from) const
{
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, kQuote, text.size() - from);
        if (found == nullptr)
            return std::string_view::npos;
        const size_t quote = static_cast<const char*>(found) - text.data();
        if (IsQuoteMark(quote))
            return quote;
        from = quote + 1;
    }
    return std::string_view::npos;
}

// Quote marks pair up in order; a last one left alone is no error as the last
// character of the statement, where it stays an operator.
size_t CTokenCutter::FindUnclosedQuote() const
{
    constexpr size_t kNone = std::string_view::npos;
    size_t open = kNone;
    for (size_t quote = QuoteMarkFrom(0); quote != kNone; quote = QuoteMarkFrom(quote + 1))
        open = open == kNone ? quote : kNone;
    const bool lastCharacter = open == text.size() - 1;
    return lastCharacter ? kNone : open;
}

int CTokenCutter::CharactersIn(size_t from, size_t to) const
{
    int characters = 0;
    for (; from < to; from = CharacterEnd(text, from))
        ++characters;
    return characters;
}

int CTokenCutter::UnclosedQuotePos() const
{
    return HasUnclosedQuote() ? CharactersIn(0, unclosedQuote) : -1;
}

// The table tries a two-character symbol before its one-character prefix.
void CTokenCutter::FindNextSymbol()
{
    symbolAt = at;
    nextSymbol = operators.FindOperator(text, symbolAt);
}

bool CTokenCutter::Advance()
{
    if (at == text.size())
        return false;
    begin = at;
    tokenPos = pos;
    if (at == symbolAt) {
        // Quote marks pair up in order and each literal is passed whole, so a quote
        // mark met here opens a literal, or is the lone last character.
        const bool opens = !HasUnclosedQuote() && IsQuoteMark(at);
        const size_t close = opens ? QuoteMarkFrom(at + 1) : std::string_view::npos;
        if (close != std::string_view::npos)
            CutLiteral(close);
        else
            CutSymbol();
        FindNextSymbol();
    } else if (CStringUtil::IsBlankCharacter(text[at])) {
        kind = KIND_BLANK;
        ++at;
        ++pos;
    } else {
        CutRun();
    }
    end = at;
    return true;
}

void CTokenCutter::CutSymbol()
{
    kind = KIND_OPERATOR;
    symbol = nextSymbol;
    const size_t length = symbol->GetName().size();
    at += length;
    pos += static_cast<int>(length);
}

void CTokenCutter::CutLiteral(size_t close)
{
    kind = KIND_TEXT;
    pos += CharactersIn(at, close + 1);
    at = close + 1;
}

// Ordinary characters up to the next symbol or blank.
void CTokenCutter::CutRun()
{
    kind = KIND_TEXT;
    while (at < symbolAt && !CStringUtil::IsBlankCharacter(text[at])) {
        at = CharacterEnd(text, at);
        ++pos;
    }
}

// A well-formed run goes in as it is; an ill-formed sequence as U+FFFD.
void CTokenCutter::AppendText(std::string& out) const
{
    if (kind == KIND_OPERATOR) {
        out += symbol->GetName();
        return;
    }
    for (size_t i = begin; i < end;) {
        size_t ascii = i;
        while (ascii < end && IsAscii(text[ascii]))
            ++ascii;
        out.append(text.substr(i, ascii - i));
        i = ascii < end ? CStringUtil::AppendUtf8Character(text, ascii, out) : ascii;
    }
}

CToken* CTokenCutter::MakeToken() const
{
    std::string value;
    AppendText(value);
    CToken* token =
        new CToken(std::move(value), tokenPos, srcRowNo, rowNo, kind == KIND_OPERATOR ? TOKEN_OPERATOR : TOKEN_UNKNOWN);
    if (kind == KIND_BLANK)
        token->SetSkip();
    return token;
}

} // namespace LanugageV4
