/*
 * Turns each Logout call into a new record and hands it to Deliver, which passes it to the
 * callback if one is set and otherwise prints its line on standard output. Either way the record
 * comes back to the caller, who must delete it. The private part holds only the callback.
 */
#include "qxcompiler/model/CompileLog.h"

#include <cstdio>

namespace QuixaLanugage {

class CCompileLog::CCompileLogPrivate {
public:
    QXCompileLogInfo* Deliver(const std::string& name, QXCompileLogInfo* record, void* user) const
    {
        if (callback) {
            callback(name, record, user);
        } else {
            // Written whole, so a line is never cut at a zero byte.
            const std::string line = record->LogToString() + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        return record;
    }

    // Null until setCallBack; setting null again brings printing back.
    QXLogCallBack callback = nullptr;
};

CCompileLog::CCompileLog() : d(new CCompileLogPrivate) {}

CCompileLog::~CCompileLog()
{
    delete d;
}

void CCompileLog::setCallBack(QXLogCallBack callback)
{
    d->callback = callback;
}

QXLogCallBack CCompileLog::getCallBack() const
{
    return d->callback;
}

QXCompileLogInfo* CCompileLog::Logout(const std::string& name, QXCompileLogLevel level, QXCompileModule module,
                                      int code, int row, int pos, const std::map<std::string, std::string>& keywords,
                                      void* user, int logicNo)
{
    return d->Deliver(name, new QXCompileLogInfo(logicNo, level, "", module, code, row, pos, keywords), user);
}

QXCompileLogInfo* CCompileLog::Logout(const std::string& name, QXCompileLogLevel level, QXCompileModule module,
                                      const std::string& message, void* user, int logicNo)
{
    // A free-text record: code 0 keeps the given message, row and position are -1, and there are
    // no keywords.
    return d->Deliver(name, new QXCompileLogInfo(logicNo, level, message, module, 0, -1, -1, {}), user);
}

} // namespace QuixaLanugage
