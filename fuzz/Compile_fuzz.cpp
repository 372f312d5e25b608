// Any byte string is a rule-language text for the whole compile: it ends in true
// with both output files, or in false with an Error record to show the user.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCompile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (!CompileKeepsContract(text, text))
        std::abort();
    return 0;
}
