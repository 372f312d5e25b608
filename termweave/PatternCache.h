#ifndef TERMWEAVE_PATTERNCACHE_H
#define TERMWEAVE_PATTERNCACHE_H

#include <string>
#include <unordered_map>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// Compiled rule patterns keyed by their text, so that converting a phrase costs
// matching, not compiling. A malformed pattern is never kept: it throws its
// error again on every try.
class PatternCache {
public:
    // Throws boost::regex_error for a malformed pattern.
    const boost::regex& get(const std::string& pattern);
    void clear() { patterns.clear(); }

private:
    std::unordered_map<std::string, boost::regex> patterns;
};

} // namespace TERMWEAVE

#endif
