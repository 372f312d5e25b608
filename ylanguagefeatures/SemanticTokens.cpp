/*
 * Keeps the four part trees of one statement behind reference-to-pointer accessors, so a caller
 * stores a tree by assigning through the accessor; the private part deletes whichever are set when
 * the object is destroyed.
 */
#include "ylanguagefeatures/SemanticTokens.h"

namespace LanugageV4 {

class CSemanticTokens::CSemanticTokensPrivate {
public:
    CSemanticTokensPrivate() = default;
    virtual ~CSemanticTokensPrivate()
    {
        delete eventCondition;
        delete actionCondition;
        delete trueAction;
        delete falseAction;
    }

    CSemanticToken* eventCondition = nullptr;
    CSemanticToken* actionCondition = nullptr;
    CSemanticToken* trueAction = nullptr;
    CSemanticToken* falseAction = nullptr;
};

CSemanticTokens::CSemanticTokens() : d(new CSemanticTokensPrivate()) {}

CSemanticTokens::~CSemanticTokens()
{
    delete d;
}

// Assigning over a pointer already set does not delete the old tree.
CSemanticToken*& CSemanticTokens::GetEventCondition()
{
    return d->eventCondition;
}

CSemanticToken*& CSemanticTokens::GetActionCondition()
{
    return d->actionCondition;
}

CSemanticToken*& CSemanticTokens::GetTrueAction()
{
    return d->trueAction;
}

CSemanticToken*& CSemanticTokens::GetFalseAction()
{
    return d->falseAction;
}

} // namespace LanugageV4
