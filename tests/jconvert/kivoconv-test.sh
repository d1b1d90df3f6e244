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

# repeated BYTES SIZE: SIZE bytes of the two-byte character BYTES over and
# over, with an "a" at the end when SIZE is odd.
repeated() {
  local s=$1
  while [ ${#s} -lt "$2" ]; do s=$s$s; done
  printf '%s' "${s:0:$(($2 / 2 * 2))}"
  [ $(($2 % 2)) -eq 0 ] || printf a
}

# limited BYTES ARGS...: kivoconv under a file-size limit of BYTES, which
# fails a write past it as a full disk does; the status goes to $status.
# The limit holds for every regular file, so the messages come through a
# pipe; standard output goes to $work/out, under the limit too.
limited() {
  local bytes=$1 messages
  shift
  status=0
  messages=$(prlimit --fsize="$bytes" "$kivoconv" "$@" 2>&1 >"$work/out") || status=$?
  printf '%s\n' "$messages" >"$work/err"
}

# leaves_only DIR NAMES...: DIR holds exactly NAMES, hidden files counted.
leaves_only() {
  local dir=$1
  shift
  [ "$(ls -A "$dir")" = "$(printf '%s\n' "$@" | sed '/^$/d')" ] || fail "$dir holds: $(ls -A "$dir")"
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
<meta\040charset=Shift_JIS>\261\262\n CodeSjis
<meta\040charset=utf-8>\261\262\n CodeAmbiguous
TABLE
  # A declared Shift_JIS page of half-width katakana converts as Shift_JIS.
  [ "$(printf '<meta charset=Shift_JIS>\261\262' | "$kivoconv" convert --to utf8)" \
    = "<meta charset=Shift_JIS>ｱｲ" ] || fail "convert of a declared page"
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
  leaves_only "$work" converted.txt err old.txt out
  # OUT may be IN: the input is read whole first.
  cp "$fixtures/text.jis.txt" "$work/self.txt"
  run 0 convert --to sjis -o "$work/self.txt" "$work/self.txt"
  same "$work/self.txt" "$fixtures/text.sjis.txt"
  # A symbolic link stays a link; the file it points to is replaced.
  cp "$fixtures/text.sjis.txt" "$work/real.txt"
  ln -s real.txt "$work/link.txt"
  run 0 convert --to euc -o "$work/link.txt" "$work/link.txt"
  [ -L "$work/link.txt" ] || fail "the link was replaced"
  same "$work/real.txt" "$fixtures/text.euc.txt"
  ;;
links)
  # A hard-linked OUT keeps its link: both names get the converted text.
  cp "$fixtures/text.sjis.txt" "$work/a.txt"
  ln "$work/a.txt" "$work/b.txt"
  run 0 convert --to euc -o "$work/a.txt" "$work/a.txt"
  same "$work/a.txt" "$fixtures/text.euc.txt"
  same "$work/b.txt" "$fixtures/text.euc.txt"
  [ "$(stat -c %i "$work/a.txt")" = "$(stat -c %i "$work/b.txt")" ] || fail "the hard link was broken"
  # A symbolic link to a file not made yet stays a link; the file is made.
  mkdir "$work/sub"
  ln -s sub/made.txt "$work/dangling.txt"
  run 0 convert --to euc -o "$work/dangling.txt" "$fixtures/text.sjis.txt"
  [ -L "$work/dangling.txt" ] || fail "the dangling link was replaced"
  same "$work/sub/made.txt" "$fixtures/text.euc.txt"
  ;;
utf8-input)
  # The editor's UTF-8 rule comes before the Japanese detector: well-formed
  # UTF-8 with a character beyond ASCII, or a byte order mark, is UTF-8.
  { printf '\xef\xbb\xbf'; cat "$fixtures/text.utf8.txt"; } >"$work/bom.utf8"
  printf '\xef\xbb\xbfplain\n' >"$work/bom-ascii.utf8"
  # FILE | what detect prints
  while IFS='|' read -r file name; do
    run 0 detect "$file"
    [ "$(cat "$work/out")" = "$name" ] || fail "detect $file: $(cat "$work/out"), expected $name"
  done <<TABLE
$fixtures/text.utf8.txt|UTF8
$fixtures/kana.utf8.txt|UTF8
$work/bom.utf8|UTF8
$work/bom-ascii.utf8|UTF8
$fixtures/text.sjis.txt|CodeSjis
$fixtures/text.euc.txt|CodeEuc
$fixtures/kana.sjis.txt|CodeAmbiguous
TABLE
  printf 'plain\n' | "$kivoconv" detect >"$work/out"
  [ "$(cat "$work/out")" = CodeAscii ] || fail "ASCII is not UTF8: $(cat "$work/out")"
  # A cut sequence is no UTF-8: the Japanese detector decides.
  printf 'ab\xe3\x81' | "$kivoconv" detect >"$work/out"
  [ "$(cat "$work/out")" != UTF8 ] || fail "cut UTF-8 detected as UTF8"
  run 0 detect "$fixtures/text.utf8.txt" "$fixtures/text.sjis.txt"
  printf '%s\n' "$fixtures/text.utf8.txt: UTF8" "$fixtures/text.sjis.txt: CodeSjis" >"$work/expected"
  same "$work/out" "$work/expected"

  # Converted from UTF-8 without --from, as with it.
  roman_close "$fixtures/text.jis.txt" >"$work/text.jis.txt"
  cp "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt" "$work/"
  for enc in sjis euc jis; do
    run 0 convert --to "$enc" "$fixtures/text.utf8.txt"
    same "$work/out" "$work/text.$enc.txt"
    run 0 convert --to "$enc" "$work/bom.utf8"
    same "$work/out" "$work/text.$enc.txt"
  done
  run 0 convert --to euc "$fixtures/kana.utf8.txt"
  same "$work/out" "$fixtures/kana.euc.txt"
  # Already UTF-8: copied as it is, byte order mark and all.
  for file in "$fixtures/text.utf8.txt" "$work/bom.utf8"; do
    run 0 convert --to utf8 "$file"
    same "$work/out" "$file"
  done
  # A character with no Windows-31J code stops the conversion, no mojibake.
  printf 'ab\xf0\x9f\x98\x80\n' >"$work/emoji.utf8"
  run 1 convert --to sjis "$work/emoji.utf8"
  says "$work/err" "kivoconv: $work/emoji.utf8: cannot convert: byte offset 2: U+1F600"
  empty "$work/out"
  # --from still overrides: the same bytes read as Shift_JIS.
  printf '\xe4\xba\x9c\n' >"$work/kanji.utf8"
  run 0 convert --from sjis --to euc "$work/kanji.utf8"
  [ "$(hex "$work/out")" != b0a10a ] || fail "--from sjis was not applied"
  ;;
fifo)
  # A named pipe is written into, and stays a pipe; the reader gets it all,
  # more than a pipe holds at once.
  cp "$fixtures/text.sjis.txt" "$work/big.sjis"
  cp "$fixtures/text.euc.txt" "$work/big.euc"
  while [ "$(stat -c %s "$work/big.sjis")" -lt 200000 ]; do
    cat "$work/big.sjis" "$work/big.sjis" >"$work/twice" && mv "$work/twice" "$work/big.sjis"
    cat "$work/big.euc" "$work/big.euc" >"$work/twice" && mv "$work/twice" "$work/big.euc"
  done
  mkfifo "$work/pipe"
  cat "$work/pipe" >"$work/got" &
  reader=$!
  status=0
  "$kivoconv" convert --to euc -o "$work/pipe" "$work/big.sjis" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] || [ ! -p "$work/pipe" ]; then
    kill "$reader" 2>/dev/null || true
    fail "writing into a named pipe: status $status, pipe kept: $([ -p "$work/pipe" ] && echo yes || echo no): $(cat "$work/err")"
  fi
  wait "$reader"
  same "$work/got" "$work/big.euc"
  leaves_only "$work" big.euc big.sjis err got pipe
  ;;
