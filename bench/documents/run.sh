#!/usr/bin/env bash
# Opening and saving 10 MB and 50 MB files in each encoding, beside the floor
# (read + QStringDecoder + QPlainTextEdit::setPlainText + first paint, and the
# reverse for saving). Prints the best of RUNS runs in milliseconds, the
# ratio to the floor and the peak memory of the process.
# Usage: bench/documents/run.sh [RUNS]      (default 3)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
scripts/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target file_bench line_bench >/dev/null
bench=$build/bench/documents/file_bench
data=$build/file-corpus
mkdir -p "$data"
for mb in 10 50; do
  [ -f "$data/${mb}mb.UTF8.txt" ] || "$bench" make "$data" "$mb"
done

# best MODE FILE ENC: "milliseconds peak-KiB" of the fastest run.
best() {
  local out best_ms="" best_kib=""
  for _ in $(seq "$runs"); do
    out=$("$bench" "$@" 2>/dev/null)
    set -- "$@"
    local ms=${out% *} kib=${out#* }
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; best_kib=$kib; fi
  done
  echo "$best_ms $best_kib"
}

printf '%-6s %-5s %-5s %10s %10s %7s %12s %12s\n' size enc op ms floor_ms ratio peak_MiB floor_MiB
for mb in 10 50; do
  for enc in SJIS EUC JIS UTF8; do
    file=$data/${mb}mb.$enc.txt
    for op in open save; do
      read -r ms kib <<<"$(best "$op" "$file" "$enc")"
      read -r fms fkib <<<"$(best "floor-$op" "$file" "$enc")"
      ratio=$(awk -v a="$ms" -v b="$fms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
      printf '%-6s %-5s %-5s %10d %10d %7s %12d %12d\n' "${mb}MB" "$enc" "$op" "$ms" "$fms" "$ratio" \
        $((kib / 1024)) $((fkib / 1024))
    done
  done
done

# Display-line numbers in a 10 MB word-wrapped document.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/documents/line_bench" 10
