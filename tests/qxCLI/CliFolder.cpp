/*
 * Creates a throwaway folder seeded with the example inputs and runs the built qxCLI program
 * inside it as a child process, collecting what it writes to standard output through a one-page
 * pipe. Run and RunRefusing both go through Start, which builds an optional seccomp program,
 * forks, and in the child drops the permission-override powers, applies the resource limits and
 * installs the filter before execve. The parent reads output until the pipe closes or a one-minute
 * deadline passes, calls the watcher after each growth, and then reaps the child for its exit
 * status and peak memory. The other members write, create, read and list files in the folder,
 * which the destructor removes.
 */
#include "tests/qxCLI/CliFolder.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const kInputNames[] = {"user.txt", "project.json", "system.json"};

// A run that has not ended by then waits for something that will not come; it is
// ended so that the case fails instead of holding the whole suite.
constexpr std::chrono::seconds kRunCeiling{60};
// The smallest pipe the system makes.
constexpr int kPipeBytes = 4096;

// A file that cannot be opened yields an empty string.
std::string ReadPath(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appends what the program printed next; false at its end, or once the deadline passed.
bool ReadMore(int from, std::chrono::steady_clock::time_point deadline, std::string& out)
{
    // The time left is worked out again on each call, so all the waits together stay within the
    // one deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd ready{from, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    // An interrupted poll counts as more to come, so the caller loops and waits again with
    // whatever time is left.
    if (polled < 0 && errno == EINTR)
        return true;
    // Zero means the time ran out; any other poll error also ends the reading.
    if (polled <= 0)
        return false;
    char block[4096];
    const ssize_t length = read(from, block, sizeof block);
    if (length < 0 && errno == EINTR)
        return true;
    // Zero bytes means every writer has closed the pipe, so the program's output has ended.
    if (length <= 0)
        return false;
    out.append(block, static_cast<size_t>(length));
    return true;
}

// A program run by root would write into a folder that the test made read-only, read
// a file it made unreadable, and rename another user's file out of a folder with the
// sticky bit: the program runs without the power to override permissions, as any
// other user would. Without that power already, the call fails and changes nothing.
void DropPermissionOverride()
{
    // Once these powers are gone from the bounding set, execve does not give them back to a
    // program run as root; each call's result is ignored.
    for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
}

// The machine whose calls the filter reads; a call of another is let through.
#if defined(__x86_64__)
constexpr __u32 kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kAuditArch = AUDIT_ARCH_AARCH64;
#else
// With no known machine, RunRefusing declines to run rather than run with no filter.
constexpr __u32 kAuditArch = 0;
#endif

// A classic BPF instruction with no jumps: code, both jump offsets 0, then the operand.
sock_filter Statement(__u16 code, __u32 value)
{
    return {code, 0, 0, value};
}

sock_filter Jump(__u16 code, __u32 value, __u8 ifTrue, __u8 ifFalse)
{
    return {code, ifTrue, ifFalse, value};
}

// The filter's program: each refused call answers its error, every other call runs.
std::vector<sock_filter> Refusing(const std::vector<CliFolder::RefusedCall>& refused)
{
    // Loads the call's architecture; a match skips one instruction to the load of the call number,
    // and any other architecture is allowed at once.
    std::vector<sock_filter> program{
        Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        Jump(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const CliFolder::RefusedCall& call : refused) {
        // A match falls through to the error return that follows; a miss skips over it to the next
        // check. With two refused calls, the checks sit at 4 and 6, their returns at 5 and 7, and
        // the final allow at 8.
        program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call.number), 0, 1));
        // Masking keeps the error within SECCOMP_RET_DATA, so it cannot spill into the action
        // bits.
        program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (call.error & SECCOMP_RET_DATA)));
    }
    program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

