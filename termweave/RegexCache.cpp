#include "termweave/RegexCache.h"

#include "termweave/BoundedMatch.h"

namespace TERMWEAVE {

namespace {

// A regex compiled anew into an object that has its traits (the locale's
// character classes) keeps them, while one made from nothing looks them up in
// Boost's process-wide cache under a lock, which compiles on many threads would
// wait on. Every rule's expression is compiled into a copy of this one, made when
// the library loads, and so shares the traits Boost's cache would give it.
const boost::regex kTraitsHolder(".");

// The texts of the outcomes one request keeps: the phrases of a large home take a
// small share, and a request of phrases all different stops keeping at it.
const size_t kKeptBytesCeiling = 1024 * 1024;
// What an outcome costs beside its texts: its place in the table and its strings.
const size_t kOutcomeOverhead = 64;

} // namespace

bool RegexCache::matchWhole(const std::string& expression, const std::string& text,
                            std::vector<std::string>* captures)
{
    Expression& entry = compiledOf(expression);
    const auto found = entry.outcomes.find(text);
    if (found != entry.outcomes.end()) {
        if (captures != nullptr && found->second.matched)
            *captures = found->second.captures;
        return found->second.matched;
    }
    std::vector<std::string> caught;
    const bool matched = BoundedMatch::whole(text, entry.regex, &caught);
    keep(entry, text, matched, caught);
    if (captures != nullptr && matched)
        *captures = std::move(caught);
    return matched;
}

void RegexCache::clear()
{
    compiled.clear();
    keptBytes = 0;
}

RegexCache::Expression& RegexCache::compiledOf(const std::string& expression)
{
    auto found = compiled.find(expression);
    if (found != compiled.end())
        return found->second;
    boost::regex regex(kTraitsHolder);
    regex.assign(expression);
    return compiled.emplace(expression, Expression{std::move(regex), {}}).first->second;
}

void RegexCache::keep(Expression& entry, const std::string& text, bool matched,
                      const std::vector<std::string>& captures)
{
    size_t bytes = kOutcomeOverhead + text.size();
    for (const std::string& capture : captures)
        bytes += kOutcomeOverhead + capture.size();
    if (bytes > kKeptBytesCeiling - keptBytes)
        return;
    keptBytes += bytes;
    entry.outcomes.emplace(text, Outcome{matched, matched ? captures : std::vector<std::string>()});
}

} // namespace TERMWEAVE
