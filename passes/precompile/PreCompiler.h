#ifndef PASSES_PRECOMPILER_H
#define PASSES_PRECOMPILER_H

#include "seedtables/LanguageData.h"

namespace LanugageV4 {

// First stage of a compile. It changes nothing yet: it echoes every statement
// at Debug level, so that a caller with a low log level sees what the compile
// starts from.
class CPreCompiler {
public:
    explicit CPreCompiler(CLanguageData* data);
    virtual ~CPreCompiler();
    CPreCompiler(const CPreCompiler&) = delete;
    CPreCompiler& operator=(const CPreCompiler&) = delete;

    // Logs each statement text in ascending row order; the map is not changed.
    void PreCompile(const StatementMap& statements);

private:
    class CPreCompilerPrivate;
    CPreCompilerPrivate* d;
};

} // namespace LanugageV4

#endif
