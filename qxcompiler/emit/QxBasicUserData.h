#ifndef QXCOMPILER_EMIT_QXBASICUSERDATA_H
#define QXCOMPILER_EMIT_QXBASICUSERDATA_H

#include <map>
#include <string>
#include <vector>

#include "qxcompiler/emit/QxBasicCompile.h"

namespace LanugageV4 {
class CCompileLogInfo;
} // namespace LanugageV4

namespace QuixaLanugage {

class QXLanguageData;
class QxLogicData;

// What the lower compiler's log callback needs to carry a record into the upper
// log: where it goes, and how a row of the group text being compiled leads back
// to the user statement it was written for.
struct QxBasicUserData {
    explicit QxBasicUserData(QXLanguageData* data) : languageData(data) {}

    // The group about to be compiled: its id and its user statement numbers in group
    // order, whose lines are counted here once, since a compile may log a record
    // for every line.
    void SetGroup(const std::string& id, const std::vector<int>& logicNos);
    // The user statement number and its source row for a row of the group text;
    // (-1, -1) for a row before the statements or beyond them.
    void FindStatement(int row, int& logicNo, int& srcRow) const;
    // A lower record logged again through the data object against its user
    // statement and source row, at the given position; one about the group's
    // statement table as a whole names the group.
    void Report(const LanugageV4::CCompileLogInfo& record, int pos) const;
    // The same with the keywords given in place of the record's.
    void Report(const LanugageV4::CCompileLogInfo& record, int pos, std::map<std::string, std::string> keywords) const;
    // The error a group compile failed with, unless the failure teller tells the
    // failure of its statement otherwise.
    void ReportFailure(const LanugageV4::CCompileLogInfo& record) const;
    // Whether the failure teller told the failure of the statement given (its number
    // and source row) that the record refused. A statement refused for its depth is
    // told as it is.
    bool FailureTold(const LanugageV4::CCompileLogInfo& record, int logicNo, int srcRow) const;

    QXLanguageData* languageData;
    // Lines of the group text before its first statement line.
    int beginRow = -1;
    // The id of the group being compiled.
    std::string group;
    // User statement number -> its generated statements: the pipeline's, which
    // outlive the group compiles. One of them for every statement of the request.
    const std::map<int, std::vector<QxLogicData*>>* logicMap = nullptr;
    // Null where every failure is told as the lower compiler tells it.
    QxBasicCompile::FailureTeller failureTeller;

private:
    // Where the lines of one user statement of the group end, counted from the
    // first statement line; a statement that generated nothing has none.
    struct StatementEnd {
        long long lastLine;
        int logicNo;
        int srcRow;
    };
    // In group order, so in the order of their last lines.
    std::vector<StatementEnd> statementEnds;
};

} // namespace QuixaLanugage

#endif
