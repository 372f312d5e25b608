#include "termweave/RegexCache.h"

namespace TERMWEAVE {

const boost::regex& RegexCache::get(const std::string& expression)
{
    auto found = compiled.find(expression);
    if (found != compiled.end())
        return found->second;
    boost::regex regex(expression);
    return compiled.emplace(expression, std::move(regex)).first->second;
}

} // namespace TERMWEAVE
