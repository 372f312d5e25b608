// Compiles on several threads at once, as a host that serves many requests runs
// them (the Java bridge gives each request a thread and a compiler of its own):
// the example home, and a home of 1,000 statements in four groups logged at level
// 2, each on 1, 2, 4 and 8 threads. A run reports the compiles per second of all
// its threads together and "vs_1_thread", that rate over the one-thread run's of
// the same home; on a machine with as many free cores as threads the ratio is the
// number of threads, less what the threads cost each other.
//
// What the machine itself gives is measured on the same threads in the same run:
// after each compile a thread runs a fixed loop of pure arithmetic, which touches
// no memory, and times it apart. "machine_vs_1_thread" is that loop's rate over
// its one-thread rate, and "of_machine" the compiles' vs_1_thread over it: the
// share of the machine's own scaling that the compiles keep, whatever the load of
// the machine and the speeds of its cores.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/HomeProject.h"
#include "bench/support/QuietCompile.h"

using namespace QuixaLanugage;

namespace {

HomeRequest LargeHome()
{
    HomeRequest request = GeneratedHome(1000, 4);
    ReplaceOnce(request[QX_FILE_TYPE_PROJECT], "\"QX_CONFIG_LOGOUT_LEVEL\": 1", "\"QX_CONFIG_LOGOUT_LEVEL\": 2");
    return request;
}

double WallNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Rounds of the arithmetic loop: about as long as a compile of the example home.
constexpr unsigned kArithmeticRounds = 2000000;

// A chain of multiplies and shifts that lives in registers.
unsigned long long Arithmetic(unsigned long long seed)
{
    for (unsigned round = 0; round < kArithmeticRounds; ++round)
        seed = (seed ^ (seed >> 29)) * 0xBF58476D1CE4E5B9ULL + round;
    return seed;
}

// The one-thread rates of each home, its compiles' and the loop's, written by its
// one-thread run, which runs first, and read by the runs on more threads (no
// ratio when it was filtered out).
struct Rates {
    double compiles = 0;
    double loops = 0;
};

std::map<std::string, Rates>& OneThreadRates()
{
    static std::map<std::string, Rates> rates;
    return rates;
}

// The ratio of the two sums is no sum of the threads' own: the threads of a run add
// their shares here, and the last one to add gives the ratio while the others give 0.
double OfMachine(int threads, double scaling, double machine)
{
    static std::mutex lock;
    static Rates sums;
    static int added = 0;
    const std::lock_guard<std::mutex> hold(lock);
    sums.compiles += scaling;
    sums.loops += machine;
    if (++added < threads)
        return 0;
    const double ratio = sums.compiles / sums.loops;
    sums = Rates();
    added = 0;
    return ratio;
}

// Each thread counts its own compiles over its own time spent compiling, and its
// loops over its own time spent looping, and the framework sums the threads'
// counters: a host's threads take the next request as soon as they are done, and
// none waits for the others to finish theirs, as the threads of a run do.
void BM_CompileThreads(benchmark::State& state, const std::string& home, HomeRequest (*make)())
{
    const HomeRequest request = make();
    if (!CompiledQuietly(request)) {
        state.SkipWithError("the home did not compile");
        return;
    }
    double compiling = 0;
    double looping = 0;
    unsigned long long seed = static_cast<unsigned long long>(state.thread_index()) + 1;
    for (auto _ : state) {
        const double start = WallNow();
        benchmark::DoNotOptimize(CompiledQuietly(request));
        const double middle = WallNow();
        seed = Arithmetic(seed);
        benchmark::DoNotOptimize(seed);
        compiling += middle - start;
        looping += WallNow() - middle;
    }
    const Rates rates{static_cast<double>(state.iterations()) / compiling,
                      static_cast<double>(state.iterations()) / looping};
    if (state.threads() == 1)
        OneThreadRates()[home] = rates;
    state.counters["compiles_per_second"] = rates.compiles;
    const auto one = OneThreadRates().find(home);
    if (one == OneThreadRates().end())
        return;
    // The framework sums each thread's share into the run's ratio.
    const double scaling = rates.compiles / one->second.compiles;
    const double machine = rates.loops / one->second.loops;
    state.counters["vs_1_thread"] = scaling;
    state.counters["machine_vs_1_thread"] = machine;
    state.counters["of_machine"] = OfMachine(state.threads(), scaling, machine);
}

BENCHMARK_CAPTURE(BM_CompileThreads, example_home, "example", ExampleHome)
    ->ThreadRange(1, 8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileThreads, statements_1000, "1000", LargeHome)
    ->ThreadRange(1, 8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
