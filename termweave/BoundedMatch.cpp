#include "termweave/BoundedMatch.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace TERMWEAVE {

namespace {

// Every match may take the base steps, and each byte of text and expression adds
// its share. The rules of a home take some 35 steps to set a match up and three
// to twelve for each byte of their phrase.
const unsigned long long kBaseSteps = 10000;
const unsigned long long kStepsPerByte = 64;
// The steps between two looks at whether the rules' CPU time is spent: a look is a
// read of a flag, and a step takes a few ns, but may take tens of µs where the
// library works without reading.
const int kStepsBetweenLooks = 256;

// What one match's captures may hold together, each a copy that is kept and handed
// to the script: a rule's captures are pieces of its phrase, but groups nested or
// in lookaheads may each capture the whole of it.
const unsigned long long kCaptureBytesCeiling = 16 * 1024 * 1024;
const char kCapturesTooLarge[] = "正则表达式一次匹配的捕获超过上限(字节):";

// The steps a match may take: its own bound, or what the budget has left when
// that is less. However the match ends, returning or throwing, what it spent is
// taken from the budget.
class Steps {
public:
    Steps(unsigned long long own, MatchBudget& budget)
        : budget(budget),
          granted(std::min(own, budget.left())),
          left(granted)
    {
    }
    ~Steps() { budget.take(granted - left); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    bool none() const { return granted == 0 || budget.cpuSpent(); }
    void spend()
    {
        if (left != 0)
            --left;
        --untilLook;
    }
    // Spends a step; true when the match must stop there, its steps or the rules'
    // CPU time spent, which it is told once.
    bool spendLast()
    {
        spend();
        if (stopped || (left != 0 && !cpuSpentByNow()))
            return false;
        stopped = true;
        return true;
    }

private:
    bool cpuSpentByNow()
    {
        if (untilLook > 0)
            return false;
        untilLook = kStepsBetweenLooks;
        return budget.cpuSpent();
    }

    MatchBudget& budget;
    const unsigned long long granted;
    unsigned long long left;
    int untilLook = kStepsBetweenLooks;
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

// Takes the steps of copying so many bytes of captures, or refuses them.
void chargeCopy(unsigned long long bytes, const boost::regex& regex, MatchBudget& budget)
{
    if (bytes > kCaptureBytesCeiling)
        throw boost::regex_error(kCapturesTooLarge + std::to_string(kCaptureBytesCeiling) + ":" + regex.str(),
                                 boost::regex_constants::error_size, 0);
    budget.spend(bytes);
}

} // namespace

bool BoundedMatch::whole(const std::string& text, const boost::regex& regex, std::vector<std::string>* captures,
                         MatchBudget& budget)
{
    // Where each group's capture lies, taken while the match's steps are its own:
    // copying the captures is charged to the budget once the match has paid.
    std::vector<std::pair<const char*, const char*>> groups;
    {
        Steps granted(kBaseSteps + kStepsPerByte * (text.size() + regex.size()), budget);
        if (granted.none())
            throw boost::regex_error(boost::regex_constants::error_complexity);
        const char* begin = text.data();
        boost::match_results<Position> match;
        if (!boost::regex_match(Position(begin, &granted), Position(begin + text.size(), &granted), match, regex))
            return false;
        if (captures == nullptr)
            return true;
        for (size_t i = 1; i < match.size(); ++i)
            groups.emplace_back(match[i].matched ? match[i].first.base() : nullptr, match[i].second.base());
    }
    unsigned long long bytes = 0;
    for (const auto& [first, last] : groups)
        bytes += first != nullptr ? last - first : 0;
    chargeCopy(bytes, regex, budget);
    captures->clear();
    for (const auto& [first, last] : groups)
        captures->push_back(first != nullptr ? std::string(first, last) : std::string());
    return true;
}

void BoundedMatch::chargeCaptures(const std::vector<std::string>& captures, const boost::regex& regex,
                                  MatchBudget& budget)
{
    unsigned long long bytes = 0;
    for (const std::string& capture : captures)
        bytes += capture.size();
    chargeCopy(bytes, regex, budget);
}

} // namespace TERMWEAVE
