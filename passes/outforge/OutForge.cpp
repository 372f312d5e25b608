/*
 * Puts each statement's condition part into "?" form and logs the tree through a listing that the
 * object keeps. When the root's first child is already "?", the tree is only logged. Otherwise the
 * existing condition moves under a new "?" node beside a constant true leaf, and that node takes
 * the condition's place.
 */
#include "passes/outforge/OutForge.h"

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/Operator.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "language/TreeListing.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

class COutForge::COutForgePrivate {
public:
    explicit COutForgePrivate(CLanguageData* data)
        : data(data),
          listing(data ? data->GetLogHandle() : nullptr, LEVEL_INFO, MODULE_OUTFORGE, true)
    {
    }
    virtual ~COutForgePrivate() = default;

    bool ToTargetCode(CSyntaxTreeNode* root);

private:
    static void AddParticipatingCondition(CSyntaxTreeNode* root);

    CLanguageData* data;
    // Kept between statements so that its room is reused.
    CTreeListing listing;
};

COutForge::COutForge(CLanguageData* data) : d(new COutForgePrivate(data)) {}

COutForge::~COutForge()
{
    delete d;
}

bool COutForge::ToTargetCode(CSyntaxTreeNode* root)
{
    return d->ToTargetCode(root);
}

bool COutForge::COutForgePrivate::ToTargetCode(CSyntaxTreeNode* root)
{
    if (!root) {
        data->Logout(LEVEL_ERROR, MODULE_OUTFORGE, "EOutForge node is null \n");
        return false;
    }
    CNodeList& childs = root->GetChilds();
    // A root with no children is logged unchanged.
    if (!childs.empty() && childs.front()->GetToken()->GetTokenValue() != OperatorDefine::ConditionSplit)
        AddParticipatingCondition(root);

    listing.Log(root);
    return true;
}

// The condition C becomes "?" over C and the constant true, at the rows of the root.
void COutForge::COutForgePrivate::AddParticipatingCondition(CSyntaxTreeNode* root)
{
    CToken* rootToken = root->GetToken();
    int srcRowNo = rootToken->GetSrcRowNo();
    int rowNo = rootToken->GetRowNo();
    CSyntaxTreeNode* condition = root->GetChilds().front();

    // The new tokens have position -1 and copy both row numbers from the root, so records about
    // them point at the statement.
    CSyntaxTreeNode* split = new CSyntaxTreeNode(
        new CToken(OperatorDefine::ConditionSplit, -1, srcRowNo, rowNo, TOKEN_OPERATOR), root, nullptr);
    CSyntaxTreeNode* alwaysTrue =
        new CSyntaxTreeNode(new CToken("true", -1, srcRowNo, rowNo, TOKEN_CONST), split, new CBasicData(true));
    // The leaf gets a bool value and a bool return type, like a folded constant.
    alwaysTrue->SetReturnType(TYPE_BOOL);

    split->Add(condition);
    split->Add(alwaysTrue);
    root->Remove(condition);
    // Inserting at position 0 keeps the condition part as the root's first child, ahead of the
    // result.
    root->Insert(0, split);
}

} // namespace LanugageV4
