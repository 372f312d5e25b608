// Any byte string is a table text: loading it ends in true, or in false with an
// Error record kept by the logger. A loaded text also writes its JSON list.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "seedtables/LanguageData.h"

using namespace LanugageV4;

namespace {

void DropRecord(const std::string&, const CCompileLogInfo* record, void*)
{
    // Every record must print; the text itself is not kept.
    (void)record->ToString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    CLanguageLogger logger("fuzz", LEVEL_DEBUG, DropRecord, nullptr);
    CLanguageData data(&logger);
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, "0"}};
    data.setLanguageConfig(config);
    if (!data.LoadData(text)) {
        if (data.GetErr() == nullptr)
            std::abort(); // a refused text must say why
        return 0;
    }
    char* json = data.serialTable();
    std::free(json);
    return 0;
}
