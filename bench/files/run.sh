#!/usr/bin/env bash
# Listing a folder of 50,000 files in the Files panel's list (rows built and
# the first screen painted) beside `ls -l` of the same folder, in one run.
# Prints the best of RUNS runs in milliseconds and the ratio.
# Usage: bench/files/run.sh [RUNS] [COUNT]      (defaults 5 and 50000)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
count=${2:-50000}
scripts/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target folder_bench >/dev/null
bench=$build/bench/files/folder_bench
dir=$build/folder-corpus/$count
[ -d "$dir" ] || "$bench" make "$dir" "$count"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

best_ls="" best_list="" best_total=""
for _ in $(seq "$runs"); do
  start=$(now_ms)
  ls -l "$dir" >/dev/null
  ms=$(( $(now_ms) - start ))
  if [ -z "$best_ls" ] || [ "$ms" -lt "$best_ls" ]; then best_ls=$ms; fi
  read -r total listing rows <<<"$(QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" list "$dir")"
  if [ -z "$best_total" ] || [ "$total" -lt "$best_total" ]; then best_total=$total; fi
  if [ -z "$best_list" ] || [ "$listing" -lt "$best_list" ]; then best_list=$listing; fi
done
ratio=$(awk -v a="$best_total" -v b="$best_ls" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
printf '%-8s %8s %14s %16s %8s\n' files rows listing_ms rows+paint_ms ls_-l_ms
printf '%-8s %8s %14s %16s %8s\n' "$count" "$rows" "$best_list" "$best_total" "$best_ls"
echo "list / ls -l: $ratio"
