#ifndef LANGUAGE_TOKEN_H
#define LANGUAGE_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace LanugageV4 {

// Kinds of tokens; every token starts out unclassified.
enum TokenTypeE : int {
    TOKEN_VARIABLE = 1,
    TOKEN_CONST = 2,
    TOKEN_OPERATOR = 3,
    TOKEN_FUNCTION = 4,
    TOKEN_NAME = 5,
    TOKEN_UNKNOWN = 255
};

class CTokenText;

// One lexical unit of a statement. It keeps the text as it was cut (srcValue)
// beside the current text that later passes may replace (tokenValue), and the
// row in the source text beside the statement row the compiler numbers. A compile
// keeps a token for every node of every statement, so a token is a record of its
// own fields, 56 bytes. Its id, the number of a variable or function of the data,
// is held in the record while it is below 65535; the current text, which most
// tokens never get, and any other id are held apart and only once set.
class CToken {
public:
    CToken();
    explicit CToken(const std::string& text);
    CToken(const std::string& text, int pos, int rowNo);
    CToken(const std::string& text, int pos, int srcRowNo, int rowNo);
    CToken(const std::string& text, int pos, int rowNo, TokenTypeE type);
    CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type);
    CToken(const std::string& text, int pos, int srcRowNo, int rowNo, TokenTypeE type, const std::string& tokenID);
    // As above with the id "-1", taking over the text instead of copying it.
    CToken(std::string&& text, int pos, int srcRowNo, int rowNo, TokenTypeE type);
    // Takes only the source text, position and rows: the copy starts unclassified.
    CToken(const CToken& other);
    CToken& operator=(const CToken&) = delete;
    ~CToken();
    // From a pool of their own: a compile makes them by the hundred thousand.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    // A full copy (type, id and current text included) except the skip flag.
    CToken* Copy() const;

    const std::string& GetSrcValue() const;
    const std::string& GetTokenValue() const;
    void SetTokenValue(const std::string& value);
    int GetPos() const;
    void SetPos(int pos);
    int GetSrcRowNo() const;
    int GetRowNo() const;
    void SetRowNo(int rowNo);
    TokenTypeE GetTokenType() const;
    void SetTokenType(TokenTypeE type);
    std::string GetTokenID() const;
    void SetTokenID(const std::string& tokenID);
    bool IsSkip() const;
    void SetSkip();

    // "   Token[srcValue:<text>; pos:<pos>; rowNo:<source row>] "
    std::string ToString() const;

    // Delete every token (null entries are passed over) and empty the container.
    static void ReleaseTokens(std::vector<CToken*>& row);
    static void ReleaseTokens(std::vector<std::vector<CToken*>>& rows);

private:
    CTokenText& OwnTexts();

    std::string srcValue;
    CTokenText* texts = nullptr; // owned; null while neither a current text nor an id is held apart
    int srcRowNo;
    int rowNo;
    int pos;
    unsigned char tokenType; // a TokenTypeE, each of which fits a byte
    bool skip = false;
    std::uint16_t heldID = 0; // the id plus one while it is held here; 0 otherwise
};

} // namespace LanugageV4

#endif
