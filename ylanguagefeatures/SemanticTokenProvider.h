#ifndef YLANGUAGEFEATURES_SEMANTICTOKENPROVIDER_H
#define YLANGUAGEFEATURES_SEMANTICTOKENPROVIDER_H

#include <string>

#include "language/CompileLogInfo.h"
#include "ylanguagefeatures/SemanticTokens.h"

namespace LanugageV4 {

class CSemanticTokenProviderBuilder;

// Tells an editor the structure of one rule-language statement: the front half
// of the compiler (table loading, precompile, lexer, parser, semantic check) runs
// over the declaring tables and the statement, and the statement's four parts
// come back as token trees. The provider owns every result it returns; each stays
// valid until the provider is deleted.
class CSemanticTokenProvider {
public:
    // A null builder gives an empty configuration, no callback and the source id "".
    explicit CSemanticTokenProvider(CSemanticTokenProviderBuilder* builder = nullptr,
                                    const std::string& partialInputTxt = "");
    virtual ~CSemanticTokenProvider();
    CSemanticTokenProvider(const CSemanticTokenProvider&) = delete;
    CSemanticTokenProvider& operator=(const CSemanticTokenProvider&) = delete;

    // The rule-language tables (without a statement table) that every statement is read after.
    void SetPartiallnputTxt(const std::string& text);
    // The four parts of the statement, or null; on null the reason, when there is
    // one, is SemanticTokenProviderGetErr(): callers test it for null.
    CSemanticTokens* GetSemanticTokens(const std::string& statement);
    // The Error record of the last call, or null; it belongs to the provider.
    CCompileLogInfo* SemanticTokenProviderGetErr();

    class CSemanticTokenProviderPrivate;

private:
    CSemanticTokenProviderPrivate* d;
};

} // namespace LanugageV4

#endif
