#ifndef FUZZ_FUZZCOMPILE_H
#define FUZZ_FUZZCOMPILE_H

#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/FuzzConfig.h"
#include "passes/ycompile/Compiler.h"

// Compiles `text` under the configuration read from `input` (see FuzzConfig) and tells
// whether the result keeps the compiler's contract: true with both output files, or
// false with an Error record and no output. Every record is formatted, as a caller's
// log would format it.
inline bool CompileKeepsContract(std::string text, const std::string& input)
{
    using namespace LanugageV4;
    CCompiler compiler;
    std::map<YConfigType, std::string> config = FuzzConfig(input);
    compiler.SetConfig(config);
    compiler.SetLogout(
        "fuzz", [](const std::string&, const CCompileLogInfo* record, void*) { (void)record->ToString(); }, nullptr);

    _YFile in;
    in.data = &text[0];
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    const size_t files = out.size();
    for (auto& entry : out)
        std::free(entry.second.data);
    return compiled ? files == 2 : compiler.GetErr() != nullptr && files == 0;
}

#endif
