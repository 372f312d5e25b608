#include "termweave/RegexCache.h"

namespace TERMWEAVE {

namespace {

// A regex compiled anew into an object that has its traits (the locale's
// character classes) keeps them, while one made from nothing looks them up in
// Boost's process-wide cache under a lock, which compiles on many threads would
// wait on. Every rule's expression is compiled into a copy of this one, made when
// the library loads, and so shares the traits Boost's cache would give it.
const boost::regex kTraitsHolder(".");

} // namespace

const boost::regex& RegexCache::get(const std::string& expression)
{
    auto found = compiled.find(expression);
    if (found != compiled.end())
        return found->second;
    boost::regex regex(kTraitsHolder);
    regex.assign(expression);
    return compiled.emplace(expression, std::move(regex)).first->second;
}

} // namespace TERMWEAVE
