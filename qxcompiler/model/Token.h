#ifndef QXCOMPILER_MODEL_TOKEN_H
#define QXCOMPILER_MODEL_TOKEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "language/BlockPool.h"

namespace QuixaLanugage {

// Kind of a token of a home-automation statement.
enum TokenTypeE : int {
    // Operator words, words ended by a structural character or an operator, and
    // plain operands once parsed; the default.
    TOKEN_TYPE_WORD = 0,
    // A name directly followed by "(".
    TOKEN_TYPE_CALL = 1,
    // "@", "?", "!", blanks, words ended by a blank or the end of the text, and
    // quoted strings joined from several tokens.
    TOKEN_TYPE_MARK = 2,
    // The "@" the compiler puts between a statement's 条件 and 结果 cells, told
    // from one written in a cell.
    TOKEN_TYPE_JOIN = 3,
    // The "?" the compiler puts between the event and the participating condition
    // of a token list, told from one written in a part.
    TOKEN_TYPE_SPLIT = 4
};

// Whether the lexer found the token among the operator words of the glossary.
enum GlossaryClass : int { GLOSSARY_NONE = -1, GLOSSARY_OPERATOR = 0 };

// One piece of a statement: its text as cut and as it currently stands, its text
// in the rule language, where it stands and what kind it is. A statement is cut
// into a token for every word and mark: tokens come from a pool of their own.
class CToken : public LanugageV4::CPooled<CToken> {
public:
    CToken();
    explicit CToken(const std::string& text);
    CToken(const std::string& text, int pos, int row);
    CToken(const std::string& text, int pos, int srcRow, int row);
    CToken(const std::string& text, int pos, int row, TokenTypeE type);
    // The text is taken over, since a token's text may be as long as its statement.
    CToken(std::string text, int pos, int srcRow, int row, TokenTypeE type, GlossaryClass cls);
    CToken(std::string text, int pos, int srcRow, int row, TokenTypeE type, GlossaryClass cls, const std::string& id,
           int logicNo);
    // Takes over the text, the position and the rows only; Copy is the full copy.
    CToken(const CToken& other);
    CToken& operator=(const CToken&) = delete;
    ~CToken();

    const std::string& GetSrcValue() const;
    const std::string& GetTokenValue() const;
    const std::string& GetBasicValue() const;
    const std::string& GetTokenID() const;
    int GetSrcRowNo() const;
    int GetRowNo() const;
    int GetPos() const;
    int GetLogicNo() const;
    TokenTypeE GetTokenType() const;
    GlossaryClass GetClassType() const;
    bool IsSkip() const;

    void SetTokenValue(const std::string& value);
    void SetBasicValue(const std::string& value);
    void SetTokenID(const std::string& id);
    void SetTokenType(TokenTypeE type);
    void SetPos(int pos);
    void SetRowNo(int row);
    void SetLogicNo(int logicNo);
    // A skipped token is a blank; the mark cannot be taken back.
    void SetSkip();

    // A new token equal to this one in everything but the skip mark.
    CToken* Copy() const;
    // "   Token[srcValue:<text>; pos:<pos>; rowNo:<source row>] "
    std::string ToString() const;

    static void ReleaseTokens(std::vector<CToken*>& tokens);
    static void ReleaseTokens(std::vector<std::vector<CToken*>>& lists);
    // Whether the text is one of the characters "@", "?" and "!" that give a
    // statement its structure, each a token of its own.
    static bool IsStructural(const std::string& text);
    // Whether the token is the "@" that joins a statement's 条件 and 结果 cells.
    static bool IsCellJoin(const CToken* token);
    // Whether the token is the "?" that a token list puts between its two conditions.
    static bool IsPartSplit(const CToken* token);

private:
    // What few tokens hold: the text as cut once the current text differs from it,
    // a rule-language text, an id, a row other than the source row. A statement is cut into a token for every word
    // and mark, so a token keeps these apart rather than four texts each.
    struct Rare;
    Rare& RareOf();

    std::string tokenValue;
    Rare* rare;
    int srcRowNo;
    int pos;
    int logicNo;
    std::uint8_t tokenType;
    std::int8_t classType;
    bool skip;
};

} // namespace QuixaLanugage

#endif
