#!/usr/bin/env bash
# The preview's costs in one run:
#  1. the time from saving a 200 KB page to the refreshed preview having
#     finished loading (preview_bench);
#  2. start-up time and memory of the real program under a virtual X server,
#     with the Browser panel hidden and with it shown, and (given BASELINE, a
#     kivoedit built without the preview) the same hidden start-up of that
#     build. Start-up is the time from launch to the window on screen; with
#     the panel shown, to the page's title on the status line. Memory is the
#     proportional set size of the program and its web processes.
# Usage: bench/browser/run.sh [RUNS [BASELINE]]      (default 5 runs)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
baseline=${2:-}
scripts/install-deps.sh xdotool

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target preview_bench kivoedit >/dev/null
exe=$build/src/kivoedit

if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
fi

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display
until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.05; done

QT_QPA_PLATFORM=offscreen "$build/bench/browser/preview_bench" 10

# The page every start-up opens.
page=$work/page.html
{
  echo '<html><head><title>Bench Page</title></head><body>'
  for i in $(seq 2000); do echo "<p>Paragraph $i of the start-up page.</p>"; done
  echo '</body></html>'
} >"$page"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
descendants() { local p; for p in $(pgrep -P "$1" || true); do echo "$p"; descendants "$p"; done; }
# Proportional set size of a process and all its descendants, in KiB.
pss_tree() {
  local total=0 p kib
  for p in $1 $(descendants "$1"); do
    kib=$(awk '/^Pss:/ { print $2 }' /proc/"$p"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${kib:-0}))
  done
  echo "$total"
}
web_processes() { descendants "$1" | xargs -r ps -o comm= -p 2>/dev/null | grep -c QtWebEngine || true; }

# one EXE MODE: prints "milliseconds KiB web-processes".
one() {
  local exe=$1 mode=$2 cfg win t0 t1 pid title
  cfg=$(mktemp -d -p "$work")
  t0=$(now_ms)
  KIVOEDIT_CONFIG_DIR=$cfg setsid "$exe" "$page" >/dev/null 2>&1 &
  pid=$!
  until win=$(xdotool search --onlyvisible --pid "$pid" --name 'KivoEditorPro' 2>/dev/null | head -1) \
    && [ -n "$win" ]; do sleep 0.01; done
  if [ "$mode" = shown ]; then
    # The view bar's "ブラウザ" button.
    xdotool mousemove --window "$win" 280 9 click 1
    # The caption shows the page's title once it has loaded.
    until title=$(xdotool search --onlyvisible --pid "$pid" --name 'Bench Page' 2>/dev/null | head -1) \
      && [ -n "$title" ]; do sleep 0.01; done
  fi
  t1=$(now_ms)
  sleep 1 # let the program settle before its memory is read
  echo "$((t1 - t0)) $(pss_tree "$pid") $(web_processes "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

report() {
  local label=$1 exe=$2 mode=$3 out ms=() kib=() web=0
  for _ in $(seq "$runs"); do
    read -r m k w <<<"$(one "$exe" "$mode")"
    ms+=("$m"); kib+=("$k"); web=$w
  done
  local mms mkib
  mms=$(printf '%s\n' "${ms[@]}" | median)
  mkib=$(printf '%s\n' "${kib[@]}" | median)
  printf '%-28s %8d ms %8d MiB %4d web processes\n' "$label" "$mms" $((mkib / 1024)) "$web"
  eval "${4}=$mms"
}

echo "start-up, median of $runs runs:"
hidden_ms=0 shown_ms=0 base_ms=0
report "panel hidden" "$exe" hidden hidden_ms
report "panel shown" "$exe" shown shown_ms
if [ -n "$baseline" ]; then
  report "baseline, no preview" "$baseline" hidden base_ms
  awk -v a="$hidden_ms" -v b="$base_ms" 'BEGIN { printf "hidden / baseline start-up: %.2f\n", a / b }'
fi
