#!/usr/bin/env bash
# Colouring speed on a 10 MB HTML file and a 10 MB PHP file:
#  - each scheme's throughput in-process, beside source-highlight over the same
#    file in the same run (--out-format=esc, output discarded);
#  - re-colouring after one typed character in the middle of the coloured
#    HTML document;
#  - opening the HTML file coloured against opening it uncoloured;
#  - finding the links of one line: an address followed by 60,000 ")".
# Usage: bench/highlight/run.sh [MEGABYTES]      (default 10)
set -euo pipefail
cd "$(dirname "$0")/../.."
mb=${1:-10}
scripts/install-deps.sh
if ! command -v source-highlight >/dev/null; then
  apt-get install -y source-highlight >/dev/null
fi

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target highlight_bench >/dev/null
bench=$build/bench/highlight/highlight_bench
data=$build/highlight-corpus
mkdir -p "$data"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
[ -f "$data/page.html" ] && [ "$(stat -c %s "$data/page.html")" -ge $((mb * 1000000)) ] \
  || "$bench" make "$data" "$mb"

# Best wall time in seconds of source-highlight over FILE as LANG.
sh_seconds() {
  local best="" t
  for _ in 1 2 3; do
    t=$( { /usr/bin/time -f %e source-highlight --src-lang="$2" --out-format=esc -i "$1" -o /dev/null; } 2>&1 | tail -1)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

printf '%-6s %12s %16s %8s\n' scheme 'kivo MB/s' 'src-hl MB/s' ratio
for kind in html php; do
  file=$data/page.html
  [ "$kind" = php ] && file=$data/code.php
  size=$(stat -c %s "$file")
  ours=$("$bench" engine "$kind" "$file")
  secs=$(sh_seconds "$file" "$kind")
  theirs=$(awk -v s="$size" -v t="$secs" 'BEGIN { printf "%.1f", s / 1e6 / t }')
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.1f", a / b }')
  printf '%-6s %12s %16s %8s\n' "$kind" "$ours" "$theirs" "${ratio}x"
done

typed=$("$bench" type "$data/page.html")
echo "re-colouring after one typed character (median of 21): ${typed} us"

best_open() {
  local best="" t
  for _ in 1 2 3; do
    t=$("$bench" open "$data/page.html" "$1")
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
coloured=$(best_open coloured)
plain=$(best_open plain)
echo "opening $(stat -c %s "$data/page.html") bytes of HTML: coloured ${coloured} ms, uncoloured ${plain} ms," \
  "ratio $(awk -v a="$coloured" -v b="$plain" 'BEGIN { printf "%.2f", a / b }')"
echo "links of one address followed by 60,000 \")\": $("$bench" brackets 60000) ms"