device)
  # A device is written into, and stays a device. Nodes of our own when we
  # may make them; the system's only when we cannot replace them anyway.
  if mknod "$work/null" c 1 3 2>/dev/null && mknod "$work/full" c 1 7 2>/dev/null \
    && echo probe >"$work/null" 2>/dev/null; then
    null=$work/null full=$work/full
  elif [ ! -w /dev ]; then
    null=/dev/null full=/dev/full
  else
    echo "SKIP [$case_name]: no device nodes of our own"
    exit 0
  fi
  run 0 convert --to euc -o "$null" "$fixtures/text.sjis.txt"
  [ -c "$null" ] || fail "$null is no longer a device"
  run 1 convert --to euc -o "$full" "$fixtures/text.sjis.txt"
  says "$work/err" "kivoconv: $full: cannot write: No space left on device"
  [ -c "$full" ] || fail "$full is no longer a device"
  ;;
full-disk)
  # A file-size limit stands for a full disk. Sizes around the buffers a
  # writer might keep back, each with the limit below it: the run fails
  # with the system's reason, a new OUT is not made, an old OUT and an
  # input that is also OUT stay as they were, nothing is left behind.
  mkdir "$work/d"
  while read -r size limit; do
    repeated $'\x88\x9f' "$size" >"$work/in.sjis"
    repeated $'\xb0\xa1' "$size" >"$work/in.euc"
    row="$size bytes, limit $limit"

    limited "$limit" convert --to euc -o "$work/d/new" "$work/in.sjis"
    [ "$status" -eq 1 ] || fail "$row: new OUT: exit $status"
    says "$work/err" "kivoconv: $work/d/new: cannot write: File too large"
    leaves_only "$work/d"

    echo keep >"$work/d/old"
    limited "$limit" convert --to euc -o "$work/d/old" "$work/in.sjis"
    [ "$status" -eq 1 ] || fail "$row: old OUT: exit $status"
    [ "$(cat "$work/d/old")" = keep ] || fail "$row: old OUT changed"
    leaves_only "$work/d" old

    cp "$work/in.sjis" "$work/d/self"
    limited "$limit" convert --to euc -o "$work/d/self" "$work/d/self"
    [ "$status" -eq 1 ] || fail "$row: -o f f: exit $status"
    same "$work/d/self" "$work/in.sjis"
    leaves_only "$work/d" old self

    # At the limit itself everything fits.
    limited "$size" convert --to euc -o "$work/d/self" "$work/d/self"
    [ "$status" -eq 0 ] || fail "$size bytes at their own limit: exit $status: $(cat "$work/err")"
    same "$work/d/self" "$work/in.euc"
    rm "$work/d/old" "$work/d/self"
  done <<'TABLE'
