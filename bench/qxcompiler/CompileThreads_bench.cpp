// Compiles on several threads at once, as a host that serves many requests runs
// them (the Java bridge gives each request a thread and a compiler of its own):
// the example home, and a home of 1,000 statements in four groups logged at level
// 2, each on 1, 2, 4 and 8 threads. A run reports the compiles per second of all
// its threads together and "vs_1_thread", that rate over the one-thread run's of
// the same home; on a machine with as many free cores as threads the ratio is the
// number of threads, less what the threads cost each other.
#include <chrono>
#include <map>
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

// The one-thread rate of each home, written by its one-thread run, which runs
// first, and read by the runs on more threads (no ratio when it was filtered out).
std::map<std::string, double>& OneThreadRates()
{
    static std::map<std::string, double> rates;
    return rates;
}

// Each thread counts its own compiles over its own time, from the start of its
// first compile to the end of its last, and the framework sums the threads'
// counters: a host's threads take the next request as soon as they are done,
// and none waits for the others to finish theirs, as the threads of a run do.
void BM_CompileThreads(benchmark::State& state, const std::string& home, HomeRequest (*make)())
{
    const HomeRequest request = make();
    if (!CompiledQuietly(request)) {
        state.SkipWithError("the home did not compile");
        return;
    }
    double start = 0;
    double end = 0;
    for (auto _ : state) {
        if (start == 0)
            start = WallNow();
        benchmark::DoNotOptimize(CompiledQuietly(request));
        end = WallNow();
    }
    const double rate = static_cast<double>(state.iterations()) / (end - start);
    if (state.threads() == 1)
        OneThreadRates()[home] = rate;
    state.counters["compiles_per_second"] = rate;
    const auto one = OneThreadRates().find(home);
    if (one != OneThreadRates().end())
        state.counters["vs_1_thread"] = rate / one->second;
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
