#!/usr/bin/env bash
# Installs what is missing, builds a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/debug, and runs every test headless.
# Extra arguments go to ctest, e.g. ./test.sh -R TabsTest
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# Includes in src/ run only downward; a quick check before a long build.
scripts/check-layers.sh

# ccache keys objects by paths relative to the project root, so a clone in
# another folder (CI) reuses the objects an earlier build left in the cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

build=build/debug
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVO_SANITIZE=ON >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/kivo-runtime.XXXXXX)}"
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
