#!/usr/bin/env bash
# End-to-end checks of the kivoconv tool on real files.
# Usage: kivoconv-test.sh CASE KIVOCONV FIXTURES_DIR
set -euo pipefail
case_name=$1
kivoconv=$2
fixtures=$3
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  exit 1
}

# Files from iconv close two-byte runs with ESC ( B; kivoconv writes ESC ( J.
roman_close() {
  sed 's/\x1b(B/\x1b(J/g' "$1"
}

same() { # same FILE EXPECTED_FILE
  cmp -s "$1" "$2" || fail "$1 differs from $2"
}

# run EXPECTED_STATUS ARGS...: runs kivoconv, stdout to $work/out, stderr to $work/err.
run() {
  local expected=$1
  shift
  local status=0
  "$kivoconv" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$expected" ] || fail "kivoconv $* exited $status, expected $expected: $(cat "$work/err")"
}

case $case_name in
guess)
  cd "$fixtures"
  run 0 --guess text.sjis.txt text.euc.txt text.jis.txt kana.sjis.txt
  printf '%s\n' "text.sjis.txt: SJIS (CodeSjis)" "text.euc.txt: EUC (CodeEuc)" \
    "text.jis.txt: JIS (CodeJis)" "kana.sjis.txt: EUC (CodeAmbiguous)" >"$work/expected"
  same "$work/out" "$work/expected"
  printf 'plain\n' | "$kivoconv" -g >"$work/out"
  [ "$(cat "$work/out")" = "-: none (CodeAscii)" ] || fail "stdin guess: $(cat "$work/out")"
  printf 'a\0b\n' | "$kivoconv" -g >"$work/out"
  [ "$(cat "$work/out")" = "-: none (CodeBinary)" ] || fail "binary guess: $(cat "$work/out")"
  ;;
convert)
  roman_close "$fixtures/text.jis.txt" >"$work/text.jis.txt"
  cp "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt" "$work/"
  for from in sjis euc jis; do
    for to in sjis euc jis; do
      expected=$work/text.$to.txt
      # Read and written in the same encoding, the bytes are kept as they are.
      [ "$from" = "$to" ] && expected=$fixtures/text.$to.txt
      run 0 --to "$to" "$fixtures/text.$from.txt"
      same "$work/out" "$expected"
      run 0 --from "$from" --to "$to" "$fixtures/text.$from.txt"
      same "$work/out" "$expected"
    done
  done
  ;;
utf8)
  for enc in sjis euc jis; do
    run 0 --to utf8 "$fixtures/text.$enc.txt"
    same "$work/out" "$fixtures/text.utf8.txt"
  done
  roman_close "$fixtures/text.jis.txt" >"$work/text.jis.txt"
  cp "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt" "$work/"
  for enc in sjis euc jis; do
    run 0 --from utf8 --to "$enc" "$fixtures/text.utf8.txt"
    same "$work/out" "$work/text.$enc.txt"
  done
  # Windows-31J, not plain Shift_JIS: NEC special characters and the
  # backslash at 0x5C.
  printf '\xe2\x91\xa0\\\n' >"$work/w31j.utf8"
  run 0 --from utf8 --to sjis "$work/w31j.utf8"
  hex=$(od -An -tx1 "$work/out" | tr -d " \n")
  [ "$hex" = "87405c0a" ] || fail "Windows-31J encode: $hex"
  cp "$work/out" "$work/w31j.sjis"
  run 0 --from sjis --to utf8 "$work/w31j.sjis"
  same "$work/out" "$work/w31j.utf8"
  ;;
kana)
  run 0 --from sjis --to euc "$fixtures/kana.sjis.txt"
  same "$work/out" "$fixtures/kana.euc.txt"
  run 0 --to sjis "$fixtures/kana.euc.txt"
  same "$work/out" "$fixtures/kana.sjis.txt"
  roman_close "$fixtures/kana-fullwidth.jis.txt" >"$work/fullwidth.jis"
  run 0 --from sjis --to jis "$fixtures/kana.sjis.txt"
  same "$work/out" "$work/fullwidth.jis"
  run 0 --to jis "$fixtures/kana.euc.txt"
  same "$work/out" "$work/fullwidth.jis"
  # Only half-width katakana: ambiguous, so read as EUC-JP like the editor does.
  run 0 --to euc "$fixtures/kana.sjis.txt"
  same "$work/out" "$fixtures/kana.sjis.txt"
  ;;
