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

void CPreCompiler::PreCompile(const StatementMap& statements)
{
    // Each statement is copied into its record, as far as the record shows it, only
    // when the record will be kept.
    if (!d->data->IsEmitted(LEVEL_DEBUG))
        return;
    for (const auto& statement : statements)
        d->data->Logout(LEVEL_DEBUG, MODULE_PRECOMPILE, std::string(CCompileLogInfo::ShownPart(statement.second)));
}

} // namespace LanugageV4
