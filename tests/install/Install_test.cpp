// What `cmake --install` makes of this build is what a host builds against. Installed
// into a temporary prefix, it holds the deliverables alone, nothing in it leads back to
// the build or source folder, each public header compiles on its own, and
// docs/compile_home.c, built against the prefix alone as docs/embedding.md builds it,
// through pkg-config and through the CMake package, compiles the example home with the
// prefix's libraries, as qxCLI from the prefix does. Commands run in a folder laid out
// as the repository's root (docs/ and examples/), without build/ or the sources, and
// with no library path of the caller's.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PlainProgram.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Every shared library a host's program loads from the prefix, qxcompiler and those it needs.
const char* const kHostLibraries[] = {"language", "seedtables", "makefile",  "precompile",        "lexer",
                                      "parser",   "sensecheck", "midform",   "optimizer",         "outforge",
                                      "ycompile", "termweave",  "qxcompiler", "ylanguagefeatures"};

// The public headers, at the paths they include one another by; those a C host includes too.
const char* const kPublicHeaders[] = {"qxcompiler/CQxCompiler.h", "qxcompiler/QXCompiler.h", "qxcompiler/QXFileType.h",
                                      "qxcompiler/emit/QXFileInfo.h", "qxcompiler/model/SLogInfo.h"};
const std::set<std::string> kCHeaders = {"qxcompiler/CQxCompiler.h"};

// The commands of docs/embedding.md, run from the repository's root with $prefix set.
const char* const kPkgConfigBuild =
    "export PKG_CONFIG_PATH=\"$prefix/lib/pkgconfig\"\n"
    "cc -std=c99 -o compile_home docs/compile_home.c $(pkg-config --cflags --libs quixa) -lcjson "
    "-Wl,-rpath,\"$prefix/lib\"\n";
const char* const kCMakeHostList = "cmake_minimum_required(VERSION 3.18)\n"
                                   "project(compile_home C)\n"
                                   "find_package(quixa 4.1 CONFIG REQUIRED)\n"
                                   "find_package(cJSON REQUIRED)\n"
                                   "add_executable(compile_home compile_home.c)\n"
                                   "target_link_libraries(compile_home PRIVATE quixa::qxcompiler cjson)\n";
const char* const kCMakeBuild = "mkdir -p host && cp docs/compile_home.c host/\n"
                                "cmake -S host -B host/build -DCMAKE_PREFIX_PATH=\"$prefix\"\n"
                                "cmake --build host/build\n";

// The example home's groups, as compile_home tells them.
const char* const kHomeCompiled = "ylc/living.ylc: 298 bytes\n"
                                  "ylc/bedroom.ylc: 206 bytes\n";
