#ifndef YLANGUAGEFEATURES_SEMANTICTOKENPROVIDERBUILDER_H
#define YLANGUAGEFEATURES_SEMANTICTOKENPROVIDERBUILDER_H

#include <map>
#include <string>

#include "language/LanguageLogger.h"
#include "seedtables/YConfigType.h"

namespace LanugageV4 {

class CSemanticTokenProvider;

// Collects the settings every provider it builds starts from: the compiler
// configuration and where the log records go.
class CSemanticTokenProviderBuilder {
public:
    CSemanticTokenProviderBuilder();
    virtual ~CSemanticTokenProviderBuilder();
    CSemanticTokenProviderBuilder(const CSemanticTokenProviderBuilder&) = delete;
    CSemanticTokenProviderBuilder& operator=(const CSemanticTokenProviderBuilder&) = delete;

    // Keeps a copy of the map.
    void SetConfig(std::map<YConfigType, std::string>& config);
    void SetLogout(const std::string& logCtx, CompileLogCallBack callback, void* userData);

    std::map<YConfigType, std::string>& GetConfig();
    CompileLogCallBack GetLogCallback();
    const std::string& GetLogCtx();
    void* GetUserData();

    // A provider with these settings and no partial input text; the caller deletes it.
    CSemanticTokenProvider* Build();

    class CSemanticTokenProviderBuilderPrivate;

private:
    CSemanticTokenProviderBuilderPrivate* d;
};

} // namespace LanugageV4

#endif
