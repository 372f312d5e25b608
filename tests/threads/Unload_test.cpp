// A host that loads the compiler, compiles on threads that end and unloads it again,
// round after round, as a plugin host does, or a Java VM that lets go of the class
// that loaded the bridge. Whatever the compiler that built the libraries, and whatever
// the host loaded before them, they stay loaded, and no thread of theirs is left
// running code that is gone.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const int kRounds = 20;
const int kThreads = 16;

using CompileHomeOnThreads = int (*)(int);

void Fail(int round, const char* why)
{
    std::fprintf(stderr, "round %d: %s\n", round, why);
    std::_Exit(1);
}

// Exits with 0, or says what failed and exits with 1, or dies of the fault.
void LoadCompileUnloadRounds(bool regexLoadedFirst)
{
    // A host that matches with Boost.Regex itself has its library loaded, and bound
    // to its own functions, before the compiler comes.
    if (regexLoadedFirst && dlopen(QX_BOOST_REGEX, RTLD_LOCAL | RTLD_NOW) == nullptr)
        Fail(0, dlerror());
    for (int round = 1; round <= kRounds; ++round) {
        void* library = dlopen(QX_HOME_ON_THREADS, RTLD_LOCAL | RTLD_NOW);
        if (library == nullptr)
            Fail(round, dlerror());
        auto compile = reinterpret_cast<CompileHomeOnThreads>(dlsym(library, "CompileHomeOnThreads"));
        if (compile == nullptr || compile(kThreads) != kThreads)
            Fail(round, "a compile failed");
        dlclose(library);
        // Longer than the glossary engine's watchdog sleeps between its readings:
        // a thread that wakes in unloaded code does so before the next load can
        // put the same code back in its place.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        void* compiler = dlopen(QX_QXCOMPILER, RTLD_NOW | RTLD_NOLOAD);
        if (compiler == nullptr)
            Fail(round, "dlclose unloaded the compiler");
        dlclose(compiler);
    }
    std::exit(0);
}

TEST(UnloadTest, CompilerStaysLoadedAndRunningForAHostThatUnloadsItAfterCompilesOnThreadsThatEnd)
{
    for (bool regexLoadedFirst : {false, true}) {
        SCOPED_TRACE(regexLoadedFirst ? "libboost_regex loaded first" : "the compiler loaded first");
        EXPECT_EXIT(LoadCompileUnloadRounds(regexLoadedFirst), testing::ExitedWithCode(0), "");
    }
}

} // namespace
