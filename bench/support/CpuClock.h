#ifndef BENCH_SUPPORT_CPUCLOCK_H
#define BENCH_SUPPORT_CPUCLOCK_H

#include <ctime>

#include <benchmark/benchmark.h>

// CPU time of this thread in seconds: a ratio of two measured parts should not move
// with the load of the machine.
inline double CpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds per unit of one run, the units being the run's argument (rules, statements).
inline double PerUnit(const benchmark::State& state, double seconds)
{
    return seconds / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
}

#endif
