#ifndef TERMWEAVE_GLOSSARYERRINFO_H
#define TERMWEAVE_GLOSSARYERRINFO_H

#include <string>

#include "termweave/GlossaryTypes.h"

namespace TERMWEAVE {

// One error of the engine; it never changes once made.
class GlossaryErrInfo {
public:
    GlossaryErrInfo(GlossaryErrorLevel level, const std::string& msg);
    virtual ~GlossaryErrInfo();
    GlossaryErrInfo(const GlossaryErrInfo&) = delete;
    GlossaryErrInfo& operator=(const GlossaryErrInfo&) = delete;

    GlossaryErrorLevel getLevel() const;
    const std::string& getMsg() const;

private:
    class GlossaryErrInfoPrivate;
    GlossaryErrInfoPrivate* d;
};

} // namespace TERMWEAVE

#endif
