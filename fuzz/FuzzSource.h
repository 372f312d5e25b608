#ifndef FUZZ_FUZZSOURCE_H
#define FUZZ_FUZZSOURCE_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

#endif