const char* const kHomeArguments = " examples/home/user.txt examples/home/system.json examples/home/project.json ";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The text as docs/embedding.md shows a block of code, each line indented by four blanks.
std::string Indented(const std::string& text)
{
    std::istringstream in(text);
    std::string indented;
    for (std::string line; std::getline(in, line);)
        indented += "    " + line + "\n";
    return indented;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char folder[] = "/tmp/qx-install-XXXXXX";
        root = ::mkdtemp(folder) ? folder : "";
        ASSERT_FALSE(root.empty());
        prefix = root / "prefix";
        work = root / "work";
        fs::create_directories(work);
        for (const char* folder : {"docs", "examples"})
            fs::create_directory_symlink(fs::path(QX_SOURCE_DIR) / folder, work / folder);
        installed = Run(work, std::string("cmake --install '") + QX_BINARY_DIR + "' --prefix \"$prefix\"");
    }

    static void TearDownTestSuite()
    {
        if (!root.empty())
            fs::remove_all(root);
    }

    void SetUp() override { ASSERT_EQ(installed.status, 0) << installed.out << installed.err; }

    // Runs the script in /bin/sh -e from the folder, with $prefix set, this build's
    // cmake first on the path, and nothing that would lead a program to libraries.
    static Outcome Run(const fs::path& folder, const std::string& script)
    {
        WriteFile(root / "step.sh", script);
        const char* const inherited = std::getenv("PATH");
        const std::string path = fs::path(QX_CMAKE_COMMAND).parent_path().string() + ":" + (inherited ? inherited : "");
        const std::string command = "cd '" + folder.string() + "' && env -u LD_LIBRARY_PATH -u LD_PRELOAD " +
            kPlainProgramEnvironment + "prefix='" + prefix.string() + "' PATH='" + path + "' /bin/sh -e '" +
            (root / "step.sh").string() + "' >'" + (root / "out").string() + "' 2>'" + (root / "err").string() + "'";
        Outcome outcome;
        const int status = std::system(command.c_str());
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadFile(root / "out");
        outcome.err = ReadFile(root / "err");
        return outcome;
    }

    // Every file and link of the prefix, as its path within it.
    static std::set<std::string> Tree()
    {
        std::set<std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(prefix))
            if (!entry.is_directory())
                tree.insert(entry.path().lexically_relative(prefix).string());
        return tree;
    }

    static bool IsElf(const fs::path& path) { return ReadFile(path).rfind("\x7f" "ELF", 0) == 0; }

    // The run paths (RPATH or RUNPATH) the file's dynamic section holds.
    static std::vector<std::string> RunPaths(const fs::path& file)
    {
        const Outcome dynamic = Run(work, "readelf -d '" + file.string() + "'");
        EXPECT_EQ(dynamic.status, 0) << dynamic.err;
        std::vector<std::string> paths;
        for (const std::string& line : Lines(dynamic.out)) {
            const size_t open = line.find('[');
            if ((line.find("(RPATH)") != std::string::npos || line.find("(RUNPATH)") != std::string::npos) &&
                open != std::string::npos)
                paths.push_back(line.substr(open + 1, line.rfind(']') - open - 1));
        }
        return paths;
    }

    // Where the loader finds each library the program needs, by its name, as ldd tells.
    static std::map<std::string, std::string> Loaded(const std::string& program)
    {
        const Outcome trace = Run(work, "LD_TRACE_LOADED_OBJECTS=1 " + program);
        EXPECT_EQ(trace.status, 0) << trace.err;
        std::map<std::string, std::string> found;
        for (const std::string& line : Lines(trace.out)) {
            std::istringstream words(line);
            std::string name, arrow, path;
            if (words >> name >> arrow >> path && arrow == "=>")
                found[name] = fs::weakly_canonical(path).string();
        }
        return found;
    }

    // The libraries whose definitions the loader binds Boost.Regex's matcher to, for the
    // blocks of its stack: each binding's line tells "... to <library> [0]: ... symbol".
    static std::set<std::string> RegexBlocksBoundTo(const std::string& program)
    {
        const Outcome bound = Run(work, "LD_BIND_NOW=1 LD_DEBUG=bindings " + program + " || true");
        std::set<std::string> libraries;
        for (const std::string& line : Lines(bound.err)) {
            const size_t to = line.find(" to ");
            if (line.find("_mem_block") != std::string::npos && to != std::string::npos)
                libraries.insert(fs::weakly_canonical(line.substr(to + 4, line.find(" [", to) - to - 4)).string());
        }
        return libraries;
    }

    // The program loads every library of ours from the prefix, and nothing from the
    // build; liblanguage before libboost_regex, so that its blocks are the matcher's.
    static void ExpectPrefixLibraries(const std::string& program)
    {
        SCOPED_TRACE(program);
        const std::map<std::string, std::string> found = Loaded(program);
        for (const char* library : kHostLibraries) {
            const std::string name = std::string("lib") + library + ".so";
            EXPECT_EQ(found.count(name) ? found.at(name) : "not found", fs::weakly_canonical(prefix / "lib" / name));
        }
        for (const auto& [name, path] : found)
            EXPECT_NE(path.rfind(fs::weakly_canonical(QX_BINARY_DIR).string(), 0), 0u) << name << " => " << path;
        EXPECT_EQ(RegexBlocksBoundTo(program), std::set<std::string>{fs::weakly_canonical(prefix / "lib/liblanguage.so")});
    }

    static fs::path root;
    static fs::path prefix;
    static fs::path work;
    static Outcome installed;
};

fs::path Install::root;
fs::path Install::prefix;
fs::path Install::work;
Outcome Install::installed;

