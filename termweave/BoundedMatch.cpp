#include "termweave/BoundedMatch.h"

#include <cstddef>
#include <iterator>

namespace TERMWEAVE {

namespace {

// Every match may take the base steps, and each byte of text and expression adds
// its share. The rules of a home take three to eight steps per byte of their phrase.
const long long kBaseSteps = 10000;
const long long kStepsPerByte = 64;

struct Steps {
    long long left;
};

// A position in the text that charges every read, move and comparison to the
// match. Only the step that spends the last one throws: the matcher, unwinding
// from it, must not meet a second error.
class Position {
public:
    typedef std::random_access_iterator_tag iterator_category;
    typedef char value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const char* pointer;
    typedef const char& reference;

    Position() : at(nullptr), steps(nullptr) {}
    Position(const char* at, Steps* steps) : at(at), steps(steps) {}

    const char* base() const { return at; }

    reference operator*() const
    {
        charge();
        return *at;
    }
    reference operator[](difference_type n) const
    {
        charge();
        return at[n];
    }
    Position& operator++()
    {
        charge();
        ++at;
        return *this;
    }
    Position operator++(int)
    {
        Position before = *this;
        ++*this;
        return before;
    }
    Position& operator--()
    {
        charge();
        --at;
        return *this;
    }
    Position operator--(int)
    {
        Position before = *this;
        --*this;
        return before;
    }
    Position& operator+=(difference_type n)
    {
        charge();
        at += n;
        return *this;
    }
    Position& operator-=(difference_type n) { return *this += -n; }
    Position operator+(difference_type n) const { return Position(*this) += n; }
    Position operator-(difference_type n) const { return Position(*this) -= n; }
    difference_type operator-(const Position& other) const { return at - other.at; }

    bool operator==(const Position& other) const
    {
        charge();
        return at == other.at;
    }
    bool operator!=(const Position& other) const { return !(*this == other); }
    bool operator<(const Position& other) const { return at < other.at; }
    bool operator>(const Position& other) const { return at > other.at; }
    bool operator<=(const Position& other) const { return at <= other.at; }
    bool operator>=(const Position& other) const { return at >= other.at; }

private:
    void charge() const
    {
        if (steps != nullptr && --steps->left == 0)
            throw boost::regex_error(boost::regex_constants::error_complexity);
    }

    const char* at;
    Steps* steps;
};

} // namespace

bool BoundedMatch::whole(const std::string& text, const boost::regex& regex, std::vector<std::string>* captures)
{
    Steps steps{kBaseSteps + kStepsPerByte * static_cast<long long>(text.size() + regex.size())};
    const char* begin = text.data();
    boost::match_results<Position> match;
    if (!boost::regex_match(Position(begin, &steps), Position(begin + text.size(), &steps), match, regex))
        return false;
    if (captures != nullptr) {
        captures->clear();
        for (size_t i = 1; i < match.size(); ++i)
            captures->push_back(match[i].matched ? std::string(match[i].first.base(), match[i].second.base())
                                                 : std::string());
    }
    return true;
}

} // namespace TERMWEAVE
