#ifndef TESTS_QXCLI_CLIFOLDER_H
#define TESTS_QXCLI_CLIFOLDER_H

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A fresh temporary folder holding the example home's three input files, in which the
// built qxCLI runs; removed with the object. The system file names the conversion
// script by its absolute path, so that the compile finds it from here.
class CliFolder {
public:
    struct Result {
        int status; // the exit status; -1 when the program did not exit by itself
        std::string out;
        long peakKilobytes; // the most memory the program held at once
    };

    CliFolder();
    CliFolder(const CliFolder&) = delete;
    CliFolder& operator=(const CliFolder&) = delete;
    ~CliFolder();

    // The example's input file of that name ("user.txt", "project.json", "system.json").
    static std::string Example(const std::string& name);

    // Sees everything the program printed so far, each time it printed more, and the
    // program's process. The program prints into a pipe of one page, so it never runs
    // far ahead of what the watcher has seen: a watcher can act on the folder, or on
    // the process, at a given point of the run.
    using Watcher = std::function<void(const std::string& out, pid_t program)>;

    // Runs qxCLI with exactly these arguments, with this folder as working folder, and
    // without the power to override permissions that root has; a run that has not ended
    // within a minute is ended. A stack limit other than 0 is set for the program as a
    // shell's `ulimit -s` sets it, and the program then runs without an environment, so
    // that the stack the system takes for it before it runs is the same wherever the
    // test runs. A limit of the address space other than 0 is set as `prlimit --as` sets
    // it, so that memory runs out where the program asks for more than that.
    Result Run(const std::vector<std::string>& arguments, const Watcher& watch = nullptr, size_t stackLimit = 0,
               size_t addressSpaceLimit = 0) const;

    // A call of the system, by its number (SYS_...), and the error it fails with.
    struct RefusedCall {
        long number;
        int error;
    };
    // Runs qxCLI as Run does, under a seccomp filter that refuses these calls, as a
    // container runtime's profile or systemd's SystemCallFilter= does: each fails with
    // its error, doing nothing.
    Result RunRefusing(const std::vector<RefusedCall>& refused, const std::vector<std::string>& arguments) const;

    void Write(const std::string& name, const std::string& bytes) const;
    // A fifo, and a socket file (which stays once its socket is closed), of that name.
    void Fifo(const std::string& name) const;
    void Socket(const std::string& name) const;
    std::string Read(const std::string& name) const;
    // Every file and folder below this one, sorted, as paths relative to it.
    std::vector<std::string> Entries() const;

    const std::filesystem::path path;

private:
    Result Start(const std::vector<std::string>& arguments, const Watcher& watch, size_t stackLimit,
                 size_t addressSpaceLimit, const std::vector<RefusedCall>& refused) const;
};

#endif
