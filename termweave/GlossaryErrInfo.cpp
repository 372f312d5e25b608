#include "termweave/GlossaryErrInfo.h"

namespace TERMWEAVE {

class GlossaryErrInfo::GlossaryErrInfoPrivate {
public:
    GlossaryErrInfoPrivate(GlossaryErrorLevel level, const std::string& msg) : msg(msg), level(level) {}
    virtual ~GlossaryErrInfoPrivate() = default;

    std::string msg;
    GlossaryErrorLevel level;
};

GlossaryErrInfo::GlossaryErrInfo(GlossaryErrorLevel level, const std::string& msg)
    : d(new GlossaryErrInfoPrivate(level, msg))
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

} // namespace TERMWEAVE
