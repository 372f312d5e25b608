// The whole compile over one fixed group of tables: the input is only the statement
// rows, so that nearly every input reaches the parser and the passes after it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Compiler.h"
#include "FuzzConfig.h"

using namespace LanugageV4;

namespace {

// The tables every input is appended to (fuzz/statement_tables.txt), read once.
const std::string& Tables()
{
    static const std::string tables = [] {
        std::ifstream in(QX_FUZZ_TABLES, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty())
            std::abort();  // a fuzzer without its tables would test nothing
        return text;
    }();
    return tables;
}

void DropRecord(const std::string&, const CCompileLogInfo* record, void*)
{
    (void)record->ToString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::string text = Tables() + std::string(reinterpret_cast<const char*>(bytes), size);
    CCompiler compiler;
    std::map<YConfigType, std::string> config = FuzzConfig(std::string(reinterpret_cast<const char*>(bytes), size));
    compiler.SetConfig(config);
    compiler.SetLogout("fuzz", DropRecord, nullptr);

    _YFile in;
    in.data = &text[0];
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    for (auto& entry : out)
        std::free(entry.second.data);
    if (compiled ? out.size() != 2 : compiler.GetErr() == nullptr || !out.empty())
        std::abort();
    return 0;
}
