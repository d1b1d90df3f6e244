#!/usr/bin/env bash
# Finding in 50 MB (beside QString::indexOf in a loop), replacing 100,000
# occurrences in 10 MB from the click to the repainted editor (beside sed),
# a right step in 50 MB, and regular-expression find-all in 50 MB (beside
# grep -cE on the same file). Release build in build/bench, offscreen.
# Usage: bench/search/run.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
export RUNS=${1:-5}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target search_bench >/dev/null
export QT_QPA_PLATFORM=offscreen
bench=$build/bench/search/search_bench
"$bench" find 50
echo
"$bench" replace 10
echo
"$bench" step 50
echo
"$bench" regex 50
