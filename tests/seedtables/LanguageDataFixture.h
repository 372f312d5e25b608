#ifndef TESTS_SEEDTABLES_LANGUAGEDATAFIXTURE_H
#define TESTS_SEEDTABLES_LANGUAGEDATAFIXTURE_H

#include <memory>
#include <string>

#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

using logtest::LoggedRecord;
using logtest::LogRecorder;

// A data object on a logger whose records are kept.
class LanguageDataFixture {
public:
    explicit LanguageDataFixture(LanugageV4::CompileLogLevel level = LanugageV4::LEVEL_DEBUG);
    ~LanguageDataFixture();

    // Configured with an empty map, as a compile driver does first.
    LanugageV4::CLanguageData& ConfiguredData();
    LanugageV4::CLanguageData& Data() { return *data; }
    LanugageV4::CLanguageLogger& Logger() { return logger; }

    LogRecorder log;

private:
    LanugageV4::CLanguageLogger logger;
    std::unique_ptr<LanugageV4::CLanguageData> data;
};

// Reads a fixture of tests/seedtables whole.
std::string ReadFixture(const std::string& name);

#endif
