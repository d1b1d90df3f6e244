#!/usr/bin/env bash
# Builds the jconvert libFuzzer target with clang in build/fuzz and runs it.
# Usage: tests/jconvert/run-fuzz.sh [SECONDS] [extra libFuzzer flags...]
# SECONDS defaults to 600. The corpus grows in build/fuzz/corpus, seeded
# with the encoding fixtures; crashes are written to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh clang libclang-rt-14-dev
seconds=${1:-600}
shift || true

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIVO_BUILD_FUZZ=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target jconvert_fuzz

mkdir -p "$build/corpus" "$build/artifacts"
cp -n tests/fixtures/jconvert/* "$build/corpus/" 2>/dev/null || true
exec "$build/src/jconvert/jconvert_fuzz" "$build/corpus" \
  -dict=tests/jconvert/fuzz/jconvert.dict \
  -artifact_prefix="$build/artifacts/" \
  -max_total_time="$seconds" -print_final_stats=1 "$@"
