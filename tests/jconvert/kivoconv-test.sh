#!/usr/bin/env bash
# End-to-end checks of the kivoconv tool on real files.
# Usage: kivoconv-test.sh CASE KIVOCONV FIXTURES_DIR
set -euo pipefail
case_name=$1
kivoconv=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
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

says() { # says FILE TEXT: FILE contains TEXT
  grep -qF -- "$2" "$1" || fail "$1 does not say \"$2\": $(cat "$1")"
}

empty() { # empty FILE...
  local f
  for f in "$@"; do
    [ ! -s "$f" ] || fail "$f is not empty: $(head -c 200 "$f")"
  done
}

# usage_error MESSAGE ARGS...: exit 2, the one-line message, the usage, no output.
usage_error() {
  local message=$1
  shift
  run 2 "$@"
  [ "$(head -n 1 "$work/err")" = "kivoconv: $message" ] || fail "kivoconv $*: $(head -n 1 "$work/err")"
  says "$work/err" "usage: kivoconv detect [FILE...]"
  empty "$work/out"
}

hex() {
  od -An -tx1 "$1" | tr -d ' \n'
}

case $case_name in
detect)
  cd "$fixtures"
  run 0 detect text.sjis.txt
  [ "$(cat "$work/out")" = CodeSjis ] || fail "one input: $(cat "$work/out")"
  run 0 detect text.sjis.txt text.euc.txt text.jis.txt kana.sjis.txt
  printf '%s\n' "text.sjis.txt: CodeSjis" "text.euc.txt: CodeEuc" "text.jis.txt: CodeJis" \
    "kana.sjis.txt: CodeAmbiguous" >"$work/expected"
  same "$work/out" "$work/expected"
  # Standard input, with no FILE or as -; every name the detector has.
  while read -r bytes name; do
    [ "$(printf "$bytes" | "$kivoconv" detect)" = "$name" ] || fail "detect of $bytes"
    [ "$(printf "$bytes" | "$kivoconv" detect -)" = "$name" ] || fail "detect - of $bytes"
  done <<'TABLE'
plain\n CodeAscii
a\0b\n CodeBinary
\033$B09\033(J\n CodeJis
\033$@09\033(J\n CodeJisOld
\260\241\360\241\n CodeEuc
\202\240\n CodeSjis
\244\242\244\244\n CodeAmbiguous
TABLE
  printf 'plain\n' | "$kivoconv" detect text.euc.txt - >"$work/out"
  printf '%s\n' "text.euc.txt: CodeEuc" "-: CodeAscii" >"$work/expected"
  same "$work/out" "$work/expected"
  ;;
convert)
  roman_close "$fixtures/text.jis.txt" >"$work/text.jis.txt"
  cp "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt" "$work/"
  for from in sjis euc jis; do
    for to in sjis euc jis; do
      expected=$work/text.$to.txt
      # Read and written in the same encoding, the bytes are kept as they are.
      [ "$from" = "$to" ] && expected=$fixtures/text.$to.txt
      run 0 convert --to "$to" "$fixtures/text.$from.txt"
      same "$work/out" "$expected"
      run 0 convert --from "$from" --to "$to" "$fixtures/text.$from.txt"
      same "$work/out" "$expected"
    done
  done
  # --from copies even bytes that are no text at all.
  printf '\xff\x00\x1b$' >"$work/junk"
  run 0 convert --from euc --to euc "$work/junk"
  same "$work/out" "$work/junk"
  ;;
utf8)
  for enc in sjis euc jis; do
    run 0 convert --to utf8 "$fixtures/text.$enc.txt"
    same "$work/out" "$fixtures/text.utf8.txt"
    run 0 convert --from "$enc" --to utf8 "$fixtures/text.$enc.txt"
    same "$work/out" "$fixtures/text.utf8.txt"
  done
  roman_close "$fixtures/text.jis.txt" >"$work/text.jis.txt"
  cp "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt" "$work/"
  for enc in sjis euc jis; do
    run 0 convert --from utf8 --to "$enc" "$fixtures/text.utf8.txt"
    same "$work/out" "$work/text.$enc.txt"
  done
  run 0 convert --from utf8 --to utf8 "$fixtures/text.utf8.txt"
  same "$work/out" "$fixtures/text.utf8.txt"
  # Windows-31J, not plain Shift_JIS: NEC special characters and the
  # backslash at 0x5C.
  printf '\xe2\x91\xa0\\\n' >"$work/w31j.utf8"
  run 0 convert --from utf8 --to sjis "$work/w31j.utf8"
  [ "$(hex "$work/out")" = 87405c0a ] || fail "Windows-31J encode: $(hex "$work/out")"
  cp "$work/out" "$work/w31j.sjis"
  run 0 convert --to utf8 "$work/w31j.sjis"
  same "$work/out" "$work/w31j.utf8"
  # Half-width katakana only is ambiguous: read as EUC-JP without --from.
  run 0 convert --to utf8 "$fixtures/kana.euc.txt"
  same "$work/out" "$fixtures/kana.utf8.txt"
  run 0 convert --from sjis --to utf8 "$fixtures/kana.sjis.txt"
  same "$work/out" "$fixtures/kana.utf8.txt"
  # A byte order mark is dropped.
  { printf '\xef\xbb\xbf'; cat "$fixtures/text.utf8.txt"; } >"$work/bom.utf8"
  run 0 convert --from utf8 --to sjis "$work/bom.utf8"
  same "$work/out" "$fixtures/text.sjis.txt"
  ;;
