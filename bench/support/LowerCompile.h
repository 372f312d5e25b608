#ifndef BENCH_SUPPORT_LOWERCOMPILE_H
#define BENCH_SUPPORT_LOWERCOMPILE_H

#include <cstdlib>
#include <map>
#include <string>

#include "passes/ycompile/Compiler.h"

// One compile of a rule-language table text on a compiler set up by the caller; the
// produced files are freed at once.
inline bool CompileAndFree(LanugageV4::CCompiler& compiler, std::string& text)
{
    _YFile in;
    in.data = &text[0];
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    for (auto& entry : out)
        std::free(entry.second.data);
    return compiled;
}

#endif