100 0
100 99
4096 4095
4097 4096
16383 8192
16385 16384
65536 65535
65537 65536
1048576 524288
1048576 1048575
TABLE
  # Standard output onto a file under the limit: the same failure.
  repeated $'\x88\x9f' 20000 >"$work/in.sjis"
  limited 10000 convert --to euc "$work/in.sjis"
  [ "$status" -eq 1 ] || fail "standard output over the limit: exit $status"
  says "$work/err" "kivoconv: standard output: cannot write: File too large"

  # A file system that is really full, where we may mount a small one.
  mkdir "$work/small"
  if mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null; then
    trap 'umount "$work/small"; rm -rf "$work"' EXIT
    repeated $'\x88\x9f' 100 >"$work/in.sjis"
    cp "$work/in.sjis" "$work/small/self"
    cat /dev/zero >"$work/small/filler" 2>/dev/null || true
    run 1 convert --to euc -o "$work/small/self" "$work/small/self"
    says "$work/err" "kivoconv: $work/small/self: cannot write: No space left on device"
    same "$work/small/self" "$work/in.sjis"
    run 1 convert --to euc -o "$work/small/new" "$work/in.sjis"
    says "$work/err" "kivoconv: $work/small/new: cannot write: No space left on device"
    leaves_only "$work/small" filler self
  fi
  ;;
errors)
  usage_error "no command given"
  usage_error "unknown command \"guess\" (use detect, convert or grep)" guess x
  usage_error "convert needs --to ENC" convert "$fixtures/text.sjis.txt"
  usage_error "--to needs a value" convert --to
  usage_error "unknown encoding \"latin1\" (use sjis, euc, jis or utf8)" convert --to latin1
  usage_error "unknown encoding \"none\" (use sjis, euc, jis or utf8)" convert --to sjis --from none
  usage_error "--from is given twice" convert --to sjis --from euc --from jis
  usage_error "convert takes one input, not 2" convert --to sjis "$fixtures/text.sjis.txt" "$fixtures/text.euc.txt"
  usage_error "unknown option \"--in-place\"" convert --to sjis --in-place "$fixtures/text.sjis.txt"
  usage_error "unknown option \"-x\"" detect -x
  # An option where a value belongs is refused, not taken as a name (or as
  # a wish for help).
  cd "$work"
  usage_error "-o needs a value, not the option \"--help\"" convert --to euc -o --help "$fixtures/text.sjis.txt"
  usage_error "-o needs a value, not the option \"-x\"" convert --to euc -o -x "$fixtures/text.sjis.txt"
  usage_error "unknown option \"-o=x\" (write -o VALUE or -oVALUE)" convert --to euc -o=x "$fixtures/text.sjis.txt"
  usage_error "--to needs a value, not the option \"--help\"" convert --to --help
  for name in "=x" --help -x; do
    [ ! -e "./$name" ] || fail "a usage error wrote the file $name"
  done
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
    # A writable OUT in a folder that is not is written in place, as the
    # editor saves it.
    run 0 convert --to euc -o "$work/locked/target" "$fixtures/text.sjis.txt"
    same "$work/locked/target" "$fixtures/text.euc.txt"
    echo keep >"$work/locked/target"
  fi
  chmod 755 "$work/locked"
  chmod 444 "$work/locked/target"
  if [ ! -w "$work/locked/target" ]; then # root may write anyway
    run 1 convert --to euc -o "$work/locked/target" "$fixtures/text.sjis.txt"
    says "$work/err" "kivoconv: $work/locked/target: cannot write: Permission denied"
    [ "$(cat "$work/locked/target")" = keep ] || fail "a read-only OUT was replaced"
  fi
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
grep)
  # A small site in every encoding: each file holds the word once, on line 2
  # after a two-character prefix.
  mkdir -p "$work/site/sub" "$work/site/.hidden"
  for enc in sjis euc jis; do
    printf 'はじめ\nまず検索語です\n終わり\n' | "$kivoconv" convert --from utf8 --to $enc -o "$work/site/$enc.txt"
  done
  printf 'はじめ\nまず検索語です\n終わり\n' >"$work/site/sub/utf8.txt"
  printf 'はじめ\nまず検索語です\n' >"$work/site/.hidden/skipped.txt"
  printf 'no word here\n' >"$work/site/plain.txt"
  cd "$work"
  run 0 grep 検索語 site
  cat >"$work/expected" <<'END'
