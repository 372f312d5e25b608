#include "tests/qxCLI/CliFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const InputNames[] = {"user.txt", "project.json", "system.json"};

std::string ReadPath(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path MakeFolder()
{
    std::string pattern = (fs::temp_directory_path() / "qxcli_test.XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("no temporary folder");
    return pattern;
}

} // namespace

CliFolder::CliFolder() : path(MakeFolder())
{
    for (const char* name : InputNames)
        Write(name, Example(name));
}

CliFolder::~CliFolder()
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string CliFolder::Example(const std::string& name)
{
    const std::string home = std::string(QX_SOURCE_DIR) + "/examples/home/";
    std::string text = ReadPath(home + name);
    const std::string script = "\"examples/home/convert.lua\"";
    const size_t at = text.find(script);
    if (at != std::string::npos)
        text.replace(at, script.size(), "\"" + home + "convert.lua\"");
    return text;
}

CliFolder::Result CliFolder::Run(const std::vector<std::string>& arguments) const
{
    std::vector<char*> argv{const_cast<char*>(QXCLI_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string folder = path.string();

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (chdir(folder.c_str()) == 0 && dup2(pipeEnds[1], STDOUT_FILENO) >= 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Result result{-1, ""};
    char block[4096];
    ssize_t length = 0;
    while ((length = read(pipeEnds[0], block, sizeof block)) > 0)
        result.out.append(block, static_cast<size_t>(length));
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

void CliFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path / name, std::ios::binary) << bytes;
}

std::string CliFolder::Read(const std::string& name) const
{
    return ReadPath(path / name);
}

std::vector<std::string> CliFolder::Entries() const
{
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        entries.push_back(fs::relative(entry.path(), path).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}
