/*
 * Holds one error's level, message and reason in a private object that the constructor builds and
 * the destructor deletes. The getters return references into it, valid only while the
 * GlossaryErrInfo lives.
 */
#include "termweave/GlossaryErrInfo.h"

namespace TERMWEAVE {

class GlossaryErrInfo::GlossaryErrInfoPrivate {
public:
    GlossaryErrInfoPrivate(GlossaryErrorLevel level, const std::string& msg, const std::string& reason)
        : msg(msg),
          reason(reason),
          level(level)
    {
    }
    virtual ~GlossaryErrInfoPrivate() = default;

    // Copies of the texts given, so the caller's strings need not outlive the error.
    std::string msg;
    std::string reason;
    GlossaryErrorLevel level;
};

GlossaryErrInfo::GlossaryErrInfo(GlossaryErrorLevel level, const std::string& msg, const std::string& reason)
    : d(new GlossaryErrInfoPrivate(level, msg, reason))
{
}

GlossaryErrInfo::~GlossaryErrInfo()
{
    delete d;
}

GlossaryErrorLevel GlossaryErrInfo::getLevel() const
{
    return d->level;
}

const std::string& GlossaryErrInfo::getMsg() const
{
    return d->msg;
}

const std::string& GlossaryErrInfo::getReason() const
{
    return d->reason;
}

} // namespace TERMWEAVE
