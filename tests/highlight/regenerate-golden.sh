#!/usr/bin/env bash
# Rewrites the colouring references in golden/ from the current engines.
# Run after a deliberate change to a scheme, then review `git diff`.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/debug}"
cmake --build "$build" --target highlight_tests
KIVO_REGENERATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen \
    "$build/tests/highlight/highlight_tests" --gtest_filter='Schemes/Golden.*'
git -C "$root" diff --stat -- tests/highlight/golden