utf8-failures)
  # ARGS | input bytes | the message after "kivoconv: FILE: cannot convert: "
  while IFS='|' read -r args bytes message; do
    printf "$bytes" >"$work/in"
    echo keep >"$work/target"
    # shellcheck disable=SC2086
    run 1 convert $args -o "$work/target" "$work/in"
    says "$work/err" "kivoconv: $work/in: cannot convert: $(printf "$message")"
    [ "$(cat "$work/target")" = keep ] || fail "$args: OUT was changed"
    # shellcheck disable=SC2086
    run 1 convert $args "$work/in"
    empty "$work/out"
  done <<'TABLE'
--from utf8 --to sjis|abc\xf0\x9f\x98\x80|byte offset 3: U+1F600 (\xf0\x9f\x98\x80) has no Windows-31J code
--from utf8 --to euc|\xe3\x81\x82\xe2\x80\x94|byte offset 3: U+2014 (\xe2\x80\x94) has no Windows-31J code
--from utf8 --to jis|ab\xe3\x81|byte offset 2: 0xE3 0x81 is not UTF-8
--from utf8 --to sjis|ab\xc0\xaf|byte offset 2: 0xC0 is not UTF-8
--to utf8|ab\x88\x9f\x85\x40|byte offset 4: Shift_JIS 0x85 0x40 is no Windows-31J character
--to utf8|ab\x88|byte offset 2: Shift_JIS 0x88 is no Windows-31J character
--from euc --to utf8|\x8e\xb1\xa9\xa1|byte offset 2: Shift_JIS 0x85 0x40 is no Windows-31J character
--from jis --to utf8|a\x1b$B0!)!|byte offset 6: Shift_JIS 0x85 0x40 is no Windows-31J character
TABLE
  # A 0x1A byte is a character (the converter's substitute is U+001A too),
  # and so is 0x7F.
  printf 'a\x1ab\x7f' >"$work/sub"
  run 0 convert --to utf8 "$work/sub"
  [[ "$(hex "$work/out")" =~ ^61..62..$ ]] || fail "0x1A: $(hex "$work/out")"
  ;;
kana)
  run 0 convert --from sjis --to euc "$fixtures/kana.sjis.txt"
  same "$work/out" "$fixtures/kana.euc.txt"
  run 0 convert --from euc --to sjis "$fixtures/kana.euc.txt"
  same "$work/out" "$fixtures/kana.sjis.txt"
  roman_close "$fixtures/kana-fullwidth.jis.txt" >"$work/fullwidth.jis"
  run 0 convert --from sjis --to jis "$fixtures/kana.sjis.txt"
  same "$work/out" "$work/fullwidth.jis"
  run 0 convert --from euc --to jis "$fixtures/kana.euc.txt"
  same "$work/out" "$work/fullwidth.jis"
  # Only half-width katakana is ambiguous: detection leaves it unchanged.
  for to in sjis euc jis; do
    run 0 convert --to "$to" "$fixtures/kana.sjis.txt"
    same "$work/out" "$fixtures/kana.sjis.txt"
  done
  ;;
