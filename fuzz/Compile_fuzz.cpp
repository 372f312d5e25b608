// Any byte string is a rule-language text for the whole compile: it ends in true
// with both output files, or in false with an Error record to show the user.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "Compiler.h"
#include "FuzzConfig.h"

using namespace LanugageV4;

namespace {

void DropRecord(const std::string&, const CCompileLogInfo* record, void*)
{
    (void)record->ToString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::string text(reinterpret_cast<const char*>(bytes), size);
    CCompiler compiler;
    std::map<YConfigType, std::string> config = FuzzConfig(text);
    compiler.SetConfig(config);
    compiler.SetLogout("fuzz", DropRecord, nullptr);

    _YFile in;
    in.data = &text[0];
    in.length = static_cast<uint32_t>(size);
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    for (auto& entry : out)
        std::free(entry.second.data);
    if (compiled ? out.size() != 2 : compiler.GetErr() == nullptr || !out.empty())
        std::abort();
    return 0;
}
