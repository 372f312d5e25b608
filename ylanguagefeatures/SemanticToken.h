#ifndef YLANGUAGEFEATURES_SEMANTICTOKEN_H
#define YLANGUAGEFEATURES_SEMANTICTOKEN_H

#include <string>
#include <vector>

namespace LanugageV4 {

// What a piece of a statement is, for an editor to colour it.
enum TOKENTYPE : int {
    TOKENTYPE_OTHER = 0,
    TOKENTYPE_VARIABLE = 1,
    TOKENTYPE_CONSTANT = 2,
    TOKENTYPE_OPERATOR = 3,
    TOKENTYPE_FUNCTION = 4,
    TOKENTYPE_EXPRESSION = 255 // a token with children
};

// The role a token plays under its parent.
enum CHILDTYPE : int {
    CHILDTYPE_SEPARATOR = 0, // a bracket, a comma, or a leaf that stands alone
    CHILDTYPE_EXPRESSION = 1,
    CHILDTYPE_OPERAND = 2,
    CHILDTYPE_OPERATOR = 3, // also the operand written alone inside brackets
    CHILDTYPE_FUNCTION_NAME = 4
};

// One node of a token tree: the stretch of source it covers, that stretch as the
// analysis left it, and its kind and role. A token owns its children.
class CSemanticToken {
public:
    CSemanticToken();
    virtual ~CSemanticToken();
    CSemanticToken(const CSemanticToken&) = delete;
    CSemanticToken& operator=(const CSemanticToken&) = delete;

    const std::string& GetSrcValue() const;
    const std::string& GetTokenValue() const;
    // -1 in every token the provider makes: positions count within the statement.
    int GetSrcRow() const;
    // The first character's position in the statement, in characters.
    int GetSrcPos() const;
    TOKENTYPE GetTokenType() const;
    CHILDTYPE GetChildType() const;
    std::vector<CSemanticToken*>& GetChildren();

    void SetSrcValue(const std::string& value);
    void SetTokenValue(const std::string& value);
    void SetSrcRow(int row);
    void SetSrcPos(int pos);
    void SetTokenType(TOKENTYPE type);
    void SetChildType(CHILDTYPE type);
    // Appends one child and takes it over; a null child is ignored.
    void SetChildren(CSemanticToken* child);

    class CSemanticTokenPrivate;

private:
    CSemanticTokenPrivate* d;
};

} // namespace LanugageV4

#endif
