#!/usr/bin/env bash
# Builds the Debian package of KivoEdit (Release, without the tests) in
# build/package and prints the path of the .deb. Its dependencies on Debian
# packages are worked out from the libraries the programs link.
# The package names its maintainer, which a release build must be given:
#   KIVO_PACKAGE_MAINTAINER="Name <address>" scripts/package.sh
# Usage: scripts/package.sh            (KIVO_JOBS=N limits the parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${KIVO_PACKAGE_MAINTAINER:-}" ]; then
  echo "Set KIVO_PACKAGE_MAINTAINER to the package's maintainer, e.g." >&2
  echo "  KIVO_PACKAGE_MAINTAINER='Your Name <you@example.org>' $0" >&2
  exit 2
fi
scripts/install-deps.sh

build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_TESTS=OFF \
  -DKIVO_PACKAGE_MAINTAINER="$KIVO_PACKAGE_MAINTAINER" >/dev/null
cmake --build "$build" --parallel "${KIVO_JOBS:-$(nproc)}"
rm -f "$build"/kivoedit_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

deb=$(ls "$build"/kivoedit_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends Recommends >&2
# Debian's own check of the package; its errors fail the build.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >&2
fi
echo "$deb"
