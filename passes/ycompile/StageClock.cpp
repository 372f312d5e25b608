#include "passes/ycompile/StageClock.h"

#include <charconv>
#include <cstdio>

namespace LanugageV4 {

CStageClock::CStageClock() : start(std::clock()) {}

void CStageClock::Restart()
{
    start = std::clock();
}

void CStageClock::Lap(const char* label)
{
#ifdef QX_STAGE_TIMING
    std::clock_t now = std::clock();
    double ms = static_cast<double>(now - start) * 1000 / CLOCKS_PER_SEC;
    // Written as the C locale writes it, whatever locale the host set.
    char number[32];
    const char* end = std::to_chars(number, number + sizeof number, ms).ptr;
    std::printf("%s:%.*sms\n", label, static_cast<int>(end - number), number);
    std::fflush(stdout);
    start = now;
#else
    (void)label;
#endif
}

} // namespace LanugageV4
