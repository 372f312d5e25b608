/*
 * Keeps its own log: the static Collect callback receives this object as user data and copies
 * every emitted record into records, and Errors filters them down to LEVEL_ERROR. The data object
 * is built on that logger, and ReadFixture reads a file under tests/seedtables of the source tree.
 */
#include "tests/seedtables/TestLog.h"

#include <fstream>
#include <sstream>

using namespace LanugageV4;

// this goes to the logger before construction ends, which holds because records, the only member
// Collect touches, is declared and built before logger.
TestLog::TestLog(CompileLogLevel level)
    : logger("seed", level, &TestLog::Collect, this),
      data(new CLanguageData(&logger))
{
}

TestLog::~TestLog() = default;

CLanguageData& TestLog::ConfiguredData()
{
    std::map<YConfigType, std::string> config;
    data->setLanguageConfig(config);
    return *data;
}

std::vector<LoggedRecord> TestLog::Errors() const
{
    std::vector<LoggedRecord> errors;
    for (const LoggedRecord& record : records) {
        if (record.level == LEVEL_ERROR) {
            errors.push_back(record);
        }
    }
    return errors;
}

void TestLog::Collect(const std::string&, const CCompileLogInfo* record, void* userData)
{
    // Every field is copied out, since only the pointer to the record is received.
    static_cast<TestLog*>(userData)->records.push_back({record->GetLevel(), record->GetModule(), record->GetCode(),
                                                        record->GetRowNo(), record->GetPos(), record->GetKeywords(),
                                                        record->GetMessageInfo()});
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/tests/seedtables/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
