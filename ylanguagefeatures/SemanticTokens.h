#ifndef YLANGUAGEFEATURES_SEMANTICTOKENS_H
#define YLANGUAGEFEATURES_SEMANTICTOKENS_H

#include "ylanguagefeatures/SemanticToken.h"

namespace LanugageV4 {

// The four parts of one statement as token trees; a part the statement does not
// have is null. The object owns the trees stored through its accessors.
class CSemanticTokens {
public:
    CSemanticTokens();
    virtual ~CSemanticTokens();
    CSemanticTokens(const CSemanticTokens&) = delete;
    CSemanticTokens& operator=(const CSemanticTokens&) = delete;

    CSemanticToken*& GetEventCondition();
    // The participating condition.
    CSemanticToken*& GetActionCondition();
    CSemanticToken*& GetTrueAction();
    CSemanticToken*& GetFalseAction();

    class CSemanticTokensPrivate;

private:
    CSemanticTokensPrivate* d;
};

} // namespace LanugageV4

#endif
