#!/usr/bin/env bash
# The folder search on a generated site of about 20,000 files and 500 MB, a
# third each Shift_JIS, EUC-JP and UTF-8, with a word planted at known places:
# kivoconv grep (all three encodings at once) beside grep -rF of the UTF-8
# form alone and ripgrep run three times (UTF-8, -E shift_jis, -E euc-jp),
# and the search as the window runs it (first result, total). Each timed
# RUNS times from a warm page cache; min / median / max in seconds.
# Usage: bench/foldersearch/run.sh [RUNS] [FILES] [MB]   (default 5 20000 500)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
files=${2:-20000}
mb=${3:-500}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target folder_search_bench kivoconv >/dev/null
if ! command -v rg >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y ripgrep >/dev/null; else sudo apt-get install -y ripgrep >/dev/null; fi
fi
word=検索語
site=/tmp/kivo-folder-bench-$files-$mb
if [ ! -f "$site/.planted" ]; then
  rm -rf "$site"
  mkdir -p "$site"
  "$build/bench/foldersearch/folder_search_bench" generate "$site" "$files" "$mb" >"$site/.planted.tmp"
  mv "$site/.planted.tmp" "$site/.planted"
fi
planted=$(cat "$site/.planted")
echo "site: $site, $(find "$site" -type f -name '*.html' | wc -l) files, $(du -sm "$site" | cut -f1) MB, $planted planted hits"

kivoconv=$build/tools/kivoconv/kivoconv
sjis=$(printf %s "$word" | "$kivoconv" convert --from utf8 --to sjis)
euc=$(printf %s "$word" | "$kivoconv" convert --from utf8 --to euc)
found=$("$kivoconv" grep --count "$word" "$site" | awk -F: '{ s += $NF } END { print s + 0 }')
echo "kivoconv grep finds $found hits (planted: $planted)"
[ "$found" = "$planted" ] || { echo "MISMATCH" >&2; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# time_runs NAME COMMAND...: runs it RUNS times, output to a file (grep stops
# early on /dev/null), and prints min / median / max.
time_runs() {
  local name=$1
  shift
  "$@" >"$out" 2>/dev/null || true # warm the cache
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >"$out" 2>/dev/null || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" '{ t[NR] = $1 } END {
    printf "| %-44s | %7.3f | %7.3f | %7.3f |\n", name, t[1], t[int((NR + 1) / 2)], t[NR] }'
}
rg3() {
  rg -F --no-config -n "$word" "$1"
  rg -F --no-config -n -E shift_jis "$word" "$1"
  rg -F --no-config -n -E euc-jp "$word" "$1"
}
echo
echo "| what (runs: $runs) | min s | median s | max s |"
echo "|---|---|---|---|"
time_runs "kivoconv grep WORD (all three encodings)" "$kivoconv" grep "$word" "$site"
time_runs "grep -rF WORD (UTF-8 form only)" grep -rF "$word" "$site"
time_runs "rg -F three times (utf-8, shift_jis, euc-jp)" rg3 "$site"
"$build/bench/foldersearch/folder_search_bench" program "$site" "$word" "$runs" | awk '
  /^first-result/ { printf "| %-44s | %7.3f | %7.3f | %7.3f |\n", "window search: first result", $2, $3, $4 }
  /^total/ { printf "| %-44s | %7.3f | %7.3f | %7.3f |\n", "window search: all", $2, $3, $4 }'
grep -rF "$word" "$site" | wc -l | xargs echo "grep -rF finds (UTF-8 only):"
rg3 "$site" | wc -l | xargs echo "rg three times finds:"