// In the child, before the program starts; a process that asks for no new powers
// needs none to filter its own calls.
bool Filter(std::vector<sock_filter>& program)
{
    // An empty program means no calls are refused, so no filter is installed.
    if (program.empty())
        return true;
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // PR_SET_NO_NEW_PRIVS has to succeed first, because without it installing a filter needs
    // CAP_SYS_ADMIN.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

fs::path MakeFolder()
{
    // mkdtemp overwrites the XXXXXX in place, so the string keeps its length and becomes the new
    // folder's name.
    std::string pattern = (fs::temp_directory_path() / "qxcli_test.XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("no temporary folder");
    return pattern;
}

} // namespace

CliFolder::CliFolder() : path(MakeFolder())
{
    for (const char* name : kInputNames)
        Write(name, Example(name));
}

CliFolder::~CliFolder()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string CliFolder::Example(const std::string& name)
{
    const std::string home = std::string(QX_SOURCE_DIR) + "/examples/home/";
    std::string text = ReadPath(home + name);
    // Only the first quoted occurrence of the relative script path is replaced, by the absolute
    // path under the source tree.
    const std::string script = "\"examples/home/convert.lua\"";
    const size_t at = text.find(script);
    if (at != std::string::npos)
        text.replace(at, script.size(), "\"" + home + "convert.lua\"");
    return text;
}

CliFolder::Result CliFolder::Run(const std::vector<std::string>& arguments, const Watcher& watch,
                                 size_t stackLimit, size_t addressSpaceLimit) const
{
    return Start(arguments, watch, stackLimit, addressSpaceLimit, {});
}

CliFolder::Result CliFolder::RunRefusing(const std::vector<RefusedCall>& refused,
                                         const std::vector<std::string>& arguments) const
{
    // An unsupported machine gets status -1 and this message instead of an unfiltered run.
    if (kAuditArch == 0)
        return {-1, "no system-call filter for this machine", 0};
    return Start(arguments, nullptr, 0, 0, refused);
}

CliFolder::Result CliFolder::Start(const std::vector<std::string>& arguments, const Watcher& watch,
                                   size_t stackLimit, size_t addressSpaceLimit,
                                   const std::vector<RefusedCall>& refused) const
{
    std::vector<sock_filter> filter = refused.empty() ? std::vector<sock_filter>() : Refusing(refused);
    // The pointers point into the caller's strings, which outlive the call; execve does not write
    // through them.
    std::vector<char*> argv{const_cast<char*>(QXCLI_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string folder = path.string();

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "no pipe", 0};
    // Shrinking the pipe makes the program block after about a page of unread output; if the call
    // fails, the pipe keeps its default size.
    fcntl(pipeEnds[1], F_SETPIPE_SZ, kPipeBytes);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        DropPermissionOverride();
        // The soft and the hard limit are both set to the one value.
        const rlimit stack{stackLimit, stackLimit};
        if (stackLimit != 0 && setrlimit(RLIMIT_STACK, &stack) != 0)
            _exit(127);
        const rlimit addressSpace{addressSpaceLimit, addressSpaceLimit};
        if (addressSpaceLimit != 0 && setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(127);
        if (!Filter(filter))
            _exit(127);
        char* noEnvironment[] = {nullptr};
        if (chdir(folder.c_str()) == 0 && dup2(pipeEnds[1], STDOUT_FILENO) >= 0)
            execve(argv[0], argv.data(), stackLimit != 0 ? noEnvironment : environ);
        // Any failed step, execve included, ends the child with 127.
        _exit(127);
    }
    // The parent closes its write end, so reading sees the end once the program closes its own.
    close(pipeEnds[1]);
    Result result{-1, "", 0};
    const auto deadline = std::chrono::steady_clock::now() + kRunCeiling;
    // A failed fork (-1) skips reading and waiting, and the result keeps status -1.
    bool reading = child > 0;
    while (reading) {
        const size_t seen = result.out.size();
        reading = ReadMore(pipeEnds[0], deadline, result.out);
        // The watcher runs only when this read added bytes.
        if (watch && result.out.size() > seen)
            watch(result.out, child);
    }
    close(pipeEnds[0]);
    if (child > 0 && std::chrono::steady_clock::now() >= deadline)
        kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    // A child ended by a signal, the deadline's SIGKILL included, leaves status at -1.
    if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // On Linux ru_maxrss is in kilobytes; if wait4 fails, the zeroed usage gives 0.
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

void CliFolder::Write(const std::string& name, const std::string& bytes) const
{
    // Errors on writing go unreported.
    std::ofstream(path / name, std::ios::binary) << bytes;
}

void CliFolder::Fifo(const std::string& name) const
{
    // The mode given here is still narrowed by the process umask.
    if (mkfifo((path / name).c_str(), 0600) != 0)
        throw std::runtime_error("no fifo " + name);
}

void CliFolder::Socket(const std::string& name) const
{
    const std::string socketPath = (path / name).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL.
    if (socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + socketPath);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socketFd >= 0 && bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socketFd >= 0)
        close(socketFd);
    if (!bound)
        throw std::runtime_error("no socket " + name);
}

std::string CliFolder::Read(const std::string& name) const
{
    return ReadPath(path / name);
}

std::vector<std::string> CliFolder::Entries() const
{
    std::vector<std::string> entries;
    // Folders are listed as well as files, and sorting makes the order stable for comparisons.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        entries.push_back(entry.path().lexically_relative(path).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}
