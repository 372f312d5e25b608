// The whole compile on the three texts cut from one input at its first two form
// feeds: user text, project text, system text. A text the input does not reach
// ("user" alone, or "user\fproject") is the example project's own, so that most
// inputs reach the passes behind the loaders. The system text's script path is
// relative to the source tree, where scripts/fuzz.sh and the replay test run.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzHome.h"
#include "QXCompiler.h"

using namespace fuzz_home;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Produced = std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>;

const QX_INTFILE_TYPE CutOrder[] = {QX_FILE_TYPE_USER, QX_FILE_TYPE_PROJECT, QX_FILE_TYPE_SYSTEM};

Request Cut(const std::string& input)
{
    Request request = ExampleRequest();
    size_t start = 0;
    for (size_t i = 0; i < 3 && start <= input.size(); ++i) {
        const size_t end = i < 2 ? input.find('\f', start) : std::string::npos;
        request[CutOrder[i]] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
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

// True: no Error record, no zero byte in the request, and a packed file for every
// group. False: the Error record that tells the user why.
bool KeepsContract(QXCompiler& compiler, bool compiled, const Request& request, const Produced& produced)
{
    if (!ListsAlign(produced))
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const Request request = Cut(std::string(reinterpret_cast<const char*>(bytes), size));
    QXCompiler compiler;
    compiler.SetLogout("fuzz", FormatRecord, nullptr);
    Produced produced;
    const bool compiled = compiler.QXCompile(request, produced);
    const bool kept = KeepsContract(compiler, compiled, request, produced);
    for (auto& [type, files] : produced)
        for (QXFileInfo* file : files)
            delete file;
    if (!kept)
        std::abort();
    return 0;
}
