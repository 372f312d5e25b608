#ifndef TERMWEAVE_GLOSSARYDEFINE_H
#define TERMWEAVE_GLOSSARYDEFINE_H

#include <map>

#include "termweave/GlossaryList.h"

namespace TERMWEAVE {

// The rule table: rules by level, tried in ascending (unsigned) level.
class GlossaryDefine {
public:
    typedef std::map<unsigned int, GlossaryList*> RuleMap;

    GlossaryDefine();
    virtual ~GlossaryDefine();
    GlossaryDefine(const GlossaryDefine&) = delete;
    GlossaryDefine& operator=(const GlossaryDefine&) = delete;

    // Takes the rule; a level already present keeps its first rule and the new
    // one is deleted.
    void add(GlossaryList* rule);
    const RuleMap& rules() const { return table; }

private:
    RuleMap table;
};

} // namespace TERMWEAVE

#endif
