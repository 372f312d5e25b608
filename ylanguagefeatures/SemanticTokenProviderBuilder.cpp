/*
 * Holds the settings a provider starts from: a copy of the compiler configuration, the log
 * context, the log callback and its user data. Build hands this builder to a new provider, whose
 * constructor copies each setting through the getters, so settings changed later reach only
 * providers built later, and the builder may be deleted once Build returns.
 */
#include "ylanguagefeatures/SemanticTokenProviderBuilder.h"

#include "ylanguagefeatures/SemanticTokenProvider.h"

namespace LanugageV4 {

class CSemanticTokenProviderBuilder::CSemanticTokenProviderBuilderPrivate {
public:
    CSemanticTokenProviderBuilderPrivate() = default;
    virtual ~CSemanticTokenProviderBuilderPrivate() = default;

    std::map<YConfigType, std::string> config;
    std::string logCtx;
    // Null until SetLogout; a provider built before that gets a logger with no callback.
    CompileLogCallBack callback = nullptr;
    void* userData = nullptr;
};

CSemanticTokenProviderBuilder::CSemanticTokenProviderBuilder() : d(new CSemanticTokenProviderBuilderPrivate()) {}

CSemanticTokenProviderBuilder::~CSemanticTokenProviderBuilder()
{
    delete d;
}

void CSemanticTokenProviderBuilder::SetConfig(std::map<YConfigType, std::string>& config)
{
    d->config = config;
}

void CSemanticTokenProviderBuilder::SetLogout(const std::string& logCtx, CompileLogCallBack callback, void* userData)
{
    d->logCtx = logCtx;
    d->callback = callback;
    d->userData = userData;
}

std::map<YConfigType, std::string>& CSemanticTokenProviderBuilder::GetConfig()
{
    return d->config;
}

CompileLogCallBack CSemanticTokenProviderBuilder::GetLogCallback()
{
    return d->callback;
}

const std::string& CSemanticTokenProviderBuilder::GetLogCtx()
{
    return d->logCtx;
}

void* CSemanticTokenProviderBuilder::GetUserData()
{
    return d->userData;
}

CSemanticTokenProvider* CSemanticTokenProviderBuilder::Build()
{
    return new CSemanticTokenProvider(this, std::string());
}

} // namespace LanugageV4
