#!/usr/bin/env bash
# The command line from outside: a table of arguments with the exit status,
# standard output and standard error each must give; the screen-size and
# TERM cases run in a tmux pane, the others without a terminal at all.
#
#   command_line_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: command_line_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-cli.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
python3 "$here/make_fixture.py" browse dump.msg
cp dump.msg ./-x
mkdir folder
cp dump.msg locked.msg
chmod 000 locked.msg
mkfifo pipe.msg

usage=$(printf '%s\n' 'Tamrix v0.7b2' 'Usage: TAMRIX.EXE <filename>' '       filemask not supported now' '' \
  'Options:' \
  '  -h, --help          show this help and exit' \
  '      --version       show the version and exit' \
  "      --charset=NAME  the dump's code page: CP866, CP1251, KOI8-R or UTF-8" \
  '  --                  end of the options: the next argument is the file name')

# A user other than root, for whom chmod 000 means no access.
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# LABEL | COMMAND (words after the program's path) | STATUS | STDOUT | STDERR
# The command runs in a new session, so no controlling terminal is found;
# \n in the texts stands for a line end, USAGE for the usage text.
while IFS='|' read -r label args status out err; do
  [ -z "$label" ] && continue
  expand() { local t=${1//USAGE/$usage}; printf '%b' "$t"; }
  want_out=$(expand "$out")
  want_err=$(expand "$err")
  prefix=()
  [ "$label" = "unreadable file" ] && prefix=("${as_user[@]}")
  eval "set -- $args"
  got_status=0
  env -u TAMRIX_CTL TERM=xterm timeout 5 setsid -w "${prefix[@]}" "$tamrix" "$@" \
    </dev/null >out.txt 2>err.txt || got_status=$?
  expect_eq "$got_status" "$status" "$label: exit status"
  expect_eq "$(cat out.txt)" "$want_out" "$label: standard output"
  expect_eq "$(cat err.txt)" "$want_err" "$label: standard error"
done <<'CASES'
no file|                |2||tamrix: no file named\nUSAGE
missing file|missing.msg|1||tamrix: missing.msg: No such file or directory\nUSAGE
directory|folder        |1||tamrix: folder: Is a directory\nUSAGE
unreadable file|locked.msg|1||tamrix: locked.msg: Permission denied\nUSAGE
FIFO|pipe.msg           |1||tamrix: not a terminal
unknown code page|--charset=latin1 dump.msg|2||tamrix: unknown code page 'latin1' (known: CP866, CP1251, KOI8-R, UTF-8)\nUSAGE
file mask|'*.msg'       |1||tamrix: *.msg: file masks are not supported\nUSAGE
-h|-h                   |0|USAGE|
--help|--help dump.msg  |0|USAGE|
--version|--version     |0|tamrix 0.7b2|
-- then -x|-- -x        |1||tamrix: not a terminal
-x alone|-x             |2||tamrix: unknown option '-x'\nUSAGE
unknown option|dump.msg --bogus|2||tamrix: unknown option '--bogus'\nUSAGE
option with a value|--help=1|2||tamrix: option '--help' takes no value\nUSAGE
CASES

# Every option the usage lists has an entry (a tagged paragraph) in the
# manual page.
entries=$(awk '/^\.TP/ { getline; print }' "$here/../../tamrix.1")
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

# A FIFO named TAMRIX.CTL and a 3 GB one-line control file (sparse): the
# viewer starts within a second either way.
mkdir fifo big
mkfifo fifo/TAMRIX.CTL
printf '$4E' >big/tamrix.ctl
truncate -s 3G big/tamrix.ctl
for place in fifo big; do
  cp dump.msg "$place/"
  tmx_start "cd $work/$place && env -u TAMRIX_CTL XDG_CONFIG_HOME=$work/$place TERM=tmux-256color $tamrix dump.msg; echo EXIT=\$?; sleep 60"
  tmx_wait "Tamrix v0.7b2" 1 || fail "$place: the viewer did not start within a second: $(tmx_row 1)"
  tmx_keys M-x
  tmx_wait "EXIT=0" || fail "$place: the viewer did not end"
done

tmx_finish
