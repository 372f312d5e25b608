#!/usr/bin/env bash
# Installs what is needed, builds, and compiles the example home-automation project of
# examples/home with qxCLI into out/ (YLC, TXT and MONI files per output group, the summary
# outFile.json and the log qxlog.txt); then, as a smaller second step, the rule-language
# texts of examples/rules with ylcc into out/rules/.
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs at once, every core when it is not set:
#   CMAKE_BUILD_PARALLEL_LEVEL=3 bash scripts/example.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/jobs.sh"
bash "$root/scripts/install.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs" --target qxCLI ylcc
mkdir -p "$root/out/rules"

# The example's system file names its conversion script relative to the repository's root.
cd "$root"
build/qxCLI/qxCLI -i examples/home/user.txt examples/home/system.json examples/home/project.json \
  -o out -l out/qxlog.txt
for text in examples/rules/*.txt; do
  YLCC_LOG_LEVEL="${YLCC_LOG_LEVEL:-2}" build/tools/ylcc/ylcc "$text" out/rules
done

echo
echo "The example home is compiled into $root/out:"
echo "  outFile.json        the summary: every written file with its output group and statement numbers"
echo "  outFileYlc_*.ylc    the packed rule file of each output group, for the home controller"
echo "  outFileTxt_*.txt    the rule-language text of each group (Debug model)"
echo "  outFileMoni_*.json  the variables and functions of each group (Debug model)"
echo "  qxlog.txt           every log record of the compile"
echo "The rule-language examples are compiled into $root/out/rules."
