#ifndef TESTS_SUPPORT_CHILDPEAK_H
#define TESTS_SUPPORT_CHILDPEAK_H

// What one piece of work adds to the peak resident size of a process, as a host's
// process meets it, every allocator included: a child forked for it first runs a
// warm-up, so that the code and the libraries the work runs are in memory, gives
// back what that left, and then runs the work once. Its peak resident size over its
// size before the work is the work's.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

struct ChildPeak {
    // -1 when the child did not answer.
    long addedKilobytes = -1;
    // What the work answered.
    std::string answer;
};

inline long ResidentKilobytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline ChildPeak PeakInChild(const std::function<void()>& warmUp, const std::function<std::string()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        warmUp();
        malloc_trim(0);
        const long before = ResidentKilobytes();
        const std::string answer = work();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const std::string told = std::to_string(usage.ru_maxrss - before) + "\n" + answer;
        _exit(write(channel[1], told.data(), told.size()) == static_cast<ssize_t>(told.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string told;
    char block[4096];
    for (ssize_t got; (got = read(channel[0], block, sizeof block)) > 0;)
        told.append(block, static_cast<size_t>(got));
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    const size_t end = told.find('\n');
    if (child < 0 || end == std::string::npos)
        return {};
    return {std::stol(told.substr(0, end)), told.substr(end + 1)};
}

#endif
