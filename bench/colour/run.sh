#!/usr/bin/env bash
# What one mouse move costs in the colour dialog: the rectangle and strip
# redraws for each preview mode, with and without web-safe rounding, alone
# and through the dialog's mouse handlers (offscreen). Goal: 2 ms per
# rectangle redraw. Extra arguments go to Google Benchmark.
# Usage: bench/colour/run.sh [--benchmark_filter=...]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target colour_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/colour/colour_bench" "$@"
