#!/usr/bin/env bash
# The dumps users have, opened by the real program in a tmux pane: standard
# input and process substitution, every compression format, every code page
# (the same messages show the same screens, find the same hits and save the
# same text in their own page), names in UTF-8, and bad input.
#
#   input_e2e.sh PATH-TO-tamrix [LIBARCHIVE-SONAME [ZLIB-SONAME]]
set -u
export LC_ALL=C.UTF-8  # rows are cut by characters
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: input_e2e.sh TAMRIX [LIBARCHIVE-SONAME [ZLIB-SONAME]]}")
archive_library=${2:-libarchive.so.13}
zlib_library=${3:-libz.so.1}
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-input-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_pages.py" "$work/pages"
python3 "$here/make_fixture.py" browse "$work/browse.msg"
run="env -u TAMRIX_CTL TERM=tmux-256color LC_ALL=C.UTF-8 $tamrix"

# Starts the viewer in DIR on ARGS (a shell command line); waits for its
# title bar and the first message.
start() {  # DIR ARGS
  tmx_start "cd $1 && $run $2 2>err.txt; echo EXIT=\$?; sleep 60"
  tmx_wait "View All" || fail "$2 in $1: no message shown: $(tmx_text | head -3)"
}
quit() {  # LABEL STATUS
  tmx_keys M-x
  tmx_wait "EXIT=" || fail "$1: the viewer did not end"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=${2:-0}" "$1: exit status"
}
# The screen without the free-memory figure, which changes from run to run.
screen() { tmx_text | sed '1s/ *[0-9]*[KM]\? *$//'; }

# Standard input, a pipe's process substitution and the plain file show the
# same; the title names standard input.
start "$work" browse.msg
tmx_keys Right
sleep 0.3
plain=$(screen | sed 1d)
quit "plain file"
start "$work" "- <browse.msg"
expect_eq "$(tmx_row 1 | cut -c1-8)" " <STDIN>" "standard input: title"
tmx_keys Right
sleep 0.3
expect_eq "$(screen | sed 1d)" "$plain" "standard input: screen"
quit "standard input"
tmx_start "cd $work && bash -c '$run <(gzip -c browse.msg)'; echo EXIT=\$?; sleep 60"
tmx_wait "View All" || fail "process substitution: no message shown"
tmx_keys Right
sleep 0.3
expect_eq "$(screen | sed 1d)" "$plain" "process substitution of a gzip stream: screen"
quit "process substitution"
start "$work" "- <<<\$(cat browse.msg)"
quit "here-string on standard input"

# Standard input that is the terminal itself is refused: the keys come from there.
tmx_start "cd $work && $run - 2>err.txt; echo EXIT=\$?; sleep 60"
tmx_wait "EXIT=" || fail "- on the terminal: the program did not end"
expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=1" "- on the terminal: exit status"
expect_eq "$(head -1 "$work/err.txt")" "tamrix: -: Standard input is the terminal" "- on the terminal: the reason"

# Every compression format, told by the leading bytes (the names say
# nothing); a pipe into standard input as well.
for tool in "gzip -c" "bzip2 -c" "xz -c" "zstd -q -c" "lz4 -q -c"; do
  $tool <"$work/browse.msg" >"$work/packed.msg"
  start "$work" packed.msg
  tmx_keys Right
  sleep 0.3
  expect_eq "$(screen | sed 1d)" "$plain" "$tool: screen"
  quit "$tool"
  tmx_start "cd $work && $tool <browse.msg | $run -; echo EXIT=\$?; sleep 60"
  tmx_wait "View All" || fail "$tool through a pipe: no message shown"
  quit "$tool through a pipe"
done

# Every format alike: junk after a whole stream is ignored, and a stream of
# nothing opens an empty view; neither has anything to say afterwards.
for tool in "gzip -c" "bzip2 -c" "xz -c" "zstd -q -c" "lz4 -q -c"; do
  { $tool <"$work/browse.msg"; printf 'trailing junk\r\n'; } >"$work/trailed.msg"
  printf '' | $tool >"$work/empty.msg"
  for name in trailed.msg empty.msg; do
    start "$work" $name
    quit "$tool, $name"
    expect_eq "$(cat "$work/err.txt")" "" "$tool, $name: nothing said afterwards"
  done
done

