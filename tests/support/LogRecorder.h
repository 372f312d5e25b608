// The records a rule-language logger hands to its callback, kept for the tests to read
// after the logger has released them.
#ifndef TESTS_SUPPORT_LOGRECORDER_H
#define TESTS_SUPPORT_LOGRECORDER_H

#include <map>
#include <string>
#include <vector>

#include "language/CompileLogInfo.h"

namespace logtest {

// One record as the callback received it, with its one-line text.
struct LoggedRecord {
    std::string sourceId;
    void* userData;
    LanugageV4::CompileLogLevel level;
    LanugageV4::CompileModule module;
    int code;
    int rowNo;
    int pos;
    std::string message;
    std::map<std::string, std::string> keywords;
    std::string line;
};

// Give a logger, a compiler or a builder Record as its callback and the recorder as its
// user data: every record it emits is copied here, in order.
class LogRecorder {
public:
    static void Record(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record, void* recorder);

    std::vector<LoggedRecord> Errors() const;
    std::vector<int> ErrorCodes() const;
    std::vector<LoggedRecord> Of(LanugageV4::CompileModule module, LanugageV4::CompileLogLevel level) const;
    std::vector<std::string> MessagesOf(LanugageV4::CompileModule module) const;

    std::vector<LoggedRecord> records;
};

} // namespace logtest

#endif
