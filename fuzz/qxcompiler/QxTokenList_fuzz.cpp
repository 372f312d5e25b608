// An editor's token list over the example project: the input is one statement's
// four parts, one per line (event condition, participating condition, true result,
// false result), behind a first byte whose two lowest bits set the log level, so
// that the Debug listings run too. Phrases reach the glossary's token rules, other
// text the rule-language semantic-token provider.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/qxcompiler/FuzzHome.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxStatementPart.h"

using namespace fuzz_home;

namespace {

const std::map<QX_INTFILE_TYPE, std::string>& Request(unsigned logLevel)
{
    static const std::vector<std::map<QX_INTFILE_TYPE, std::string>> requests = [] {
        std::vector<std::map<QX_INTFILE_TYPE, std::string>> made(4, ExampleRequest());
        for (unsigned level = 0; level < made.size(); ++level)
            SetLogLevel(made[level][QX_FILE_TYPE_PROJECT], level);
        return made;
    }();
    return requests.at(logLevel);
}

// The example project's longest statement part.
int LongestPart()
{
    static const int limit = [] {
        cJSON* root = cJSON_Parse(ExampleRequest().at(QX_FILE_TYPE_PROJECT).c_str());
        const cJSON* qxConfig = cJSON_GetObjectItem(cJSON_GetObjectItem(root, "ConfigInfo"), "QxConfig");
        const cJSON* setting = cJSON_GetObjectItem(qxConfig, "QX_CONFIG_MAX_LOGIC_SEG_BYTES");
        if (!cJSON_IsNumber(setting))
            std::abort();
        const int read = setting->valueint;
        cJSON_Delete(root);
        return read;
    }();
    return limit;
}

// An answer is one JSON object of the four members, in their order as far as
// present, each an object.
bool WellFormed(const std::string& answer)
{
    cJSON* root = cJSON_Parse(answer.c_str());
    bool formed = cJSON_IsObject(root);
    int next = 0;
    for (const cJSON* member = root ? root->child : nullptr; formed && member; member = member->next) {
        while (next < kStatementPartCount && std::string(kStatementPartNames[next]) != member->string)
            ++next;
        formed = next < kStatementPartCount && cJSON_IsObject(member);
    }
    cJSON_Delete(root);
    return formed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> parts =
        StatementParts(std::string(reinterpret_cast<const char*>(bytes) + 1, size - 1));
    QXCompiler compiler;
    compiler.SetLogout("fuzz", FormatRecord, nullptr);
    const std::string answer = compiler.GetTokenList(Request(bytes[0] % 4), parts[0], parts[1], parts[2], parts[3]);
    // An empty answer always says why, a glossary statement given a false result too.
    const bool kept = answer.empty() ? compiler.GetErr() != nullptr
                                     : compiler.GetErr() == nullptr && WellFormed(answer) && !HasZeroByte(parts) &&
            !HasNonUtf8(parts) && !HasPartLongerThan(parts, LongestPart());
    if (!kept)
        std::abort();
    return 0;
}
