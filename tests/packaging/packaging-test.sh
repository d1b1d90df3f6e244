#!/usr/bin/env bash
# Checks of what `cmake --install` puts on the system. Exit status 77 tells
# CTest the check was skipped because a tool it needs is missing.
# Usage: packaging-test.sh install BUILD_DIR
#        packaging-test.sh desktop-entry FILE
#        packaging-test.sh metainfo FILE
#        packaging-test.sh man-pages FILE...
#        packaging-test.sh debian-package BUILD_DIR   (leaves the .deb in BUILD_DIR/package-test)
#        packaging-test.sh lintian BUILD_DIR          (checks that .deb)
set -euo pipefail

need() {
  if ! command -v "$1" >/dev/null; then
    echo "SKIPPED: $1 is not installed (Debian package $2; scripts/install-deps.sh installs it)"
    exit 77
  fi
}

mode=$1
shift
case "$mode" in
install)
  build=$1
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
  expected="bin/kivoconv
bin/kivoedit
lib/kivoedit/kivoedit-preview.so
share/applications/kivoedit.desktop
share/doc/kivoedit/changelog.Debian.gz
share/doc/kivoedit/copyright
share/icons/hicolor/128x128/apps/kivoedit.png
share/icons/hicolor/16x16/apps/kivoedit.png
share/icons/hicolor/256x256/apps/kivoedit.png
share/icons/hicolor/32x32/apps/kivoedit.png
share/icons/hicolor/48x48/apps/kivoedit.png
share/icons/hicolor/scalable/apps/kivoedit.svg
share/man/man1/kivoconv.1.gz
share/man/man1/kivoedit.1.gz
share/metainfo/kivoedit.metainfo.xml"
  # The library directory may carry the architecture (lib/x86_64-linux-gnu).
  actual=$(cd "$prefix" && find . -type f | sed 's|^\./||; s|^lib/[^/]*-linux-gnu/|lib/|' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "installed files differ from the expected ones:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
  fi
  for size in 16 32 48 128 256; do
    got=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/kivoedit.png")
    case "$got" in
    "PNG image data, $size x $size,"*) ;;
    *) echo "icon ${size}x${size} is: $got"; exit 1 ;;
    esac
  done
  [ -x "$prefix/bin/kivoedit" ] && [ -x "$prefix/bin/kivoconv" ]
  version=$(ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/kivoedit" --version)
  [[ "$version" == "kivoedit (KivoEdit) "* ]] || { echo "installed kivoedit --version: $version"; exit 1; }
  grep -q '<release version="[0-9]' "$prefix/share/metainfo/kivoedit.metainfo.xml" \
    || { echo "metainfo lacks the release version"; exit 1; }
  gzip -dc "$prefix/share/man/man1/kivoedit.1.gz" | grep -q '^\.TH KIVOEDIT 1 .*KivoEdit [0-9]' \
    || { echo "kivoedit.1 lacks its title line with the version"; exit 1; }
  echo "installed: $(echo "$actual" | wc -l) files"
  ;;
desktop-entry)
  need desktop-file-validate desktop-file-utils
  out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
  # Hints are fine (three main categories are wanted); errors and warnings are not.
  if echo "$out" | grep -v ': hint: ' | grep -q .; then
    echo "$out"
    exit 1
  fi
  echo "desktop entry valid"
  ;;
metainfo)
  need appstreamcli appstream
  appstreamcli validate --no-net "$1"
  ;;
man-pages)
  need groff groff
  for page in "$@"; do
    # -ww: every warning; groff exits non-zero only on errors, so any output fails.
    out=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$out" ]; then
      echo "$page: $out"
      exit 1
    fi
    LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q 'SYNOPSIS' \
      || { echo "$page: no SYNOPSIS"; exit 1; }
  done
  echo "man pages format cleanly"
  ;;
debian-package)
  need dpkg-shlibdeps dpkg-dev
  need dpkg-deb dpkg
  build=$1
  out=$build/package-test
  rm -rf "$out"
  mkdir -p "$out"
  # A test build names the placeholder maintainer, which is allowed here.
  cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" -D CPACK_KIVO_ALLOW_PLACEHOLDER=ON >/dev/null
  rm -rf "$out/_CPack_Packages"
  deb=$(ls "$out"/kivoedit_*.deb)
  [ "$(dpkg-deb -f "$deb" Section)" = editors ] || { echo "section is not editors"; exit 1; }
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libqt6network6 libc6; do
    [[ "$depends" == *"$lib"* ]] || { echo "Depends lacks $lib: $depends"; exit 1; }
  done
  grep -qx ' \.' <<<"$(dpkg-deb -f "$deb" Description)" || { echo "description lacks its paragraphs"; exit 1; }
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/kivoedit ./usr/bin/kivoconv ./usr/share/applications/kivoedit.desktop \
    ./usr/share/metainfo/kivoedit.metainfo.xml ./usr/share/man/man1/kivoedit.1.gz \
    ./usr/share/doc/kivoedit/copyright ./usr/share/doc/kivoedit/changelog.Debian.gz; do
    grep -qx -- "$f" <<<"$contents" || { echo "the package lacks $f"; exit 1; }
  done
  grep -qE -- '^\./usr/lib/([^/]+/)?kivoedit/kivoedit-preview\.so$' <<<"$contents" \
    || { echo "the package lacks the preview's library"; exit 1; }
  echo "package: $(basename "$deb"), Depends: $depends"
  ;;
lintian)
  need lintian lintian
  build=$1
  deb=$(ls "$build"/package-test/kivoedit_*.deb 2>/dev/null || true)
  [ -n "$deb" ] || { echo "no package in $build/package-test: run the debian-package check first"; exit 1; }
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  echo "$report"
  if grep -q '^E: ' <<<"$report"; then
    echo "lintian reports errors"
    exit 1
  fi
  # A shipped (Release) build carries the hardening flags.
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
  if [ "$build_type" = Release ] && grep -q 'hardening-no-' <<<"$report"; then
    echo "the Release build lacks hardening"
    exit 1
  fi
  echo "lintian: no errors ($build_type build)"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
