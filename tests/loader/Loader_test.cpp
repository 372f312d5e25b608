// A host loads the libraries before its main runs (or as it loads the Java bridge),
// where nothing can report memory that runs out: a throw there ends the process. So no
// library runs code at load that asks for memory, or that registers a function to run
// at exit, which asks for memory at every 32nd: under a tight limit the loader either
// fails to map them or main runs. What the outside libraries do at load (the C++
// library keeps an emergency block for exceptions) is the same without ours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// What the start counter said of a run of the program with these arguments: its line
// on standard error, or what went wrong.
std::string CountedStart(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment{std::string("LD_PRELOAD=") + QX_START_COUNTER};
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("LD_PRELOAD=", 0) != 0)
            environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string said;
    char block[4096];
    for (ssize_t got; (got = read(pipeEnds[0], block, sizeof block)) > 0;)
        said.append(block, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return "not started: " + command[0];
    int status = 0;
    waitpid(child, &status, 0);
    const size_t line = said.find("qx-start: ");
    return line == std::string::npos ? "no count: " + said : said.substr(line, said.find('\n', line) - line);
}

TEST(LoaderTest, NoLibraryAsksForMemoryOrAnExitFunctionBeforeMain)
{
    const std::string outside = CountedStart({QX_OUTSIDE_LIBRARIES});
    ASSERT_EQ(outside.rfind("qx-start: ", 0), 0u) << outside;
    EXPECT_EQ(CountedStart({QX_EVERY_LIBRARY}), outside);
    EXPECT_EQ(CountedStart({QXCLI_PROGRAM, "--version"}), outside);
}

} // namespace