site/euc.txt:2:3: まず検索語です
site/jis.txt:2:3: まず検索語です
site/sjis.txt:2:3: まず検索語です
site/sub/utf8.txt:2:3: まず検索語です
END
  same "$work/out" "$work/expected"
  empty "$work/err"
  # --to writes the lines in that encoding.
  run 0 grep --to sjis 検索語 site/sjis.txt
  "$kivoconv" convert --from utf8 --to sjis -o "$work/expected.sjis" <<<"site/sjis.txt:2:3: まず検索語です"
  same "$work/out" "$work/expected.sjis"
  run 0 grep --count 検索語 site
  [ "$(cat "$work/out")" = "$(printf 'site/euc.txt:1\nsite/jis.txt:1\nsite/sjis.txt:1\nsite/sub/utf8.txt:1')" ] ||
    fail "--count: $(cat "$work/out")"
  run 0 grep -l 検索語 site/sub
  [ "$(cat "$work/out")" = "site/sub/utf8.txt" ] || fail "-l: $(cat "$work/out")"
  run 0 grep -i -e 'WORD|まず検' site/plain.txt site/euc.txt
  [ "$(cat "$work/out")" = "$(printf 'site/plain.txt:1:4: no word here\nsite/euc.txt:2:1: まず検索語です')" ] ||
    fail "-i -e: $(cat "$work/out")"
  run 1 grep -w wor site/plain.txt
  empty "$work/out"
  run 1 grep 無い語 site
  empty "$work/out" "$work/err"
  ;;
grep-errors)
  mkdir -p "$work/site"
  printf '検索語\n' >"$work/site/a.txt"
  ln -s nowhere "$work/site/dangling"
  mkfifo "$work/site/pipe"
  # A hit and an unreadable name: the hit is printed, the name on standard
  # error, and the status is 2; the pipe is passed over without waiting.
  run 2 grep 検索語 "$work/site"
  [ "$(cat "$work/out")" = "$work/site/a.txt:1:1: 検索語" ] || fail "$(cat "$work/out")"
  says "$work/err" "kivoconv: $work/site/dangling: No such file or directory"
  run 2 grep 検索語 "$work/none"
  says "$work/err" "kivoconv: $work/none: No such file or directory"
  run 2 grep --regex '(abc' "$work/site/a.txt"
  says "$work/err" "kivoconv: bad pattern: "
  empty "$work/out"
  usage_error "grep needs a PATTERN" grep
  usage_error "unknown option \"-q\"" grep -q x
  usage_error "--count and --files-with-matches exclude each other" grep -c -l x
  if [ -w /dev/full ]; then
    status=0
    "$kivoconv" grep 検索語 "$work/site/a.txt" >/dev/full 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "full standard output exited $status"
    says "$work/err" "kivoconv: standard output: cannot write"
  fi
  run 0 --help
  for word in "kivoconv grep [OPTION...] PATTERN [PATH...]" "--files-with-matches" "--regex" \
    "0 some hit found, 1 none, 2 an error"; do
    says "$work/out" "$word"
  done
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"
