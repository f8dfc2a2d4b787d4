#!/usr/bin/env bash
# The command line from outside: a table of arguments with the exit status,
# standard output and standard error each must give; the screen-size and
# TERM cases run in a tmux pane, the others without a terminal at all.
#
#   command_line_e2e.sh PATH-TO-tamrix VERSION MANUAL-PAGE
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: command_line_e2e.sh TAMRIX VERSION MANUAL-PAGE}")
version=${2:?usage: command_line_e2e.sh TAMRIX VERSION MANUAL-PAGE}
manual=${3:?usage: command_line_e2e.sh TAMRIX VERSION MANUAL-PAGE}
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-cli.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
python3 "$here/make_fixture.py" browse dump.msg
cp dump.msg ./-x
mkdir folder areas
cp dump.msg areas/a.msg
cp dump.msg locked.msg
chmod 000 locked.msg
mkfifo pipe.msg
cp dump.msg 'what?.msg'
cp dump.msg '*.msg'

options=$(printf '%s\n' 'Options:' \
  '  -h, --help          show this help and exit' \
  '      --version       show the version and exit' \
  "      --charset=NAME  the dump's code page: CP866, CP1251, KOI8-R or UTF-8" \
  '      --max-copy=SIZE the most a temporary copy of the input may hold (20G)' \
  '      --no-state      neither restore nor keep where each dump was left' \
  '  --                  end of the options: the arguments after it are file names')
usage=$(printf '%s\n' "Tamrix v$version" 'Usage: TAMRIX.EXE <filename>' '       filemask not supported now' '' \
  "$options")
help=$(printf '%s\n' 'Usage: tamrix [OPTION]... [--] FILE...' \
  "Show the messages of the dump FILE full screen ('-' reads standard input)." \
  'Several files, or a folder of dumps, open a list of them, one area each.' '' "$options" '' \
  "Esc or Alt-X quits, F1 lists the keys; 'man tamrix' tells the rest.")

