#include "passes/sensecheck/ActionCheck.h"

#include <algorithm>
#include <climits>
#include <string>

#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/SyntaxTreeNode.h"
#include "language/SyntaxTreeVistor.h"
#include "language/Token.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

bool Is(CSyntaxTreeNode* node, const std::string& symbol)
{
    CToken* token = node->GetToken();
    return token->GetTokenType() == TOKEN_OPERATOR && token->GetTokenValue() == symbol;
}

bool IsCall(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType() == TOKEN_FUNCTION;
}

// The action as written, less its blanks. A node's opening brackets are the first
// half of its bracket list; a call's own pair is the innermost one.
void AppendWritten(CSyntaxTreeNode* node, std::string& text)
{
    const std::vector<CSyntaxTreeNode*>& children = node->GetChilds();
    const bool call = IsCall(node);
    size_t wrapping = node->GetBrackets().size() / 2;
    if (call && wrapping > 0)
        --wrapping;
    text.append(wrapping, '(');
    const std::string& word = node->GetToken()->GetSrcValue();
    if (call) {
        text += word + OperatorDefine::LeftParenthesis;
        for (size_t i = 0; i < children.size(); ++i) {
            if (i > 0)
                text += OperatorDefine::FuntioncParamSplit;
            AppendWritten(children[i], text);
        }
        text += OperatorDefine::RightParenthesis;
    } else if (children.size() == 2) {
        AppendWritten(children[0], text);
        text += word;
        AppendWritten(children[1], text);
    } else {
        text += word;
    }
    text.append(wrapping, ')');
}

} // namespace

class CActionCheck::CActionCheckPrivate {
public:
    explicit CActionCheckPrivate(CLanguageData* data) : data(data) {}
    virtual ~CActionCheckPrivate() = default;

    // The actions of a result side: both branches of a ":", each a list joined by ";".
    void CheckActions(CSyntaxTreeNode* node)
    {
        if (Is(node, OperatorDefine::TrueFalseSplit) || Is(node, OperatorDefine::ResultSplit)) {
            for (CSyntaxTreeNode* part : node->GetChilds())
                CheckActions(part);
            return;
        }
        if (!IsCall(node) && !Is(node, OperatorDefine::Assign))
            Warn(node);
    }

private:
    void Warn(CSyntaxTreeNode* action)
    {
        std::string written;
        AppendWritten(action, written);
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