stdio)
  "$kivoconv" -t sjis <"$fixtures/text.euc.txt" >"$work/out"
  same "$work/out" "$fixtures/text.sjis.txt"
  "$kivoconv" -t sjis - <"$fixtures/text.jis.txt" >"$work/out"
  same "$work/out" "$fixtures/text.sjis.txt"
  # Several inputs are written one after the other.
  run 0 -t euc "$fixtures/text.sjis.txt" "$fixtures/text.jis.txt"
  cat "$fixtures/text.euc.txt" "$fixtures/text.euc.txt" >"$work/twice"
  same "$work/out" "$work/twice"
  : >"$work/empty"
  run 0 -t jis "$work/empty"
  [ ! -s "$work/out" ] || fail "empty input gave output"
  ;;
output)
  run 0 -t euc -o "$work/converted.txt" "$fixtures/text.sjis.txt"
  [ ! -s "$work/out" ] || fail "--output also wrote to standard output"
  same "$work/converted.txt" "$fixtures/text.euc.txt"
  # The output may be the input: it is read whole first.
  cp "$fixtures/text.jis.txt" "$work/self.txt"
  run 0 -t sjis -o "$work/self.txt" "$work/self.txt"
  same "$work/self.txt" "$fixtures/text.sjis.txt"
  ;;
in-place)
  cp "$fixtures/text.sjis.txt" "$work/a.txt"
  cp "$fixtures/text.jis.txt" "$work/b.txt"
  chmod 640 "$work/a.txt"
  run 0 -i -t euc "$work/a.txt" "$work/b.txt"
  [ ! -s "$work/out" ] || fail "--in-place wrote to standard output"
  same "$work/a.txt" "$fixtures/text.euc.txt"
  same "$work/b.txt" "$fixtures/text.euc.txt"
  [ "$(stat -c %a "$work/a.txt")" = 640 ] || fail "--in-place changed the file mode"
  ;;
substituted)
  # U+1F600 and U+2014 have no Windows-31J form.
  printf 'a\xf0\x9f\x98\x80b\xe2\x80\x94\n' >"$work/lossy.utf8"
  run 1 --from utf8 --to sjis "$work/lossy.utf8"
  grep -q "2 character(s) could not be converted" "$work/err" || fail "no warning: $(cat "$work/err")"
  [ "$(head -c 1 "$work/out")" = a ] || fail "lossy text was not written"
  # A lone lead byte is no Windows-31J character.
  printf 'ab\x82' >"$work/cut.sjis"
  run 1 --from sjis --to utf8 "$work/cut.sjis"
  grep -q "1 character(s)" "$work/err" || fail "no warning for a cut pair: $(cat "$work/err")"
  ;;
errors)
  run 2 -t sjis "$work/missing.txt"
  grep -q "missing.txt: cannot read" "$work/err" || fail "missing file: $(cat "$work/err")"
  run 2 -t latin1 "$fixtures/text.sjis.txt"
  run 2 "$fixtures/text.sjis.txt"
  run 2 -g -t sjis "$fixtures/text.sjis.txt"
  run 2 -t sjis -o "$work/x" "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt"
  run 2 -t sjis -i
  run 2 --no-such-option
  run 2 -t euc -o "$work/no/such/dir/x" "$fixtures/text.sjis.txt"
  # A missing file among several: the others are still converted.
  run 2 -t euc "$work/missing.txt" "$fixtures/text.sjis.txt"
  same "$work/out" "$fixtures/text.euc.txt"
  run 0 --help
  grep -q -- "--guess" "$work/out" || fail "--help does not list --guess"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"
