#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/release and
# starts the editor, opening FILE if given. Without a display it runs the
# editor in a virtual X server, saves a screenshot to build/screenshot.png
# and exits.
# Usage: ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"

args=()
if [ $# -gt 0 ]; then
  args=("$(realpath -- "$1")")
fi
cd "$OLDPWD" 2>/dev/null || true

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/$build/src/kivoedit" "${args[@]}"
fi

shot="$here/build/screenshot.png"
echo "No display found: starting the editor in a virtual X server."
xvfb-run -a -s "-screen 0 1400x1050x24" bash -c '
  openbox >/dev/null 2>&1 &   # a window manager, so the caption shows
  sleep 1
  "$1" "${@:3}" &
  pid=$!
  sleep 4
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$here/$build/src/kivoedit" "$shot" "${args[@]}"
echo "Screenshot saved: $shot"
