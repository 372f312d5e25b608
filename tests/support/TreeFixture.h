// Small hand-built statement trees for the tree and visitor tests.
#ifndef TESTS_SUPPORT_TREEFIXTURE_H
#define TESTS_SUPPORT_TREEFIXTURE_H

#include <initializer_list>
#include <string>

#include "language/SyntaxTreeNode.h"

namespace treefixture {

using LanugageV4::CSyntaxTreeNode;
using LanugageV4::CToken;
using LanugageV4::TokenTypeE;

// Children are attached in list order through Add, which is also what sets each child's parent
// pointer that Prefix checks. A position of -1 and an id of "-1" are the defaults for a hand-built
// token.
inline CSyntaxTreeNode* Node(const std::string& text, TokenTypeE type, std::initializer_list<CSyntaxTreeNode*> childs,
                             int pos = -1, const std::string& id = "-1")
{
    CSyntaxTreeNode* node = new CSyntaxTreeNode(new CToken(text, pos, 1, 1, type, id), nullptr, nullptr);
    for (CSyntaxTreeNode* child : childs)
        node->Add(child);
    return node;
}

// The id comes before the position here, unlike Node's parameter order.
inline CSyntaxTreeNode* Var(const std::string& name, const std::string& id = "-1", int pos = -1)
{
    return Node(name, LanugageV4::TOKEN_VARIABLE, {}, pos, id);
}

inline CSyntaxTreeNode* Const(const std::string& text, int pos = -1)
{
    return Node(text, LanugageV4::TOKEN_CONST, {}, pos);
}

inline CSyntaxTreeNode* Op(const std::string& symbol, std::initializer_list<CSyntaxTreeNode*> childs, int pos = -1)
{
    return Node(symbol, LanugageV4::TOKEN_OPERATOR, childs, pos);
}

inline CSyntaxTreeNode* Call(const std::string& name, std::initializer_list<CSyntaxTreeNode*> args,
                             const std::string& id = "-1", int pos = -1)
{
    return Node(name, LanugageV4::TOKEN_FUNCTION, args, pos, id);
}

// A childless operator token built without an id argument.
inline CSyntaxTreeNode* Bracket(const std::string& text, int pos = -1)
{
    return new CSyntaxTreeNode(new CToken(text, pos, 1, 1, LanugageV4::TOKEN_OPERATOR), nullptr, nullptr);
}

// Prefix form a(b,c); "!parent" marks a child whose parent pointer is wrong.
inline std::string Prefix(CSyntaxTreeNode* node)
{
    // A null node prints as "null" rather than being dereferenced.
    if (node == nullptr)
        return "null";
    std::string text = node->GetToken()->GetTokenValue();
    if (node->GetChilds().empty())
        return text;
    text += "(";
    for (size_t i = 0; i < node->GetChilds().size(); ++i) {
        CSyntaxTreeNode* child = node->GetChilds()[i];
        if (i > 0)
            text += ",";
        text += Prefix(child);
        // The mark follows the child's whole subtree text, so in "+(a!parent,1)" it refers to "a".
        if (child != nullptr && child->GetParent() != node)
            text += "!parent";
    }
    return text + ")";
}

// Of a vector of nodes or of a node's own list.
template <typename NodeList>
std::string Values(const NodeList& nodes)
{
    std::string text;
    // A separator goes in only between values, so an empty list yields an empty string.
    for (CSyntaxTreeNode* node : nodes)
        text += (text.empty() ? "" : " ") + node->GetToken()->GetTokenValue();
    return text;
}

} // namespace treefixture

#endif
