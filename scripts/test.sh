#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole suite twice: a normal build,
# and one under AddressSanitizer and UndefinedBehaviorSanitizer; then the compile on
# several threads alone under ThreadSanitizer, and a short fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install.sh"
jobs=$(nproc)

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
if [ -x "$root/scripts/fuzz.sh" ]; then
  bash "$root/scripts/fuzz.sh"
fi
