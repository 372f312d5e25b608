/*
 * Tracks one request's remaining match steps beside the watchdog's CPU flag. A charge too large
 * zeroes the steps before throwing, so spent then reports STEPS, which it checks ahead of
 * CPU_TIME.
 */
#include "termweave/MatchBudget.h"

#include <boost/regex.hpp>

namespace TERMWEAVE {

void MatchBudget::reset(unsigned long long steps, const std::atomic<bool>* cpuSpent)
{
    this->steps = steps;
    cpu = cpuSpent;
}

void MatchBudget::spend(unsigned long long cost)
{
    if (steps < cost)
        steps = 0;
    else if (!cpuSpent()) {
        steps -= cost;
        return;
    }
    throw boost::regex_error(boost::regex_constants::error_complexity);
}

MatchBudget::Spent MatchBudget::spent() const
{
    if (steps == 0)
        return STEPS;
    return cpuSpent() ? CPU_TIME : NOTHING;
}

} // namespace TERMWEAVE
