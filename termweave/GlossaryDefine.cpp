/*
 * Owns the rules by unsigned level, so a negative level sorts after every positive one; the
 * destructor deletes each held rule.
 */
#include "termweave/GlossaryDefine.h"

namespace TERMWEAVE {

GlossaryDefine::GlossaryDefine() = default;

GlossaryDefine::~GlossaryDefine()
{
    for (auto& entry : table)
        delete entry.second;
}

void GlossaryDefine::add(GlossaryList* rule)
{
    if (!table.emplace(rule->tableLevel(), rule).second)
        delete rule;
}

} // namespace TERMWEAVE
