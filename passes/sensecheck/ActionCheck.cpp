#include "passes/sensecheck/ActionCheck.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/SyntaxTreeNode.h"
#include "language/SyntaxTreeVistor.h"
#include "language/Token.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

bool Is(CSyntaxTreeNode* node, std::string_view symbol)
{
    CToken* token = node->GetToken();
    return token->GetTokenType() == TOKEN_OPERATOR && token->GetTokenValue() == symbol;
}

bool IsCall(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType() == TOKEN_FUNCTION;
}

// A piece of an action's text: a node still to write, or a text as it is.
struct Piece {
    CSyntaxTreeNode* node;
    std::string text;
};

// The pieces of one node in text order. A node's opening brackets are the first
// half of its bracket list; a call's own pair is the innermost one.
void AddPieces(CSyntaxTreeNode* node, std::vector<Piece>& pieces)
{
    const CNodeList& children = node->GetChilds();
    const bool call = IsCall(node);
    size_t wrapping = node->GetBrackets().size() / 2;
    if (call && wrapping > 0)
        --wrapping;
    pieces.push_back({nullptr, std::string(wrapping, '(')});
    const std::string& word = node->GetToken()->GetSrcValue();
    if (call) {
        pieces.push_back({nullptr, word + OperatorDefine::LeftParenthesis});
        for (size_t i = 0; i < children.size(); ++i) {
            if (i > 0)
                pieces.push_back({nullptr, OperatorDefine::FuntioncParamSplit});
            pieces.push_back({children[i], ""});
        }
        pieces.push_back({nullptr, OperatorDefine::RightParenthesis});
    } else if (children.size() == 2) {
        pieces.push_back({children[0], ""});
        pieces.push_back({nullptr, word});
        pieces.push_back({children[1], ""});
    } else {
        pieces.push_back({nullptr, word});
    }
    pieces.push_back({nullptr, std::string(wrapping, ')')});
}

// The action as written, less its blanks. An action is as deep as its statement
// nests, so the pieces still to write wait in a list instead of on the stack.
std::string Written(CSyntaxTreeNode* action)
{
    std::string text;
    std::vector<Piece> pending{{action, ""}};
    std::vector<Piece> pieces;
    while (!pending.empty()) {
        Piece piece = std::move(pending.back());
        pending.pop_back();
        if (piece.node == nullptr) {
            text += piece.text;
            continue;
        }
        pieces.clear();
        AddPieces(piece.node, pieces);
        std::move(pieces.rbegin(), pieces.rend(), std::back_inserter(pending));
    }
    return text;
}

} // namespace

class CActionCheck::CActionCheckPrivate {
public:
    explicit CActionCheckPrivate(CLanguageData* data) : data(data) {}
    virtual ~CActionCheckPrivate() = default;

    // The actions of a result side in their order: both branches of a ":", each a
    // list joined by ";", which may be as long as the statement. The list of the
    // parts still to look at serves every statement.
    void CheckActions(CSyntaxTreeNode* result)
    {
        pending.assign(1, result);
        while (!pending.empty()) {
            CSyntaxTreeNode* node = pending.back();
            pending.pop_back();
            if (Is(node, OperatorDefine::TrueFalseSplit) || Is(node, OperatorDefine::ResultSplit)) {
                const CNodeList& parts = node->GetChilds();
                pending.insert(pending.end(), parts.rbegin(), parts.rend());
            } else if (!IsCall(node) && !Is(node, OperatorDefine::Assign)) {
                Warn(node);
            }
        }
    }

private:
    void Warn(CSyntaxTreeNode* action)
    {
        const std::string written = Written(action);
        data->Logout(LEVEL_WARNING, MODULE_SENSECHECK, ErrorCode::ActionChangesNothing,
                     action->GetToken()->GetSrcRowNo(), FirstPosition(action), {{"tokenValue", written}});
    }

    // The visitor reaches a call's brackets but not its name, so an action that
    // opens with a call starts at the name.
    int FirstPosition(CSyntaxTreeNode* action)
    {
        int low = INT_MAX;
        int high = INT_MIN;
        visitor.InOrder(action, &low, &high);
        CSyntaxTreeNode* first = action;
        while (!IsCall(first) && !first->GetChilds().empty())
            first = first->GetChilds().front();
        return std::min(low, first->GetToken()->GetPos());
    }

    CLanguageData* data;
    CSyntaxTreeVistor visitor;
    std::vector<CSyntaxTreeNode*> pending;
};

CActionCheck::CActionCheck(CLanguageData* data) : d(new CActionCheckPrivate(data)) {}

CActionCheck::~CActionCheck()
{
    delete d;
}

// The root "@" holds the condition side and then the result side.
void CActionCheck::Analyze(const std::vector<CSyntaxTreeNode*>& trees)
{
    for (CSyntaxTreeNode* tree : trees) {
        if (tree && tree->GetChilds().size() == 2)
            d->CheckActions(tree->GetChilds()[1]);
    }
}

} // namespace LanugageV4
