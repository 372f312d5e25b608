// The whole compile on the three texts cut from one input at its first two form
// feeds: user text, project text, system text. A text the input does not reach
// ("user" alone, or "user\fproject") is the example project's own, so that most
// inputs reach the passes behind the loaders. The system text's script path is
// relative to the source tree, where scripts/fuzz.sh and the replay test run. Each
// request is compiled twice, on two compilers, and must be answered the same.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/qxcompiler/FuzzHome.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"

using namespace fuzz_home;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Produced = QxOutFiles::Lists;

const QX_INTFILE_TYPE kCutOrder[] = {QX_FILE_TYPE_USER, QX_FILE_TYPE_PROJECT, QX_FILE_TYPE_SYSTEM};

Request Cut(const std::string& input)
{
    Request request = ExampleRequest();
    size_t start = 0;
    for (size_t i = 0; i < 3 && start <= input.size(); ++i) {
        const size_t end = i < 2 ? input.find('\f', start) : std::string::npos;
        request[kCutOrder[i]] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    return request;
}

// Every list is as long as the list of packed files: a failed group keeps its
// place in each, as a null entry where its file would be.
bool ListsAlign(const Produced& produced)
{
    const auto ylc = produced.find(QX_FILE_TYPE_YLC);
    for (const auto& [type, files] : produced)
        if (ylc == produced.end() || files.size() != ylc->second.size())
            return false;
    return true;
}

// A list of variables and functions is one JSON text with its terminating zero.
bool MoniWellFormed(const QXFileInfo* file)
{
    const int size = file->getDataSize();
    if (size <= 0 || file->getData()[size - 1] != '\0')
        return false;
    cJSON* list = cJSON_Parse(file->getData());
    const bool formed = list != nullptr;
    cJSON_Delete(list);
    return formed;
}

// True: no Error record, no zero byte in the request, and a packed file for every
// group. False: the Error record that tells the user why.
bool KeepsContract(QXCompiler& compiler, bool compiled, const Request& request, const Produced& produced)
{
    if (!ListsAlign(produced))
        return false;
    const auto moni = produced.find(QX_FILE_TYPE_MONI);
    if (moni != produced.end())
        for (const QXFileInfo* file : moni->second)
            if (file != nullptr && !MoniWellFormed(file))
                return false;
    if (!compiled)
        return compiler.GetErr() != nullptr;
    if (compiler.GetErr() != nullptr || produced.empty())
        return false;
    for (const auto& [type, text] : request)
        if (text.find('\0') != std::string::npos)
            return false;
    for (const QXFileInfo* file : produced.at(QX_FILE_TYPE_YLC))
        if (file == nullptr || file->getDataSize() <= 0)
            return false;
    return true;
}

// What a compile answered: its result, its Error record and the bytes of every
// produced file ("null" for a failed group's place).
struct Outcome {
    bool compiled;
    std::string error;
    std::map<QX_OUTFILE_TYPE, std::vector<std::string>> files;

    bool operator==(const Outcome& other) const
    {
        return compiled == other.compiled && error == other.error && files == other.files;
    }
};

// One compile on a compiler of its own; a broken contract ends the run.
Outcome Compile(const Request& request)
{
    QXCompiler compiler;
    compiler.SetLogout("fuzz", FormatRecord, nullptr);
    QxOutFiles delivered;
    Produced& produced = delivered.Map();
    Outcome outcome;
    outcome.compiled = compiler.QXCompile(request, produced);
    const bool kept = KeepsContract(compiler, outcome.compiled, request, produced);
    outcome.error = compiler.GetErr() ? compiler.GetErr()->LogToString() : "";
    for (const auto& [type, files] : produced)
        for (const QXFileInfo* file : files)
            outcome.files[type].push_back(!file                 ? "null"
                                              : file->getData() ? std::string(file->getData(), file->getDataSize())
                                                                : "");
    if (!kept)
        std::abort();
    return outcome;
}

} // namespace

// A second compile of the same request answers byte for byte the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const Request request = Cut(std::string(reinterpret_cast<const char*>(bytes), size));
    if (!(Compile(request) == Compile(request)))
        std::abort();
    return 0;
}