TEST_F(Install, HoldsTheDeliverablesAlone)
{
    std::set<std::string> expected = {"bin/qxCLI", "bin/ylcc", "lib/pkgconfig/quixa.pc",
                                      "lib/cmake/quixa/quixaConfig.cmake", "lib/cmake/quixa/quixaConfigVersion.cmake",
                                      "lib/cmake/quixa/quixaConfig-" + Lower(QX_BUILD_TYPE) + ".cmake"};
    for (const char* library : kHostLibraries)
        expected.insert(std::string("lib/lib") + library + ".so");
    for (const char* header : kPublicHeaders)
        expected.insert(std::string("include/") + header);
#ifdef QX_JAVA_BRIDGE
    expected.insert("lib/libqxcompiler-jni-native.so");
    expected.insert("share/java/qxcompiler-jni-java.jar");
#endif
    EXPECT_EQ(Tree(), expected);
}

// Programs find the libraries in the prefix's lib/, and libraries one another, wherever
// the prefix lies; the host's build files name the prefix from where they lie.
TEST_F(Install, LeadsNowhereOutsideThePrefix)
{
    for (const std::string& file : Tree()) {
        SCOPED_TRACE(file);
        const fs::path path = prefix / file;
        if (IsElf(path)) {
            const bool program = file.rfind("bin/", 0) == 0;
            EXPECT_EQ(RunPaths(path), std::vector<std::string>{program ? "$ORIGIN/../lib" : "$ORIGIN"});
        } else if (path.extension() != ".jar") { // a jar's entries are compressed
            const std::string text = ReadFile(path);
            for (const char* folder : {QX_BINARY_DIR, QX_SOURCE_DIR})
                EXPECT_EQ(text.find(folder), std::string::npos) << folder;
        }
    }
}

TEST_F(Install, EachPublicHeaderCompilesAlone)
{
    for (const char* header : kPublicHeaders) {
        const std::string path = "'" + (prefix / "include" / header).string() + "'";
        std::vector<std::string> compiles = {"c++ -std=c++17 -x c++ " + path};
        if (kCHeaders.count(header))
            compiles.push_back("cc -std=c99 -x c " + path);
        for (const std::string& compile : compiles) {
            const Outcome outcome = Run(work, compile + " -fsyntax-only -Wall -Wextra -Werror -I\"$prefix/include\"");
            EXPECT_EQ(outcome.status, 0) << compile << "\n" << outcome.err;
        }
    }
}

TEST_F(Install, HostBuiltThroughPkgConfigCompilesTheHome)
{
    const Outcome built = Run(work, kPkgConfigBuild);
    ASSERT_EQ(built.status, 0) << built.err;
    ExpectPrefixLibraries("./compile_home");
    const Outcome compiled = Run(work, std::string("mkdir -p ylc && ./compile_home") + kHomeArguments + "ylc");
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.out, kHomeCompiled);
}

TEST_F(Install, HostBuiltThroughTheCMakePackageCompilesTheHome)
{
    WriteFile(work / "host/CMakeLists.txt", kCMakeHostList);
    const Outcome built = Run(work, kCMakeBuild);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_NE(ReadFile(work / "host/build/CMakeCache.txt").find("quixa_DIR:PATH=" + (prefix / "lib/cmake/quixa").string()),
              std::string::npos);
    ExpectPrefixLibraries("host/build/compile_home");
    const Outcome compiled = Run(work, std::string("mkdir -p ylc && host/build/compile_home") + kHomeArguments + "ylc");
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.out, kHomeCompiled);
}

TEST_F(Install, QxCliFromThePrefixCompilesTheHome)
{
    const std::string qxcli = (prefix / "bin/qxCLI").string();
    ExpectPrefixLibraries(qxcli);
    const Outcome compiled = Run(work, "mkdir -p out && " + qxcli + " -i" + kHomeArguments + "-o out -l out/qxlog.txt");
    EXPECT_EQ(compiled.status, 0) << compiled.out;
    EXPECT_EQ(ReadFile(work / "out/outFileYlc_living.ylc").size(), 298u);
    EXPECT_EQ(ReadFile(work / "out/outFileYlc_bedroom.ylc").size(), 206u);
}

// The page says how a host builds against the prefix with the very commands run here.
TEST(InstallDocs, EmbeddingShowsTheHostBuilds)
{
    const std::string page = ReadFile(fs::path(QX_SOURCE_DIR) / "docs/embedding.md");
    for (const char* commands : {kPkgConfigBuild, kCMakeHostList, kCMakeBuild})
        EXPECT_NE(page.find(Indented(commands)), std::string::npos) << commands;
}

} // namespace
