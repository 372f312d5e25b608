// A host that loads the compiler, compiles on threads that end and unloads it again,
// round after round, as a plugin host does, or a Java VM that lets go of the class
// that loaded the bridge. Whatever the compiler that built the libraries, and whatever
// the host loaded before them, no thread of theirs may be left running code that is
// gone.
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

void* Load(const char* path)
{
    void* library = dlopen(path, RTLD_LOCAL | RTLD_NOW);
    if (library == nullptr)
        std::fprintf(stderr, "%s\n", dlerror());
    return library;
}

// Exits with 0, or with the number of the round that failed, or dies of the fault.
void LoadCompileUnloadRounds(bool regexLoadedFirst)
{
    // A host that matches with Boost.Regex itself has its library loaded, and bound
    // to its own functions, before the compiler comes.
    if (regexLoadedFirst && Load(QX_BOOST_REGEX) == nullptr)
        std::_Exit(100);
    for (int round = 1; round <= kRounds; ++round) {
        void* library = Load(QX_HOME_ON_THREADS);
        if (library == nullptr)
            std::_Exit(round);
        auto compile = reinterpret_cast<CompileHomeOnThreads>(dlsym(library, "CompileHomeOnThreads"));
        if (compile == nullptr || compile(kThreads) != kThreads)
            std::_Exit(round);
        dlclose(library);
        // Longer than the glossary engine's watchdog sleeps between its readings:
        // a thread that wakes in unloaded code does so before the next load can
        // put the same code back in its place.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    std::exit(0);
}

TEST(UnloadTest, HostUnloadingTheCompilerAfterCompilesOnThreadsThatEndKeepsRunning)
{
    for (bool regexLoadedFirst : {false, true}) {
        SCOPED_TRACE(regexLoadedFirst ? "libboost_regex loaded first" : "the compiler loaded first");
        EXPECT_EXIT(LoadCompileUnloadRounds(regexLoadedFirst), testing::ExitedWithCode(0), "");
    }
}

} // namespace
