#include "passes/precompile/PreCompiler.h"

#include "seedtables/LanguageData.h"

namespace LanugageV4 {

class CPreCompiler::CPreCompilerPrivate {
public:
    explicit CPreCompilerPrivate(CLanguageData* data) : data(data) {}
    virtual ~CPreCompilerPrivate() = default;

    CLanguageData* data;
};

CPreCompiler::CPreCompiler(CLanguageData* data) : d(new CPreCompilerPrivate(data)) {}

CPreCompiler::~CPreCompiler()
{
    delete d;
}

void CPreCompiler::PreCompile(std::map<int, std::string>& statements)
{
    for (const auto& statement : statements)
        d->data->Logout(LEVEL_DEBUG, MODULE_PRECOMPILE, statement.second);
}

} // namespace LanugageV4
