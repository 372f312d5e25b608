#ifndef TERMWEAVE_REGEXCACHE_H
#define TERMWEAVE_REGEXCACHE_H

#include <string>
#include <unordered_map>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// The rules' regular expressions, compiled and kept by their text, so that
// converting a phrase costs matching, not compiling. A malformed expression is
// never kept: it throws its error again on every try.
class RegexCache {
public:
    // Throws boost::regex_error for a malformed expression.
    const boost::regex& get(const std::string& expression);
    void clear() { compiled.clear(); }

private:
    std::unordered_map<std::string, boost::regex> compiled;
};

} // namespace TERMWEAVE

#endif
