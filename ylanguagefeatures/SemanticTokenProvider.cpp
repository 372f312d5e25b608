#include "ylanguagefeatures/SemanticTokenProvider.h"

#include <exception>

#include "ylanguagefeatures/SemanticTokenProviderPrivate.h"

namespace LanugageV4 {

CSemanticTokenProvider::CSemanticTokenProvider(CSemanticTokenProviderBuilder* builder,
                                               const std::string& partialInputTxt)
    : d(new CSemanticTokenProviderPrivate(builder, partialInputTxt))
{
}

CSemanticTokenProvider::~CSemanticTokenProvider()
{
    delete d;
}

void CSemanticTokenProvider::SetPartiallnputTxt(const std::string& text)
{
    d->partialInputTxt = text;
}

CSemanticTokens* CSemanticTokenProvider::GetSemanticTokens(const std::string& statement)
{
    try {
        return d->GetSemanticTokens(statement);
    } catch (const std::exception&) {
        // Only exhausted memory gets here: the editor sees a failed call with its
        // record, never a throw. The record itself may fail to allocate: then it is lost.
        try {
            d->LogOutOfMemory();
        } catch (const std::exception&) {
        }
        return nullptr;
    }
}

CCompileLogInfo* CSemanticTokenProvider::SemanticTokenProviderGetErr()
{
    return d->GetErr();
}

} // namespace LanugageV4
