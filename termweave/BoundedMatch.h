#ifndef TERMWEAVE_BOUNDEDMATCH_H
#define TERMWEAVE_BOUNDEDMATCH_H

#include <string>
#include <vector>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// Whole-text matches of a regular expression whose work grows with the sizes of
// the text and of the expression, not with their product. Rules and phrases both
// come with a request, and a backtracking matcher can spend far more on an
// expression such as "(a|aa)*c" than either size warrants: the library's own
// bound grows with the square of the expression times the text.
class BoundedMatch {
public:
    // True when the expression matches the whole text; the captures 1 to n go to
    // `captures` when given. The match takes the steps it spends from `steps`, and
    // throws boost::regex_error (error_complexity) once it has spent its own
    // bound or all of `steps`, as the library does past its own bound.
    static bool whole(const std::string& text, const boost::regex& regex, std::vector<std::string>* captures,
                      unsigned long long& steps);
    // Takes `cost` from `steps` for work done beside a match; when they do not
    // cover it, spends them all and throws as a match past them does.
    static void spend(unsigned long long& steps, unsigned long long cost);
};

} // namespace TERMWEAVE

#endif
