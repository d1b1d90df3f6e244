#!/usr/bin/env bash
# Compares kivoconv with nkf and iconv on one generated corpus and prints
# throughput (MB/s, best of RUNS runs of the whole process, file in the page
# cache, output to /dev/null) and kivoconv's speed ratio to each peer.
# Usage: bench/jconvert/compare.sh [MEGABYTES] [RUNS]     (default 50 MB, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/../.."
megabytes=${1:-50}
runs=${2:-5}

scripts/install-deps.sh nkf bc

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_BUILD_BENCH=ON -DKIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kivoconv jconvert_corpus jconvert_bench windows31j_bench >/dev/null

corpus=$build/jconvert-corpus
mkdir -p "$corpus"
"$build/bench/jconvert/jconvert_corpus" "$megabytes" "$corpus"
iconv -f CP932 -t UTF-8 "$corpus/corpus.sjis" >"$corpus/corpus.utf8"
kivoconv=$build/tools/kivoconv/kivoconv

# best_seconds CMD...: the shortest wall time of RUNS runs, in seconds.
best_seconds() {
  local best="" start end t
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "scale=6; $best / 1000000000" | bc
}

mbps() { # mbps FILE SECONDS
  printf '%.1f' "$(echo "scale=4; $(stat -c %s "$1") / 1048576 / $2" | bc)"
}

ratio() { # ratio OUR_SECONDS THEIR_SECONDS: how many times faster we are
  printf '%.2f' "$(echo "scale=4; $2 / $1" | bc)"
}

# Output with ESC ( B and ESC ( J counted as one: JIS writers differ there.
normalised() {
  "$@" 2>/dev/null | LC_ALL=C sed 's/\x1b(B/\x1b(J/g'
}

# same_bytes "KIVOCONV ARGS" PEER_COMMAND...: yes when both write the same
# bytes for the input (the last argument).
same_bytes() {
  local k_args=$1
  shift
  # shellcheck disable=SC2086
  if cmp -s <(normalised "$kivoconv" $k_args "${@: -1}") <(normalised "$@"); then
    echo yes
  else
    echo no
  fi
}

printf 'Corpus: %s MB of generated Japanese text, best of %s runs, %s\n\n' "$megabytes" "$runs" "$(nproc) CPU(s)"
printf '| %-24s | %9s | %9s | %9s | %8s | %8s | %-6s | %-7s |\n' conversion "kivoconv" nkf iconv "vs nkf" "vs iconv" "= nkf" "= iconv"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' "--------------------------" "----------:" "----------:" "----------:" "---------:" "---------:" "--------" "---------"

# row LABEL INPUT "KIVOCONV ARGS" "NKF ARGS" "ICONV ARGS" (empty: no such peer)
row() {
  local label=$1 input=$2 k_args=$3 n_args=$4 i_args=$5
  local k n i k_mb n_mb="-" i_mb="-" n_ratio="-" i_ratio="-" n_same="-" i_same="-"
  # shellcheck disable=SC2086
  k=$(best_seconds "$kivoconv" $k_args "$input") || exit 1
  k_mb=$(mbps "$input" "$k")
  if [ -n "$n_args" ]; then
    # shellcheck disable=SC2086
    n=$(best_seconds nkf $n_args "$input") || exit 1
    n_mb=$(mbps "$input" "$n")
    n_ratio="$(ratio "$k" "$n")x"
  fi
  if [ -n "$n_args" ] && [ "$k_args" != detect ]; then
    # shellcheck disable=SC2086
    n_same=$(same_bytes "$k_args" nkf $n_args "$input")
  fi
  if [ -n "$i_args" ]; then
    # shellcheck disable=SC2086
    i=$(best_seconds iconv $i_args "$input") || exit 1
    i_mb=$(mbps "$input" "$i")
    i_ratio="$(ratio "$k" "$i")x"
    # shellcheck disable=SC2086
    i_same=$(same_bytes "$k_args" iconv $i_args "$input")
  fi
  printf '| %-24s | %9s | %9s | %9s | %8s | %8s | %-6s | %-7s |\n' "$label" "$k_mb" "$n_mb" "$i_mb" "$n_ratio" "$i_ratio" "$n_same" "$i_same"
}