# A user other than root, for whom chmod 000 means no access.
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# LABEL | COMMAND (words after the program's path) | STATUS | STDOUT | STDERR
# The command runs in a new session, so no controlling terminal is found;
# \n in the texts stands for a line end, USAGE and HELP for the usage and
# help texts, VERSION for the version. After "> FILE" in the command,
# standard output goes there.
while IFS='|' read -r label args status out err; do
  [ -z "$label" ] && continue
  expand() { local t=${1//USAGE/$usage}; t=${t//HELP/$help}; t=${t//VERSION/$version}; printf '%b' "$t"; }
  want_out=$(expand "$out")
  want_err=$(expand "$err")
  prefix=()
  [ "$label" = "unreadable file" ] && prefix=("${as_user[@]}")
  output=out.txt
  case "$args" in *'> '*) output=${args##*> }; args=${args%%>*} ;; esac
  eval "set -- $args"
  got_status=0
  rm -f out.txt
  env -u TAMRIX_CTL TERM=xterm timeout 5 setsid -w "${prefix[@]}" "$tamrix" "$@" \
    </dev/null >"$output" 2>err.txt || got_status=$?
  touch out.txt
  expect_eq "$got_status" "$status" "$label: exit status"
  expect_eq "$(cat out.txt)" "$want_out" "$label: standard output"
  expect_eq "$(cat err.txt)" "$want_err" "$label: standard error"
done <<'CASES'
no file|                |2||tamrix: no file named\nUSAGE
missing file|missing.msg|1||tamrix: missing.msg: No such file or directory\nUSAGE
empty folder|folder     |1||tamrix: folder: no dump or message store in it\nUSAGE
folder of dumps|areas   |1||tamrix: not a terminal
several files|dump.msg missing.msg|1||tamrix: not a terminal
unreadable file|locked.msg|1||tamrix: locked.msg: Permission denied\nUSAGE
FIFO|pipe.msg           |1||tamrix: not a terminal
unknown code page|--charset=latin1 dump.msg|2||tamrix: unknown code page 'latin1' (known: CP866, CP1251, KOI8-R, UTF-8)\nUSAGE
size not understood|--max-copy=lots dump.msg|2||tamrix: --max-copy: a size is a number of bytes, with K, M, G or T after it (20G)\nUSAGE
file mask|'*.ms?'       |1||tamrix: *.ms?: file masks are not supported\nUSAGE
a file named what?.msg|'what?.msg'|1||tamrix: not a terminal
a file named *.msg, after --|-- '*.msg'|1||tamrix: not a terminal
-h|-h                   |0|HELP|
--help|--help dump.msg  |0|HELP|
--version|--version     |0|tamrix VERSION|
--help to a full disk|--help > /dev/full|1||tamrix: write error: No space left on device
--version to a full disk|--version > /dev/full|1||tamrix: write error: No space left on device
-- then -x|-- -x        |1||tamrix: not a terminal
-x alone|-x             |2||tamrix: unknown option '-x'\nUSAGE
unknown option|dump.msg --bogus|2||tamrix: unknown option '--bogus'\nUSAGE
option with a value|--help=1|2||tamrix: option '--help' takes no value\nUSAGE
CASES

# A setting of the control file's [tamrix] section that does not parse
# refuses the start, naming the file and the line.
printf '%s\r\n' '$1F' '$07' '$07' '$09' '$0E' '$8F' '$07' '$07' '$1F' $'\x0C\xC4' 3 1 0 9 \
  '[tamrix]' 'kludges = hidden' 'speed = 11' >bad.ctl
got_status=0
TAMRIX_CTL=bad.ctl TERM=xterm timeout 5 setsid -w "$tamrix" dump.msg </dev/null >out.txt 2>err.txt ||
  got_status=$?
expect_eq "$got_status" 2 "a bad setting: exit status"
expect_eq "$(cat err.txt)" "tamrix: bad.ctl: line 17: unknown setting 'speed'" "a bad setting: standard error"

# Every option the usage lists has an entry (a tagged paragraph) in the
# manual page.
entries=$(awk '/^\.TP/ { getline; print }' "$manual")
for option in $("$tamrix" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${option//-/\\-}" <<<"$entries" || fail "the manual page has no entry for $option"
done

# In a terminal: a pane too small for the screen, and TERM unset.
in_pane() {  # LABEL ENV-ARGS STATUS STDERR
  tmx_start "cd $work && env -u TAMRIX_CTL $2 $tamrix dump.msg 2>err.txt; echo EXIT=\$? >status.txt; sleep 60"
  tmx_poll 5 test -s status.txt || fail "$1: the program did not end"
  expect_eq "$(cat status.txt)" "EXIT=$3" "$1: exit status"
  expect_eq "$(cat err.txt)" "$4" "$1: standard error"
  rm -f status.txt err.txt
}
TMX_COLUMNS=30 TMX_ROWS=8 in_pane "too small a screen" "TERM=tmux-256color" 1 \
  "tamrix: screen too small: 30x8, needs 48x19"
in_pane "TERM unset" "-u TERM" 1 "tamrix: TERM is not set"
in_pane "TERM unknown" "TERM=no-such-terminal" 1 "tamrix: unknown terminal type 'no-such-terminal'"

# NO_COLOR set and not empty: the screen of a search, as with colours, but
# without one; the bars stay visible in reverse video and the matches in
# bold. Set but empty, it leaves the colours on.
searched_screen() {  # NO_COLOR-ARGS
  tmx_start "cd $work && env -u TAMRIX_CTL $1 TERM=tmux-256color $tamrix dump.msg; echo EXIT=\$?; sleep 60"
  tmx_wait "View All" || fail "$1: the viewer did not start: $(tmx_row 1)"
  tmx_keys S
  tmx_keys -l 'мир'
  tmx_keys Enter
  tmx_wait "View searched - 1 of 1" 3 || fail "$1: the search found nothing: $(tmx_row 25)"
}
# The screen's text without the free memory at the top right, nor blanks at
# the ends of the rows (capture-pane keeps those only where they have a colour).
screen_text() { tmx_text | sed '1s/^\(.\{72\}\).*/\1/; s/ *$//'; }
every_cell=()
for row in $(seq 1 25); do for col in $(seq 1 80); do every_cell+=("$row:$col"); done; done

searched_screen "-u NO_COLOR"
coloured_text=$(screen_text)
searched_screen "NO_COLOR="
expect_eq "$(tmx_sgr | python3 "$here/sgrparse.py" 1:2)" "15 4 0 0" "NO_COLOR empty: the title bar's colours"
searched_screen "NO_COLOR=1"
expect_eq "$(screen_text)" "$coloured_text" "NO_COLOR: the screen's text"
coloured=$(tmx_sgr | python3 "$here/sgrparse.py" "${every_cell[@]}" | grep -cv -e '^d d ' -e '^none$')
expect_eq "$coloured" 0 "NO_COLOR: cells drawn in a colour"
# The title bar, the status bar, "мир" matched in "Привет, мир!" and the P.
expect_eq "$(tmx_sgr | python3 "$here/sgrparse.py" --attributes 1:2 25:2 6:9 6:11 6:1 | paste -sd'|')" \
  "1 0 1|1 0 1|1 1 0|1 1 0|0 0 0" "NO_COLOR: bold, blink and reverse of the bars, a match and the text"
tmx_keys M-x
tmx_wait "EXIT=0" || fail "NO_COLOR: the viewer did not end"

# A FIFO named TAMRIX.CTL and a 3 GB one-line control file (sparse): the
# viewer starts within a second either way.
mkdir fifo big
mkfifo fifo/TAMRIX.CTL
printf '$4E' >big/tamrix.ctl
truncate -s 3G big/tamrix.ctl
for place in fifo big; do
  cp dump.msg "$place/"
  tmx_start "cd $work/$place && env -u TAMRIX_CTL XDG_CONFIG_HOME=$work/$place TERM=tmux-256color $tamrix dump.msg; echo EXIT=\$?; sleep 60"
  tmx_wait "Tamrix v" 1 || fail "$place: the viewer did not start within a second: $(tmx_row 1)"
  tmx_keys M-x
  tmx_wait "EXIT=0" || fail "$place: the viewer did not end"
done

tmx_finish
