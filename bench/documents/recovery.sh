#!/usr/bin/env bash
# Typing latency (key press to repaint) in 10 MB and 50 MB documents while
# recovery files are written, beside the same typing with recovery off.
# Usage: bench/documents/recovery.sh [MEGABYTES...]      (default: 10 50)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target recovery_bench >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/documents/recovery_bench" "$@"
