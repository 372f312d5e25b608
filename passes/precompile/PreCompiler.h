#ifndef PASSES_PRECOMPILER_H
#define PASSES_PRECOMPILER_H

#include <map>
#include <string>

namespace LanugageV4 {

class CLanguageData;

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
    void PreCompile(std::map<int, std::string>& statements);

private:
    class CPreCompilerPrivate;
    CPreCompilerPrivate* d;
};

} // namespace LanugageV4

#endif
