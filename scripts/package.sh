#!/usr/bin/env bash
# Builds the Debian package of KivoEdit (Release, without the tests) in
# build/package and prints the path of the .deb. Its dependencies on Debian
# packages are worked out from the libraries the programs link.
# Usage: scripts/package.sh            (KIVO_JOBS=N limits the parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "${KIVO_JOBS:-$(nproc)}"
rm -f "$build"/kivoedit_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

deb=$(ls "$build"/kivoedit_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Section Depends Recommends >&2
echo "$deb"
