/*
 * Implements the recorder's callback and its queries. Record appends a copy of each record it
 * receives, along with the source id, the user-data pointer as received and the record's one-line
 * text. The queries scan records in emission order and return copies: the errors, their codes, the
 * records of one module and level, or the messages of one module.
 */
#include "tests/support/LogRecorder.h"

using namespace LanugageV4;

namespace logtest {

void LogRecorder::Record(const std::string& sourceId, const CCompileLogInfo* record, void* recorder)
{
    static_cast<LogRecorder*>(recorder)->records.push_back(
        {sourceId, recorder, record->GetLevel(), record->GetModule(), record->GetCode(), record->GetRowNo(),
         record->GetPos(), record->GetMessageInfo(), record->GetKeywords(), record->ToString()});
}

std::vector<LoggedRecord> LogRecorder::Errors() const
{
    std::vector<LoggedRecord> errors;
    for (const LoggedRecord& record : records) {
        if (record.level == LEVEL_ERROR)
            errors.push_back(record);
    }
    return errors;
}

std::vector<int> LogRecorder::ErrorCodes() const
{
    std::vector<int> codes;
    // Built on Errors, so codes come in the order the errors were logged.
    for (const LoggedRecord& record : Errors())
        codes.push_back(record.code);
    return codes;
}

std::vector<LoggedRecord> LogRecorder::Of(CompileModule module, CompileLogLevel level) const
{
    std::vector<LoggedRecord> found;
    for (const LoggedRecord& record : records) {
        if (record.module == module && record.level == level)
            found.push_back(record);
    }
    return found;
}

std::vector<std::string> LogRecorder::MessagesOf(CompileModule module) const
{
    std::vector<std::string> messages;
    for (const LoggedRecord& record : records) {
        if (record.module == module)
            messages.push_back(record.message);
    }
    return messages;
}

} // namespace logtest
