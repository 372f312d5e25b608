#include "passes/ycompile/StageClock.h"

#include <iostream>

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
    std::cout << label << ":" << ms << "ms" << std::endl;
    start = now;
#else
    (void)label;
#endif
}

} // namespace LanugageV4
