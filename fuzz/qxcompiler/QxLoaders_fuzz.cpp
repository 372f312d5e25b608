// The project or the system text of the fixture home replaced by any bytes. The
// lowest bit of the first byte picks which: 0 the project text ("p"), 1 the system
// text ("s"); the rest of the input is that text.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/qxcompiler/FuzzHome.h"

using namespace fuzz_home;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    std::map<QX_INTFILE_TYPE, std::string> request = HomeRequest();
    const QX_INTFILE_TYPE fuzzed = (bytes[0] & 1) ? QX_FILE_TYPE_SYSTEM : QX_FILE_TYPE_PROJECT;
    request[fuzzed].assign(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    QXLanguageData data;
    Quiet(data);
    if (!LoadKeepsContract(data, true, request, fuzzed))
        std::abort();
    return 0;
}