stdio)
  "$kivoconv" convert --to sjis <"$fixtures/text.euc.txt" >"$work/out"
  same "$work/out" "$fixtures/text.sjis.txt"
  "$kivoconv" convert --to sjis - <"$fixtures/text.jis.txt" >"$work/out"
  same "$work/out" "$fixtures/text.sjis.txt"
  "$kivoconv" convert --to euc -o - <"$fixtures/text.jis.txt" >"$work/out"
  same "$work/out" "$fixtures/text.euc.txt"
  : >"$work/empty"
  for to in sjis euc jis utf8; do
    run 0 convert --to "$to" "$work/empty"
    empty "$work/out"
  done
  ;;
output)
  run 0 convert --to euc -o "$work/converted.txt" "$fixtures/text.sjis.txt"
  empty "$work/out" "$work/err"
  same "$work/converted.txt" "$fixtures/text.euc.txt"
  # OUT is replaced whole, keeps its mode, and no temporary file stays behind.
  printf 'an older and much longer text than the new one\n%.0s' $(seq 100) >"$work/old.txt"
  chmod 640 "$work/old.txt"
  run 0 convert --to utf8 -o "$work/old.txt" "$fixtures/text.sjis.txt"
  same "$work/old.txt" "$fixtures/text.utf8.txt"
  [ "$(stat -c %a "$work/old.txt")" = 640 ] || fail "OUT lost its mode"
  [ "$(ls "$work")" = "$(printf '%s\n' converted.txt err old.txt out)" ] || fail "left behind: $(ls "$work")"
  # OUT may be IN: the input is read whole first.
  cp "$fixtures/text.jis.txt" "$work/self.txt"
  run 0 convert --to sjis -o "$work/self.txt" "$work/self.txt"
  same "$work/self.txt" "$fixtures/text.sjis.txt"
  ;;
errors)
  usage_error "no command given"
  usage_error "unknown command \"guess\" (use detect or convert)" guess x
  usage_error "convert needs --to ENC" convert "$fixtures/text.sjis.txt"
  usage_error "--to needs a value" convert --to
  usage_error "unknown encoding \"latin1\" (use sjis, euc, jis or utf8)" convert --to latin1
  usage_error "unknown encoding \"none\" (use sjis, euc, jis or utf8)" convert --to sjis --from none
  usage_error "--from is given twice" convert --to sjis --from euc --from jis
  usage_error "convert takes one input, not 2" convert --to sjis "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt"
  usage_error "unknown option \"--in-place\"" convert --to sjis --in-place "$fixtures/text.sjis.txt"
  usage_error "unknown option \"-x\"" detect -x
  # Unreadable input: exit 1 naming the file, nothing written, OUT untouched.
  echo keep >"$work/target"
  run 1 convert --to sjis -o "$work/target" "$work/missing.txt"
  says "$work/err" "kivoconv: $work/missing.txt: cannot read: No such file or directory"
  [ "$(cat "$work/target")" = keep ] || fail "OUT changed after a failed read"
  run 1 convert --to euc "$work"
  says "$work/err" "kivoconv: $work: cannot read"
  empty "$work/out"
  # detect goes on past an unreadable input, and still exits 1.
  run 1 detect "$work/missing.txt" "$fixtures/text.sjis.txt"
  says "$work/err" "kivoconv: $work/missing.txt: cannot read"
  [ "$(cat "$work/out")" = "$fixtures/text.sjis.txt: CodeSjis" ] || fail "detect: $(cat "$work/out")"
  # Unwritable output: exit 1 naming the file.
  run 1 convert --to euc -o "$work/no/such/dir/x" "$fixtures/text.sjis.txt"
  says "$work/err" "kivoconv: $work/no/such/dir/x: cannot write"
  mkdir "$work/locked"
  echo keep >"$work/locked/target"
  chmod 555 "$work/locked"
  if [ ! -w "$work/locked" ]; then # root may write anyway
    run 1 convert --to euc -o "$work/locked/target" "$fixtures/text.sjis.txt"
    says "$work/err" "kivoconv: $work/locked/target: cannot write"
    [ "$(cat "$work/locked/target")" = keep ] || fail "OUT changed in a read-only folder"
  fi
  chmod 755 "$work/locked"
  if [ -w /dev/full ]; then
    status=0
    "$kivoconv" convert --to euc "$fixtures/text.sjis.txt" >/dev/full 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "full standard output exited $status"
    says "$work/err" "kivoconv: standard output: cannot write"
  fi
  run 0 --help
  for word in "kivoconv detect [FILE...]" "--to ENC" "--from ENC" "-o OUT" "utf8" "byte offset" \
    "Exit status"; do
    says "$work/out" "$word"
  done
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"
