#ifndef BENCH_SUPPORT_QUIETCOMPILE_H
#define BENCH_SUPPORT_QUIETCOMPILE_H

#include <string>

#include "bench/support/HomeProject.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"

// One compile of the request on a compiler of its own, its records dropped, as a host
// that only wants the files makes it; whether it compiled.
inline bool CompiledQuietly(const HomeRequest& request)
{
    QuixaLanugage::QXCompiler compiler;
    compiler.SetLogout(
        "bench", [](const std::string&, QuixaLanugage::QXCompileLogInfo*, void*) {}, nullptr);
    QuixaLanugage::QxOutFiles out;
    return compiler.QXCompile(request, out.Map());
}

#endif
