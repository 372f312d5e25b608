#ifndef TERMWEAVE_GLOSSARYERRINFO_H
#define TERMWEAVE_GLOSSARYERRINFO_H

#include <string>

#include "termweave/GlossaryTypes.h"

namespace TERMWEAVE {

// One error of the engine; it never changes once made.
class GlossaryErrInfo {
public:
    // The reason is the message unless the message quotes the phrase converted.
    GlossaryErrInfo(GlossaryErrorLevel level, const std::string& msg, const std::string& reason);
    virtual ~GlossaryErrInfo();
    GlossaryErrInfo(const GlossaryErrInfo&) = delete;
    GlossaryErrInfo& operator=(const GlossaryErrInfo&) = delete;

    GlossaryErrorLevel getLevel() const;
    const std::string& getMsg() const;
    // What went wrong, for a host that shows the phrase beside it: the message
    // without the phrase it quotes ("匹配失败" for "<phrase> 匹配失败").
    const std::string& getReason() const;

private:
    class GlossaryErrInfoPrivate;
    GlossaryErrInfoPrivate* d;
};

} // namespace TERMWEAVE

#endif
