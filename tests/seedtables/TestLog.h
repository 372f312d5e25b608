#ifndef TESTS_SEEDTABLES_TESTLOG_H
#define TESTS_SEEDTABLES_TESTLOG_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "seedtables/LanguageData.h"

// A copy of one emitted record, kept after the logger has released it.
struct LoggedRecord {
    int level;
    int module;
    int code;
    int rowNo;
    int pos;
    std::map<std::string, std::string> keywords;
    std::string message;
};

// A logger that keeps a copy of every record it emits, and a data object on it.
class TestLog {
public:
    explicit TestLog(LanugageV4::CompileLogLevel level = LanugageV4::LEVEL_DEBUG);
    ~TestLog();

    // Configured with an empty map, as a compile driver does first.
    LanugageV4::CLanguageData& ConfiguredData();
    LanugageV4::CLanguageData& Data() { return *data; }
    LanugageV4::CLanguageLogger& Logger() { return logger; }
    std::vector<LoggedRecord> Errors() const;

    std::vector<LoggedRecord> records;

private:
    static void Collect(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record, void* userData);
    LanugageV4::CLanguageLogger logger;
    std::unique_ptr<LanugageV4::CLanguageData> data;
};

// Reads a fixture of tests/seedtables whole.
std::string ReadFixture(const std::string& name);

#endif
