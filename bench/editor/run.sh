#!/usr/bin/env bash
# The editor's speed table, each row beside its peer in the same run:
# typing latency (50 MB wrapped and coloured vs a bare QPlainTextEdit on
# 100 KB; the whole view repainted after each key, and only what the control
# asks to repaint), opening 10 MB HTML coloured vs plain, replacing ~100,000
# occurrences in 10 MB vs sed, "*" replaced in 10 MB, one 2 MB line of
# minified HTML, the display-line count of 10 MB and 50 MB, a snapshot of
# 50 MB, and the first paint of 50 MB vs a bare QPlainTextEdit.
# Start until idle and peak memory vs FeatherPad: bench/editor/open-idle.sh.
#   bench/editor/run.sh [RUNS]     (default 3; min/median/max where RUNS > 1)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
scripts/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target editor_bench textengine_bench highlight_bench file_bench >/dev/null
eb=$build/bench/editor/editor_bench
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
data=$build/editor-corpus
mkdir -p "$data"
for mb in 10 50; do
  [ -f "$data/mixed-${mb}mb.txt" ] || "$build/bench/textengine/textengine_bench" --write-corpus "$mb" "$data/mixed-${mb}mb.txt"
done
[ -f "$data/page.html" ] || "$build/bench/highlight/highlight_bench" make "$data" 10 >/dev/null
head -c 100000 "$data/mixed-10mb.txt" >"$data/small-100kb.txt"
# One line of minified HTML: the page's first 2 MB with its line breaks gone.
[ -f "$data/minified-2mb.html" ] || head -c 2000000 "$data/page.html" | tr -d '\n' >"$data/minified-2mb.html"

# stats CMD...: runs CMD RUNS times; prints min/median/max of its first field
# and the rest of the last run's line.
stats() {
  local values=() rest=""
  for _ in $(seq "$runs"); do
    local line
    line=$("$@")
    values+=("${line%% *}")
    rest=${line#* }
    [ "$rest" = "$line" ] && rest=""
  done
  local sorted
  sorted=($(printf '%s\n' "${values[@]}" | sort -n))
  echo "${sorted[0]}/${sorted[$(((${#sorted[@]} - 1) / 2))]}/${sorted[-1]} $rest"
}
row() { printf '%-58s %s\n' "$1" "$2"; }

echo "min/median/max over $runs runs; milliseconds unless said otherwise"
row "typed key → repaint, 50 MB wrapped+coloured (median µs, p99)" "$(stats "$eb" keys "$data/mixed-50mb.txt" coloured wrap)"
row "  peer: bare QPlainTextEdit, 100 KB (median µs, p99)" "$(stats "$eb" plain-keys "$data/small-100kb.txt")"
row "  KivoEdit, 100 KB wrapped (median µs, p99)" "$(stats "$eb" keys "$data/small-100kb.txt" plain wrap)"
row "typed key → its own repaint, 50 MB wrapped+coloured (µs)" "$(stats "$eb" keys-own "$data/mixed-50mb.txt" coloured wrap)"
row "  peer: bare QPlainTextEdit, 100 KB, its own repaint (µs)" "$(stats "$eb" plain-keys-own "$data/small-100kb.txt")"
# Coloured and uncoloured runs take turns, so that neither gets the
# machine's better moments (memory just given back, a quiet neighbour).
spread() { sort -n | awk '{v[NR] = $1} END {print v[1] "/" v[int((NR + 1) / 2)] "/" v[NR]}'; }
coloured_runs=()
plain_runs=()
for _ in $(seq "$runs"); do
  coloured_runs+=("$("$eb" open "$data/page.html" coloured wrap)")
  plain_runs+=("$("$eb" open "$data/page.html" plain wrap)")
done
row "open 10 MB HTML coloured → first paint" "$(printf '%s\n' "${coloured_runs[@]}" | spread)"
row "  the same uncoloured (runs taking turns)" "$(printf '%s\n' "${plain_runs[@]}" | spread)"
row "replace ~100,000 in 10 MB, one step + repaint (ms hits)" "$(stats "$eb" replace "$data/mixed-10mb.txt" "fox" "cat")"
sedms() { local t0 t1; t0=$(date +%s%N); sed 's/fox/cat/g' "$data/mixed-10mb.txt" >"$data/sed.out"; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
row "  peer: sed s/fox/cat/g on the same file" "$(stats sedms)"
row "\"*\" → x in 10 MB (ms replacements)" "$(stats "$eb" wildcard "$data/mixed-10mb.txt" x)"
row "2 MB minified line, coloured, wrap: open" "$(stats "$eb" open "$data/minified-2mb.html" coloured wrap)"
row "  the same, wrap off: open" "$(stats "$eb" open "$data/minified-2mb.html" coloured nowrap)"
row "  typed key → repaint, wrap (median µs, p99)" "$(stats "$eb" keys "$data/minified-2mb.html" coloured wrap 100)"
row "  typed key → repaint, wrap off (median µs, p99)" "$(stats "$eb" keys "$data/minified-2mb.html" coloured nowrap 100)"
row "  typed key → its own repaint, wrap (median µs, p99)" "$(stats "$eb" keys-own "$data/minified-2mb.html" coloured wrap 100)"
row "  typed key → its own repaint, wrap off (median µs, p99)" "$(stats "$eb" keys-own "$data/minified-2mb.html" coloured nowrap 100)"
row "display-line count 10 MB (ms, longest loop wait, lines)" "$(stats "$eb" count "$data/mixed-10mb.txt")"
row "display-line count 50 MB (ms, longest loop wait, lines)" "$(stats "$eb" count "$data/mixed-50mb.txt")"
row "snapshot of 50 MB (µs)" "$(stats "$eb" snapshot "$data/mixed-50mb.txt")"
fb=$build/bench/documents/file_bench
row "open 50 MB UTF-8 → first paint (ms peak-KiB)" "$(stats "$fb" open "$data/mixed-50mb.txt" UTF8)"
row "  peer: bare QPlainTextEdit (ms peak-KiB)" "$(stats "$fb" floor-open "$data/mixed-50mb.txt" UTF8)"
