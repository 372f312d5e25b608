#ifndef TERMWEAVE_REGEXCACHE_H
#define TERMWEAVE_REGEXCACHE_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// The rules' regular expressions, compiled and kept by their text, so that
// converting a phrase costs matching, not compiling; and what each matched of
// the phrases met so far, since a home's statements say the same phrases again
// and again, and every phrase meets every rule. A malformed expression is never
// kept: it throws its error again on every try, and so does a match that spends
// its steps.
class RegexCache {
public:
    // True when the expression matches the whole text, its captures 1 to n in
    // `captures` when given. Throws boost::regex_error for a malformed expression
    // or a match past its steps.
    bool matchWhole(const std::string& expression, const std::string& text, std::vector<std::string>* captures);
    void clear();

private:
    struct Outcome {
        bool matched;
        std::vector<std::string> captures;
    };
    struct Expression {
        boost::regex regex;
        std::unordered_map<std::string, Outcome> outcomes;
    };

    Expression& compiledOf(const std::string& expression);
    // Keeps an outcome while the kept texts stay within their ceiling.
    void keep(Expression& compiled, const std::string& text, bool matched, const std::vector<std::string>& captures);

    std::unordered_map<std::string, Expression> compiled;
    size_t keptBytes = 0;
};

} // namespace TERMWEAVE

#endif