# With --from: the stream converters.
row "SJIS -> EUC-JP" "$corpus/corpus.sjis" "convert --from sjis --to euc" "-S -e" "-f SHIFT_JIS -t EUC-JP"
row "EUC-JP -> SJIS" "$corpus/corpus.euc" "convert --from euc --to sjis" "-E -s" "-f EUC-JP -t SHIFT_JIS"
row "SJIS -> JIS" "$corpus/corpus.sjis" "convert --from sjis --to jis" "-S -j" "-f SHIFT_JIS -t ISO-2022-JP"
row "JIS -> SJIS" "$corpus/corpus.jis" "convert --from jis --to sjis" "-J -s" "-f ISO-2022-JP -t SHIFT_JIS"
row "JIS -> EUC-JP" "$corpus/corpus.jis" "convert --from jis --to euc" "-J -e" "-f ISO-2022-JP -t EUC-JP"
row "EUC-JP -> JIS" "$corpus/corpus.euc" "convert --from euc --to jis" "-E -j" "-f EUC-JP -t ISO-2022-JP"
# Without --from: detection first (nkf guesses too; iconv is told).
row "detected EUC -> SJIS" "$corpus/corpus.euc" "convert --to sjis" "-s" "-f EUC-JP -t SHIFT_JIS"
row "detected JIS -> EUC-JP" "$corpus/corpus.jis" "convert --to euc" "-e" "-f ISO-2022-JP -t EUC-JP"
row "detected SJIS -> JIS" "$corpus/corpus.sjis" "convert --to jis" "-j" "-f SHIFT_JIS -t ISO-2022-JP"
# UTF-8 through Windows-31J.
row "SJIS -> UTF-8" "$corpus/corpus.sjis" "convert --from sjis --to utf8" "-S -w" "-f CP932 -t UTF-8"
row "detected SJIS -> UTF-8" "$corpus/corpus.sjis" "convert --to utf8" "-w" "-f CP932 -t UTF-8"
row "EUC-JP -> UTF-8" "$corpus/corpus.euc" "convert --from euc --to utf8" "-E -w" "-f EUC-JP -t UTF-8"
row "JIS -> UTF-8" "$corpus/corpus.jis" "convert --from jis --to utf8" "-J -w" "-f ISO-2022-JP -t UTF-8"
row "UTF-8 -> SJIS" "$corpus/corpus.utf8" "convert --from utf8 --to sjis" "-W -s" "-f UTF-8 -t CP932"
row "UTF-8 -> EUC-JP" "$corpus/corpus.utf8" "convert --from utf8 --to euc" "-W -e" "-f UTF-8 -t EUC-JP"
row "UTF-8 -> JIS" "$corpus/corpus.utf8" "convert --from utf8 --to jis" "-W -j" "-f UTF-8 -t ISO-2022-JP"
row "detect" "$corpus/corpus.euc" "detect" "--guess" ""
row "detect (ASCII, whole)" "$corpus/corpus.ascii" "detect" "--guess" ""

printf '\nMB/s: corpus megabytes per wall second of the whole process. "vs": the peer'"'"'s\n'
printf 'time divided by kivoconv'"'"'s (above 1: kivoconv is faster). "=": whether kivoconv\n'
printf 'and the peer wrote the same bytes, ESC ( B and ESC ( J counted as one.\n\n'
printf 'In-process throughput (Google Benchmark, 20 MB corpus; ASCII detection 50 MB):\n'
"$build/bench/jconvert/jconvert_bench" --benchmark_min_time=0.5 2>/dev/null | grep BM_
"$build/bench/jconvert/windows31j_bench" --benchmark_min_time=0.5 2>/dev/null | grep BM_
