// A user text of any bytes beside the fixture home's project and system texts,
// loaded for a compile and for a token list, each on a data object of its own.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/qxcompiler/FuzzHome.h"

using namespace fuzz_home;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::map<QX_INTFILE_TYPE, std::string> request = HomeRequest();
    request[QX_FILE_TYPE_USER].assign(reinterpret_cast<const char*>(bytes), size);
    for (const bool compileMode : {true, false}) {
        QXLanguageData data;
        Quiet(data);
        if (!LoadKeepsContract(data, compileMode, request, QX_FILE_TYPE_USER))
            std::abort();
    }
    return 0;
}
