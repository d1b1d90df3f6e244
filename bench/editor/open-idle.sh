#!/usr/bin/env bash
# Starts the real editor and a peer on the same big file under a virtual X
# server and reports, for each run, the time from start until the program is
# idle (its CPU time stops growing for QUIET ms) and its peak memory (VmHWM).
# "Idle" means everything the program does by itself after opening is done:
# for KivoEdit that includes counting every display line of a wrapped text.
#   bench/editor/open-idle.sh [MB] [RUNS]     (defaults: 50 and 3)
# Peer: FeatherPad, a plain QPlainTextEdit editor (Debian package featherpad).
set -euo pipefail
cd "$(dirname "$0")/../.."
mb=${1:-50}
runs=${2:-3}
quiet_ms=${QUIET:-700}
scripts/install-deps.sh
for pkg in featherpad xvfb xdotool; do
  dpkg -s "$pkg" >/dev/null 2>&1 || apt-get install -y "$pkg" >/dev/null
done

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kivoedit textengine_bench >/dev/null
corpus=$build/editor-corpus
mkdir -p "$corpus"
file=$corpus/mixed-${mb}mb.txt
[ -f "$file" ] || "$build/bench/textengine/textengine_bench" --write-corpus "$mb" "$file"

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
Xvfb -displayfd 4 -noreset -screen 0 1600x1200x24 4>"$corpus/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$corpus/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$corpus/display")

# cpu PID: utime + stime in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
now_ms() { date +%s%3N; }

# measure NAME CMD...: prints "NAME ms-until-idle peak-MiB".
measure() {
  local name=$1
  shift
  local home
  home=$(mktemp -d)
  local start
  start=$(now_ms)
  HOME=$home XDG_CONFIG_HOME=$home/.config KIVOEDIT_CONFIG_DIR=$home/kivo XDG_RUNTIME_DIR=$home \
    "$@" >/dev/null 2>&1 &
  local pid=$! last_cpu=-2 last_change quiet_since
  last_change=$(now_ms)
  while kill -0 "$pid" 2>/dev/null; do
    local c t
    c=$(cpu "$pid")
    t=$(now_ms)
    if [ "$c" != "$last_cpu" ]; then
      last_cpu=$c
      last_change=$t
    elif [ $((t - last_change)) -ge "$quiet_ms" ] \
      && xdotool search --pid "$pid" --onlyvisible >/dev/null 2>&1; then
      break
    fi
    sleep 0.02
  done
  local hwm
  hwm=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  echo "$name $((last_change - start)) $hwm"
}

printf '%-10s %6s %12s %10s\n' program run idle_ms peak_MiB
for run in $(seq "$runs"); do
  for prog in kivoedit featherpad; do
    if [ "$prog" = kivoedit ]; then
      read -r _ ms mib <<<"$(measure kivoedit "$build/src/kivoedit" --new-window "$file")"
    else
      read -r _ ms mib <<<"$(measure featherpad featherpad "$file")"
    fi
    printf '%-10s %6s %12s %10s\n' "$prog" "$run" "$ms" "$mib"
  done
done
