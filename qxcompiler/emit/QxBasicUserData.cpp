#include "qxcompiler/emit/QxBasicUserData.h"

#include <algorithm>

#include "language/CompileLogInfo.h"
#include "language/ErrorCode.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/emit/QxLogicData.h"
#include "qxcompiler/text/ErrorCode.h"

namespace QuixaLanugage {

namespace {

// A group is named by the key the project file gives its id.
const char kGroupKey[] = "ylcId";

// The lower compiler tells memory that ran out as an OtherError of those words.
bool RanOutOfMemory(const LanugageV4::CCompileLogInfo& record)
{
    const auto reason = record.GetKeywords().find(LanugageV4::kReasonKey);
    return record.GetCode() == LanugageV4::ErrorCode::OtherError && reason != record.GetKeywords().end() &&
        reason->second == LanugageV4::kOutOfMemoryReason;
}

// A statement refused for its depth was read as the rule language down to the
// limit: no other reading of its cells can tell it better, and a re-read of a
// statement of megabytes would cost as much as the compile that refused it.
bool RefusedForItsDepth(const LanugageV4::CCompileLogInfo& record)
{
    return record.GetKeywords().count(LanugageV4::kNestingLimitKey) > 0;
}

} // namespace

// The group text holds the statements of the group in order, each generated
// statement taking as many lines as the writer gave it.
void QxBasicUserData::SetGroup(const std::string& id, const std::vector<int>& logicNos)
{
    group = id;
    statementEnds.clear();
    if (!logicMap)
        return;
    long long lines = 0;
    for (int number : logicNos) {
        const auto links = logicMap->find(number);
        if (links == logicMap->end() || links->second.empty())
            continue;
        for (const QxLogicData* link : links->second)
            lines += link->rowCount;
        statementEnds.push_back({lines, number, links->second.front()->srcRow});
    }
}

// A row is charged to the first user statement at which the running line count
// reaches the row's offset.
void QxBasicUserData::FindStatement(int row, int& logicNo, int& srcRow) const
{
    logicNo = -1;
    srcRow = -1;
    const long long offset = static_cast<long long>(row) - beginRow;
    // A token list's lower compile has no statements to trace a row back to.
    if (offset < 0)
        return;
    const auto end = std::lower_bound(statementEnds.begin(), statementEnds.end(), offset,
                                      [](const StatementEnd& each, long long at) { return each.lastLine < at; });
    if (end == statementEnds.end())
        return;
    logicNo = end->logicNo;
    srcRow = end->srcRow;
}

void QxBasicUserData::ReportFailure(const LanugageV4::CCompileLogInfo& record) const
{
    int logicNo = -1;
    int srcRow = -1;
    FindStatement(record.GetRowNo(), logicNo, srcRow);
    if (logicNo >= 0 && FailureTold(record, logicNo, srcRow))
        return;
    Report(record, -1);
}

bool QxBasicUserData::FailureTold(const LanugageV4::CCompileLogInfo& record, int logicNo, int srcRow) const
{
    return failureTeller && !RefusedForItsDepth(record) && failureTeller(logicNo, srcRow, record.GetCode());
}

void QxBasicUserData::Report(const LanugageV4::CCompileLogInfo& record, int pos) const
{
    Report(record, pos, record.GetKeywords());
}

void QxBasicUserData::Report(const LanugageV4::CCompileLogInfo& record, int pos,
                             std::map<std::string, std::string> keywords) const
{
    if (RanOutOfMemory(record)) {
        languageData->Logout(Error, QXEGlobal, QXError::OutOfMemory, -1, -1, {}, -1);
        return;
    }
    int logicNo = -1;
    int srcRow = -1;
    FindStatement(record.GetRowNo(), logicNo, srcRow);
    // The lower compiler knows not which group it compiles: an empty statement
    // table would name none.
    if (record.GetCode() == LanugageV4::ErrorCode::StatementTableEmpty)
        keywords.emplace(kGroupKey, group);
    languageData->Logout(static_cast<QXCompileLogLevel>(record.GetLevel()), QXECompiler, record.GetCode(), srcRow, pos,
                         keywords, logicNo);
}

} // namespace QuixaLanugage
