#include "termweave/BoundedMatch.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace TERMWEAVE {

namespace {

// Every match may take the base steps, and each byte of text and expression adds
// its share. The rules of a home take some 35 steps to set a match up and three
// to twelve for each byte of their phrase.
const unsigned long long kBaseSteps = 10000;
const unsigned long long kStepsPerByte = 64;

// The steps a match may take: its own bound, or what its caller has left when
// that is less. However the match ends, returning or throwing, what it spent is
// taken from the caller's.
class Steps {
public:
    Steps(unsigned long long own, unsigned long long& caller)
        : caller(caller),
          granted(std::min(own, caller)),
          left(granted)
    {
    }
    ~Steps() { caller -= granted - left; }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    bool none() const { return granted == 0; }
    void spend()
    {
        if (left != 0)
            --left;
    }
    // Spends a step; true when the match must stop there, which it is told once.
    bool spendLast()
    {
        spend();
        if (left != 0 || stopped)
            return false;
        stopped = true;
        return true;
    }

private:
    unsigned long long& caller;
    const unsigned long long granted;
    unsigned long long left;
    bool stopped = false;
};

// A position in the text that charges every read, move, comparison and copy to
// the match. The matcher's states that read nothing (a capture's bounds, a place
// saved to come back to, the captures a recursion keeps) copy positions, so that
// the steps count its work, not only its reading. Only the first step past the
// last throws, and never a copy, which the matcher may make where it cannot stop:
// the matcher, unwinding from it, must not meet a second error.
class Position {
public:
    typedef std::random_access_iterator_tag iterator_category;
    typedef char value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const char* pointer;
    typedef const char& reference;

    Position() : at(nullptr), steps(nullptr) {}
    Position(const char* at, Steps* steps) : at(at), steps(steps) {}
    Position(const Position& other) : at(other.at), steps(other.steps) { chargeCopy(); }
    Position& operator=(const Position& other)
    {
        at = other.at;
        steps = other.steps;
        chargeCopy();
        return *this;
    }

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
        if (steps != nullptr && steps->spendLast())
            throw boost::regex_error(boost::regex_constants::error_complexity);
    }
    void chargeCopy() const
    {
        if (steps != nullptr)
            steps->spend();
    }

    const char* at;
    Steps* steps;
};

} // namespace

bool BoundedMatch::whole(const std::string& text, const boost::regex& regex, std::vector<std::string>* captures,
                         unsigned long long& steps)
{
    Steps granted(kBaseSteps + kStepsPerByte * (text.size() + regex.size()), steps);
    if (granted.none())
        throw boost::regex_error(boost::regex_constants::error_complexity);
    const char* begin = text.data();
    boost::match_results<Position> match;
    if (!boost::regex_match(Position(begin, &granted), Position(begin + text.size(), &granted), match, regex))
        return false;
    if (captures != nullptr) {
        captures->clear();
        for (size_t i = 1; i < match.size(); ++i)
            captures->push_back(match[i].matched ? std::string(match[i].first.base(), match[i].second.base())
                                                 : std::string());
    }
    return true;
}

void BoundedMatch::spend(unsigned long long& steps, unsigned long long cost)
{
    if (steps < cost) {
        steps = 0;
        throw boost::regex_error(boost::regex_constants::error_complexity);
    }
    steps -= cost;
}

} // namespace TERMWEAVE
