#ifndef YCOMPILE_STAGECLOCK_H
#define YCOMPILE_STAGECLOCK_H

#include <ctime>

namespace LanugageV4 {

// Writes the CPU time of each compile stage to standard output as "label:Nms".
// Built in only with QX_STAGE_TIMING; otherwise every call does nothing.
class CStageClock {
public:
    CStageClock();
    // Restarts the interval without writing anything.
    void Restart();
    // Writes the time since the last restart or lap and starts the next interval.
    void Lap(const char* label);

private:
    std::clock_t start;
};

} // namespace LanugageV4

#endif
