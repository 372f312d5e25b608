#ifndef TERMWEAVE_BOUNDEDMATCH_H
#define TERMWEAVE_BOUNDEDMATCH_H

#include <string>
#include <vector>

#include <boost/regex.hpp>

#include "termweave/MatchBudget.h"

namespace TERMWEAVE {

// Whole-text matches of a regular expression whose work grows with the sizes of
// the text and of the expression, not with their product. Rules and phrases both
// come with a request, and a backtracking matcher can spend far more on an
// expression such as "(a|aa)*c" than either size warrants: the library's own
// bound grows with the square of the expression times the text.
class BoundedMatch {
public:
    // True when the expression matches the whole text; the captures 1 to n go to
    // `captures` when given. The match takes the steps it spends from the budget,
    // and throws boost::regex_error (error_complexity) once it has spent its own
    // bound, the budget's steps or its CPU time, as the library does past its own
    // bound. The captures' bytes are charged before they are copied, and refused
    // (error_size, the message naming the expression) past a bound of their own.
    static bool whole(const std::string& text, const boost::regex& regex, std::vector<std::string>* captures,
                      MatchBudget& budget);
    // Charges a copy of these captures, or refuses them as a match's would be.
    static void chargeCaptures(const std::vector<std::string>& captures, const boost::regex& regex,
                               MatchBudget& budget);
};

} // namespace TERMWEAVE

#endif
