#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each briefly: first a
# replay of its corpus (every input that ever crashed is kept there), then about 20
# seconds of new inputs. Exits non-zero on any crash, leak, hang or sanitizer report.
#   FUZZ_SECONDS=<n> scripts/fuzz.sh     runs each target for n seconds instead
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs at once, every core when it is not set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/jobs.sh"
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-20}
targets=(loaddata compile statements semantictokens qxloaddata qxloaders qxstatement qxcompile qxtokenlist glossary)

# The home-automation texts carry rule-language tables and statements as well as
# their own words, so their targets get both dictionaries.
dictionary() { # <target>
  case $1 in
    qx* | glossary) echo "$build/qx_rules.dict" ;;
    *) echo "$root/fuzz/rules.dict" ;;
  esac
}

mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DQX_BUILD_FUZZ=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF &&
       cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "the fuzz targets did not build" >&2
  exit 1
fi

cat "$root/fuzz/rules.dict" "$root/fuzz/qx.dict" >"$build/qx_rules.dict"
# Fuzzed system texts name their conversion script by a path within the tree, as
# the fixtures do.
cd "$root"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  corpus="$root/fuzz/corpus/$target"
  work="$build/work/$target"
  findings="$build/findings/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$work" "$findings"
  options=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -dict="$(dictionary "$target")"
           -artifact_prefix="$findings/")
  echo "fuzz_$target: replaying $(ls "$corpus" | wc -l) inputs, then fuzzing for ${seconds}s"
  if ! "$program" "${options[@]}" -runs=0 "$corpus" >"$log" 2>&1 ||
     ! "$program" "${options[@]}" -max_total_time="$seconds" "$work" "$corpus" >>"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target found a fault; the input is in $findings" >&2
    exit 1
  fi
done
echo "fuzzing found nothing"