# Without usable decompression libraries (here empty files found first
# under their names) a plain dump still opens, and a compressed one is
# refused in one line that names the library.
mkdir "$work/nolib"
: >"$work/nolib/$archive_library"
: >"$work/nolib/$zlib_library"
nolib="env LD_LIBRARY_PATH=$work/nolib"
tmx_start "cd $work && $nolib $run browse.msg; echo EXIT=\$?; sleep 60"
tmx_wait "View All" || fail "no libraries: the plain dump not shown: $(tmx_text | head -3)"
quit "no libraries, plain dump"
gzip -c "$work/browse.msg" >"$work/packed.gz"
lz4 -q -c "$work/browse.msg" >"$work/packed.lz4"
for packed in "packed.gz gzip $zlib_library" "packed.lz4 lz4 $archive_library"; do
  read -r name format library <<<"$packed"
  tmx_start "cd $work && $nolib $run $name 2>err.txt; echo EXIT=\$?; sleep 60"
  tmx_wait "EXIT=" || fail "no $library: the program did not end"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=1" "no $library: exit status"
  expect_eq "$(cat "$work/err.txt")" \
    "tamrix: $name: cannot decompress this $format stream without its library ($work/nolib/$library: file too short)" \
    "no $library: the reason"
done

# Neither the compressed file named nor the decompressed copy that is
# shown can be written to: the copy is held in the viewer's own memory, so
# that no name leads to it (none under /proc/PID/fd either).
cp "$work/packed.msg" "$work/packed.before"
start "$work" packed.msg
viewer_pid=$(pgrep -P "$(tmx_info '#{pane_pid}')" -x tamrix)
copies=$(for fd in /proc/"$viewer_pid"/fd/*; do
  case "$(readlink "$fd")" in /memfd:* | *"(deleted)") echo "$fd" ;; esac
done)
[ -z "$copies" ] || fail "a copy of the dump among the viewer's descriptors: $copies"
for target in packed.msg; do
  tmx_keys W
  tmx_wait "Write to file:" || fail "no save prompt for $target"
  tmx_keys -l "$target"
  tmx_keys Enter
  tmx_wait "Append/Overwrite" || fail "$target: not taken for an existing file"
  tmx_keys O
  tmx_wait "File write error" || fail "saving over $target: no write error"
  tmx_keys Space
  sleep 0.2
done
tmx_keys Right
sleep 0.3
expect_eq "$(screen | sed 1d)" "$plain" "the shown copy after the refused saves"
quit "saving over the dump"
cmp -s "$work/packed.msg" "$work/packed.before" || fail "the compressed file was written to"

# The same messages in every code page: the same screens, the same hits for
# a Cyrillic pattern (typed in UTF-8), and all of them saved (marked, then W)
# as their exact bytes in their own page. The first folder is the reference.
same_in_every_page() {  # FOLDER...
  local page dir screens want
  for page in "$@"; do
    dir="$work/pages/$page"
    start "$dir" dump.msg
    tmx_keys Right
    sleep 0.3
    screens=$(screen)
    tmx_keys S
    tmx_wait "Search:" || fail "$page: no search prompt"
    tmx_keys -l "пойнт"
    tmx_keys Enter
    tmx_wait "View searched" || fail "$page: the search found nothing"
    screens+=$(screen)
    tmx_keys Escape
    sleep 0.2  # Esc and W at once would be Alt-W
    tmx_keys C-Home Space Right Space Right Space
    sleep 0.3
    screens+=$(screen)
    tmx_keys W
    tmx_wait "Write Marked" || fail "$page: no question for the marked messages"
    tmx_keys Enter
    tmx_wait "Write to file:" || fail "$page: no save prompt"
    tmx_keys Enter
    sleep 0.3
    quit "$page"
    if [ "$page" = "$1" ]; then
      want=$screens
    else
      expect_eq "$screens" "$want" "$page: screens and search hits"
    fi
    expect_eq "$(python3 - "$dir" "$page" <<'PY'
import sys
folder, page = sys.argv[1:]
saved = open(folder + "/OUT.TXT", "rb").read()
dump = open(folder + "/dump.msg", "rb").read()
# Every message: all but the lead line and the file's last (empty) line.
ok = saved == dump[dump.index(b"\r\n") + 2:-2]
print("saved in its page" if ok else "saved %r" % saved[:80])
PY
)" "saved in its page" "$page: the saved messages"
  done
}
same_in_every_page cp866 cp1251 koi8_r utf_8
# Under the default separator: a CP1251 dump whose separators kept their
# CP866 bytes, and a KOI8-R one with the separator in both forms.
same_in_every_page rule_cp866 rule_cp1251 rule_koi8_r

# --charset names the page: naming CP866 shows a UTF-8 dump's bytes as CP866.
start "$work/pages/utf_8" "--charset cp866 dump.msg"
expect_eq "$(tmx_row 2 | sed 's/ *$//')" "From:   Sysop" "--charset: the header"
tmx_keys Right
sleep 0.3
tmx_has_text "╨Р╨╜" || fail "--charset cp866: UTF-8 bytes not shown as CP866: $(tmx_row 2)"
quit "--charset"

# A UTF-8 file name in the title bar; a Cyrillic save name into a Cyrillic
# folder, created as UTF-8.
mkdir -p "$work/Папка"
cp "$work/pages/utf_8/dump.msg" "$work/Письма.msg"
cp "$work/pages/utf_8/TAMRIX.CTL" "$work/"
start "$work" Письма.msg
expect_eq "$(tmx_row 1 | sed 's/^\(.\{12\}\).*/\1/')" " ПИСЬМА.MSG " "UTF-8 name: title bar"
tmx_keys W
tmx_wait "Write to file:" || fail "no save prompt for the Cyrillic name"
tmx_keys -l "Папка/Ответ.txt"
tmx_keys Enter
sleep 0.3
quit "Cyrillic save name"
[ -f "$work/Папка/Ответ.txt" ] || fail "the save name was not created as UTF-8: $(ls "$work"/*/ 2>&1)"
rm -f "$work/TAMRIX.CTL"

# A character CP866 lacks shows, and is saved, as '?'; so does a byte that
# is no UTF-8.
printf 'Lead\r\n\f\xe2\x94\x80\r\nFrom:   \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xe2\x80\x94 \xe2\x82\xac\xff\r\nTo:     All\r\nSubj:   x\r\n\r\n%s\r\n\r\n' "Привет всем, это текст письма." >"$work/dash.msg"
start "$work" dash.msg
expect_eq "$(tmx_row 2 | sed 's/ *$//')" "From:   Иван ? ??" "characters without a CP866 form"
tmx_keys W
tmx_wait "Write to file:" || fail "no save prompt for the dash dump"
tmx_keys -l "dash.txt"
tmx_keys Enter
sleep 0.3
quit "dash"
expect_eq "$(sed -n 2p "$work/dash.txt" | tr -d '\r')" "From:   Иван ? ??" "the saved replacement"

# A FIFO without a writer: the Loading box turns, and Esc quits.
mkfifo "$work/fifo"
tmx_start "cd $work && $run fifo; echo EXIT=\$?; sleep 60"
tmx_wait "Loading..." || fail "FIFO: no Loading box: $(tmx_text | head -3)"
tmx_keys Escape
tmx_wait "EXIT=0" || fail "FIFO: Esc did not end the wait"
# ... and one that gets a writer later is shown once the writer is done.
tmx_start "cd $work && $run fifo; echo EXIT=\$?; sleep 60"
tmx_wait "Loading..." || fail "FIFO with a late writer: no Loading box"
cat "$work/browse.msg" >"$work/fifo"
tmx_wait "View All" || fail "FIFO with a late writer: no message shown"
quit "FIFO with a late writer"

# Bad input: a cut gzip stream, large or of a few messages, shows what came
# before the cut and says so afterwards; a fake xz stream and nothing
# decompressed give one line; a NUL-filled file opens as one message.
python3 "$here/../../bench/gen_dump.py" --messages 3000 --seed 5 --out "$work/big.msg"
gzip -c "$work/big.msg" | head -c 300000 >"$work/cut.gz"
gzip -c "$work/browse.msg" >"$work/whole.gz"
head -c $(($(stat -c %s "$work/whole.gz") * 3 / 4)) "$work/whole.gz" >"$work/small-cut.gz"
for name in cut.gz small-cut.gz; do
  start "$work" $name
  quit "$name" 1
  expect_eq "$(cat "$work/err.txt")" \
    "tamrix: $name: the gzip stream is damaged or cut short (truncated gzip input); only what was decompressed before is shown" \
    "$name: the note afterwards"
done
printf '\xfd7zXZ\0not xz at all' >"$work/fake.xz"
tmx_start "cd $work && $run fake.xz 2>err.txt; echo EXIT=\$?; sleep 60"
tmx_wait "EXIT=" || fail "fake xz: the program did not end"
expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=1" "fake xz: exit status"
grep -q "^tamrix: fake.xz: nothing could be decompressed from this xz stream" "$work/err.txt" ||
  fail "fake xz: $(cat "$work/err.txt")"
head -c 100000 /dev/zero >"$work/zeros.msg"
start "$work" zeros.msg
tmx_has_text "1 of 1" || fail "NUL-filled file: not one message"
quit "NUL-filled file"

tmx_finish
