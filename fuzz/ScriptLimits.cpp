// Linked into every target that starts the glossary engine: a script that loops,
// grows or runs slow must end with its limit's error well inside the fuzzer's time
// limit. The scripts of the examples and fixtures need a tiny share of these limits.
#include "termweave/sandbox/LuaBudget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TERMWEAVE::LuaBudget::setLimitsForTests({2000000, 16u * 1024u * 1024u, 1.0});
    return 0;
}
