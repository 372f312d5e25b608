#ifndef QXCOMPILER_EMIT_QXBASICCOMPILEPRIVATE_H
#define QXCOMPILER_EMIT_QXBASICCOMPILEPRIVATE_H

#include <map>
#include <string>
#include <vector>

#include "YConfigType.h"
#include "emit/QxBasicUserData.h"

namespace LanugageV4 {
class CCompileLogInfo;
} // namespace LanugageV4

namespace QuixaLanugage {

class QxBasicCompilePrivate {
public:
    explicit QxBasicCompilePrivate(QXLanguageData* data);
    QxBasicCompilePrivate(const QxBasicCompilePrivate&) = delete;
    QxBasicCompilePrivate& operator=(const QxBasicCompilePrivate&) = delete;
    virtual ~QxBasicCompilePrivate();

    void SetInit(const std::string& id, const std::map<YConfigType, std::string>& config, int beginRow,
                 std::map<int, std::vector<QxLogicData*>>& logicMap);
    bool BasicCompileToYlc(const std::vector<int>& logicNos, const std::string& text, std::vector<unsigned char>& ylc,
                           std::vector<unsigned char>& moni);

    // The lower compiler's log callback; user is the QxBasicUserData. Only
    // free-text records go on, straight to the upper callback: they are progress,
    // not findings, and the upper level does not filter them.
    static void BasicCallBack(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record, void* user);

    std::map<YConfigType, std::string> configMap;
    std::string sourceId;
    QxBasicUserData* userData;

private:
    // The lower compiler's last error, logged again against its user statement.
    void ReportError(const LanugageV4::CCompileLogInfo& error);
};

} // namespace QuixaLanugage

#endif
