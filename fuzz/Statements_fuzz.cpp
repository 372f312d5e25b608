// The whole compile over one fixed group of tables: the input is only the statement
// rows, so that nearly every input reaches the parser and the passes after it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzCompile.h"

namespace {

// The tables every input is appended to (fuzz/statement_tables.txt), read once.
const std::string& Tables()
{
    static const std::string tables = [] {
        std::ifstream in(QX_FUZZ_TABLES, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty())
            std::abort(); // a fuzzer without its tables would test nothing
        return text;
    }();
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    if (!CompileKeepsContract(Tables() + input, input))
        std::abort();
    return 0;
}
