#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole suite twice: a normal build,
# and one under AddressSanitizer and UndefinedBehaviorSanitizer; then the compile on
# several threads alone under ThreadSanitizer, the host that unloads the compiler
# against libraries built with clang, and a short fuzzing run.
# Builds and tests run CMAKE_BUILD_PARALLEL_LEVEL jobs at once, every core when it is
# not set: CMAKE_BUILD_PARALLEL_LEVEL=3 bash scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/jobs.sh"
bash "$root/scripts/install.sh"

run_suite() { # <build dir> <extra cmake args...>
  local dir=$1; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF
# Only the thread test, the block pool's test and the libraries they link: the rest
# of the suite runs on one thread and has nothing to show ThreadSanitizer.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DQX_TSAN=ON -DQX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target threads_test language_BlockPool_test
(cd "$root/build-tsan" && ctest --output-on-failure --no-tests=error -R '^(ThreadsTest|BlockPool|Sizes/BlockPoolSizes)\.')
# Only the unload test and the libraries it loads, built with clang: a library built by
# GCC is kept loaded by its unique symbols whatever its link options say, one built by
# clang is not, so only this build shows a library that a host's dlclose takes away.
cmake -S "$root" -B "$root/build-clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-clang" -j"$jobs" --target unload_test
(cd "$root/build-clang" && ctest --output-on-failure --no-tests=error -R '^UnloadTest\.')
if [ -x "$root/scripts/fuzz.sh" ]; then
  bash "$root/scripts/fuzz.sh"
fi
