// The compiles of a host that loads the compiler as a plugin: the example home on
// threads that start and end, one compiler each. A library of its own, so that the
// unload test can load it, and the compiler behind it, and unload them again.
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"

#include <atomic>
#include <thread>
#include <vector>

#include "tests/qxcompiler/Fixtures.h"

using namespace QuixaLanugage;

namespace {

void Discard(const std::string&, QXCompileLogInfo*, void*) {}

} // namespace

// The number of threads whose compile succeeded; all of them have ended on return.
extern "C" __attribute__((visibility("default"))) int CompileHomeOnThreads(int threads)
{
    const auto request = HomeRequest();
    std::atomic<int> compiled{0};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            QXCompiler compiler;
            compiler.SetLogout("unload", Discard, nullptr);
            QxOutFiles out;
            if (compiler.QXCompile(request, out.Map()))
                ++compiled;
        });
    for (std::thread& thread : running)
        thread.join();
    return compiled;
}
