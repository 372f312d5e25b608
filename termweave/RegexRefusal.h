#ifndef TERMWEAVE_REGEXREFUSAL_H
#define TERMWEAVE_REGEXREFUSAL_H

#include <optional>
#include <string>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// The expressions that no rule may have, refused before any phrase meets them: one
// too long to compile in a time its length bounds, and the compiled ones whose
// matches spend on work of the library's that no count of their steps sees (they
// read or move no place in the phrase while they work), or make more of each match
// than a phrase's length bounds.
class RegexRefusal {
public:
    RegexRefusal() = delete;

    // How a rule's expression is compiled: Perl's syntax, each group's place kept.
    static constexpr boost::regex::flag_type kCompiledAs =
        boost::regex::perl | boost::regex::save_subexpression_location;

    // Why the expression is not compiled, or nothing.
    static std::optional<boost::regex_error> ofText(const std::string& expression);
    // Why the expression, compiled as kCompiledAs, is never matched, or nothing.
    static std::optional<boost::regex_error> ofCompiled(const std::string& expression, const boost::regex& regex);
};

} // namespace TERMWEAVE

#endif
