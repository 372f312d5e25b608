#ifndef TERMWEAVE_BOUNDEDMATCH_H
#define TERMWEAVE_BOUNDEDMATCH_H

#include <string>
#include <vector>

#include <boost/regex.hpp>

namespace TERMWEAVE {

// Whole-text matches whose work grows with the sizes of the text and of the
// pattern, not with their product. Rules and phrases both come with a request,
// and a backtracking matcher can spend far more on a pattern such as "(a|aa)*c"
// than either size warrants: the library's own bound grows with the square of
// the pattern times the text.
class BoundedMatch {
public:
    // True when the pattern matches the whole text; the captures 1 to n go to
    // `captures` when given. Throws boost::regex_error (error_complexity) once
    // the match has spent its steps, as the library does past its own bound.
    static bool whole(const std::string& text, const boost::regex& pattern, std::vector<std::string>* captures);
};

} // namespace TERMWEAVE

#endif
