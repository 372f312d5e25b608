/*
 * Builds a CLanguageData on a logger whose callback copies every record into the fixture's
 * recorder, and reads fixture files from the source tree.
 */
#include "tests/seedtables/LanguageDataFixture.h"

#include <fstream>
#include <sstream>

using namespace LanugageV4;

LanguageDataFixture::LanguageDataFixture(CompileLogLevel level)
    : logger("seed", level, &LogRecorder::Record, &log),
      data(new CLanguageData(&logger))
{
}

LanguageDataFixture::~LanguageDataFixture() = default;

CLanguageData& LanguageDataFixture::ConfiguredData()
{
    std::map<YConfigType, std::string> config;
    data->setLanguageConfig(config);
    return *data;
}

std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps line ends and any byte-order mark as written; a file that does not open
    // leaves the returned text empty.
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/tests/seedtables/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
