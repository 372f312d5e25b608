// The glossary engine over the example deployment's script and business data.
// An input "rules\fphrases" brings its own rule JSON; without a form feed the whole
// input is phrases for the example rules. Phrases are one per line; each is placed
// for the script, then converted by the logic rules and by the token rules. Every
// phrase may cost each rule its whole matching budget, so an input converts a
// statement's worth of phrases, not thousands.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "fuzz/FuzzSource.h"
#include "termweave/GlossaryCover.h"

using namespace TERMWEAVE;

namespace {

const int kMaxPhrases = 16;

void Drop(const std::string&, const std::string&) {}

// A conversion answers true exactly when it kept an error; without one it has a text.
bool ConversionKeepsContract(GlossaryCover& engine, bool failed, const std::string& out)
{
    return failed ? engine.GetErrorInfo() != nullptr : engine.GetErrorInfo() == nullptr && !out.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const std::string exampleRules = ReadSource("examples/glossary/rules.json");
    static const std::string businessData = ReadSource("examples/glossary/data.json");
    static const std::string script = std::string(QX_SOURCE_DIR) + "/examples/glossary/convert.lua";

    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const size_t split = input.find('\f');
    const std::string rules = split == std::string::npos ? exampleRules : input.substr(0, split);
    const std::string phrases = split == std::string::npos ? input : input.substr(split + 1);

    GlossaryCover engine;
    engine.setLogout("fuzz", Drop);
    if (!engine.Init({{GLOSSARY_DEFINE, rules}, {GLOSSARY_BUSINESS_DATA, businessData}},
                     {{SCRIPT_FILE_PATH, script}}) &&
        engine.GetErrorInfo() == nullptr)
        std::abort(); // a refused start must say why
    // Conversions go on after a refused start, as a host that ignores it would.
    std::istringstream lines(phrases);
    std::string phrase;
    for (int place = 0; place < kMaxPhrases && std::getline(lines, phrase); ++place) {
        engine.contextData("contextDataFunc",
                           "{\"CutType\":" + std::to_string(place % 3 - 1) + ",\"Pos\":" + std::to_string(place) + "}");
        std::string out;
        bool failed = engine.GlossaryAnalyze(phrase, out);
        if (!ConversionKeepsContract(engine, failed, out))
            std::abort();
        failed = engine.GlossaryAnalyzeGetTokenList(phrase, out);
        if (!ConversionKeepsContract(engine, failed, out))
            std::abort();
    }
    return 0;
}
