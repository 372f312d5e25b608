#ifndef TERMWEAVE_MATCHBUDGET_H
#define TERMWEAVE_MATCHBUDGET_H

#include <atomic>

namespace TERMWEAVE {

// What the glossary rules' compiles and matches may still spend for one request:
// steps, which they count as they go, and CPU time, which the watchdog shares out
// to them and flags once it is spent. Steps see what a match reads and moves; a
// match may still spend long on work of the library's that reads nothing, which
// only the CPU clock sees.
class MatchBudget {
public:
    // Which of the two ended the request.
    enum Spent { NOTHING, STEPS, CPU_TIME };

    // A new request: `steps` to spend, and the flag that tells when its CPU time
    // is spent, none when null.
    void reset(unsigned long long steps, const std::atomic<bool>* cpuSpent);
    // Takes `cost` steps for work done beside a match; when they do not cover it,
    // spends them all and throws boost::regex_error (error_complexity), as a match
    // past them does; so does any charge once the CPU time is spent.
    void spend(unsigned long long cost);
    // Takes what a match spent of the steps it was granted, never more than are left.
    void take(unsigned long long spent) { steps -= spent; }
    unsigned long long left() const { return steps; }
    bool cpuSpent() const { return cpu != nullptr && cpu->load(std::memory_order_relaxed); }
    Spent spent() const;

private:
    unsigned long long steps = 0;
    const std::atomic<bool>* cpu = nullptr;
};

} // namespace TERMWEAVE

#endif
