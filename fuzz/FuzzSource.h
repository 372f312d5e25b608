#ifndef FUZZ_FUZZSOURCE_H
#define FUZZ_FUZZSOURCE_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LuaBudget.h"

// A file of the source tree (examples, test fixtures). A target without its
// fixture would fuzz nothing, so a missing or empty one ends the run.
inline std::string ReadSource(const std::string& path)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || text.str().empty())
        std::abort();
    return text.str();
}

// A script that loops or grows must end with the budget error well inside the
// fuzzer's time limit. The scripts of the examples and fixtures need a tiny share
// of these limits.
inline void LimitScriptsForFuzzing()
{
    TERMWEAVE::LuaBudget::setLimitsForTests({2000000, 16u * 1024u * 1024u});
}

#endif
