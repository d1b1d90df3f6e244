#!/usr/bin/env bash
# Checks that every include in src/ runs down the floors (or stays on its
# own floor). The floors are the lines of KIVO_SUBSYSTEMS in
# src/CMakeLists.txt, bottom floor first; a folder below src/<dir>/ belongs to
# <dir>'s floor. Prints each include that runs upward and exits 1 if any does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"

declare -A floor
n=0
while IFS= read -r line; do
  line="${line%%#*}"
  line="${line//set(KIVO_SUBSYSTEMS/}"
  line="${line//)/}"
  read -ra dirs <<<"$line"
  [ ${#dirs[@]} -eq 0 ] && continue
  for d in "${dirs[@]}"; do floor[$d]=$n; done
  n=$((n + 1))
done < <(sed -n '/^set(KIVO_SUBSYSTEMS/,/)/p' CMakeLists.txt)

if [ ${#floor[@]} -eq 0 ]; then
  echo "check-layers: no KIVO_SUBSYSTEMS in src/CMakeLists.txt" >&2
  exit 2
fi

bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  inc="${rest#*\"}"
  inc="${inc%%\"*}"
  from="${file%%/*}"
  to="${inc%%/*}"
  [ "$inc" = "$to" ] && continue # a file of its own folder, named without one
  if [ -z "${floor[$from]+x}" ]; then
    echo "check-layers: src/$from is on no floor of KIVO_SUBSYSTEMS" >&2
    bad=1
    continue
  fi
  [ -z "${floor[$to]+x}" ] && continue # not a folder of ours
  if [ "${floor[$to]}" -gt "${floor[$from]}" ]; then
    echo "upward include: src/$file includes \"$inc\""
    bad=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' . | sed 's@^\./@@')

if [ "$bad" -eq 0 ]; then
  echo "check-layers: every include runs downward (${#floor[@]} folders on $n floors)"
fi
exit "$bad"
