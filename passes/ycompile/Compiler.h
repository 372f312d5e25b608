#ifndef YCOMPILE_COMPILER_H
#define YCOMPILE_COMPILER_H

#include <map>
#include <string>

#include "language/LanguageLogger.h"
#include "makefile/YFile.h"
#include "seedtables/TableText.h"
#include "seedtables/YConfigType.h"

namespace LanugageV4 {

// The one entry point of the rule-language compiler: one table text in (its section
// and column titles are those of TableText.h), the YLC file and the JSON list of
// variables and functions out. An object serves one compile.
class CCompiler {
public:
    CCompiler();
    virtual ~CCompiler();
    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    // Reads in.data up to its zero byte (in.length is not used). True when the packer
    // produced the file; `out` then holds keys 0 and 1, calloc'ed for the caller to free.
    bool Compile(const _YFile& in, std::map<Y_FILE_TYPE, _YFile>& out);
    // The last Error record, owned by the compiler; null when none was logged.
    CCompileLogInfo* GetErr();
    // False, with DataOutOfRange logged, at the first rejected value; the next compile fails.
    bool SetConfig(std::map<YConfigType, std::string>& config);
    void SetLogout(const std::string& sourceId, CompileLogCallBack callback, void* userData);

    class CCompilerPrivate;

private:
    CCompilerPrivate* d;
};

} // namespace LanugageV4

#endif
