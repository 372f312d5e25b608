/*
 * Compiles a pattern only on a miss. A malformed one throws in the constructor, before emplace, so
 * nothing is stored.
 */
#include "termweave/PatternCache.h"

namespace TERMWEAVE {

const boost::regex& PatternCache::get(const std::string& pattern)
{
    auto found = patterns.find(pattern);
    if (found != patterns.end())
        return found->second;
    boost::regex compiled(pattern);
    return patterns.emplace(pattern, std::move(compiled)).first->second;
}

} // namespace TERMWEAVE
