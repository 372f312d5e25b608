#!/usr/bin/env bash
# Installs what is needed, builds, and compiles the example rule texts of examples/rules
# into out/: a YLC file and the MONI list of variables and functions for each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target ylcc
mkdir -p "$root/out"
for text in "$root"/examples/rules/*.txt; do
  YLCC_LOG_LEVEL="${YLCC_LOG_LEVEL:-1}" "$root/build/tools/ylcc/ylcc" "$text" "$root/out"
done
