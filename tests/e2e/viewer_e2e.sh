#!/usr/bin/env bash
# The real tamrix binary in a real terminal (tmux, 80 x 25): each step of a
# browse session is read back and compared with what tamrix-replay draws on
# its virtual screen for the same keys; then the exit, the cleared screen,
# hostile control bytes and Cyrillic text.
#
#   viewer_e2e.sh PATH-TO-tamrix PATH-TO-tamrix-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: viewer_e2e.sh TAMRIX REPLAY}")
replay=$(realpath "${2:?usage: viewer_e2e.sh TAMRIX REPLAY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/e2e.msg"
python3 "$here/make_fixture.py" hostile "$work/hostile.msg"

# The screen without the free-memory figure (columns 73-78 of row 1), which
# changes from moment to moment, and without trailing blanks (a terminal
# may clear the rest of a row instead of writing blanks).
columns=80 rows=25
masked() {
  sed -e "1s/^\\(.\\{$((columns - 8))\\}\\).\\{0,6\\}/\\1######/" -e 's/ *$//'
}

expected_screen() {  # KEY-SCRIPT
  (cd "$work" && "$replay" --size "${columns}x$rows" --keys-text "$1" e2e.msg) |
    head -n "$rows" | masked
}

check_step() {  # LABEL KEY-SCRIPT
  local want got
  want=$(expected_screen "$2")
  if ! tmx_poll 5 screen_is "$want"; then
    got=$(tmx_text | masked)
    fail "$1: the terminal differs from the virtual screen:
$(diff <(echo "$want") <(echo "$got") | head -20)"
  fi
}
screen_is() { [ "$(tmx_text | masked)" = "$1" ]; }

start_viewer() {  # FILE [TERM]
  tmx_start "cd $work && env TERM=${2:-tmux-256color} $tamrix $1; echo EXIT=\$?; sleep 60"
  tmx_wait "Tamrix v" && return 0
  fail "$1: the viewer did not start: $(tmx_text | head -3)"
  tmx_finish
}

for term in tmux-256color xterm-256color screen; do
  start_viewer e2e.msg "$term"
  script=""
  # tmux key names, then the same keys in the replay's script.
  while read -r tmuxKey scriptKey; do
    tmx_keys $tmuxKey
    script="$script $scriptKey"
    check_step "$term after$script" "$script"
  done <<'STEPS'
Right Right
Left Left
Right Right
Down Down
NPage PgDn
F1 F1
Space Space
Left Left
Space Space
C-Right C-Right
C-Right C-Right
C-Left C-Left
L L
Down Down
Down Down
Enter Enter
L L
Space Space
Escape Esc
STEPS
  tmx_keys M-x
  tmx_wait "EXIT=" || fail "$term: the viewer did not end on Alt-X"
  expect_eq "$(tmx_text | grep -c 'Tamrix')" "0" "$term: the screen is cleared after the exit"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=0" "$term: exit code"
  expect_eq "$(tmx_info '#{alternate_on} #{cursor_flag}')" "0 1" "$term: alternate screen left, cursor shown"
done

# The layout follows the pane's size; marks, bookmark and selection stay.
script=""
step() {  # LABEL SCRIPT-KEYS TMUX-KEYS...
  local label=$1 keys=$2
  shift 2
  [ $# -gt 0 ] && tmx_keys "$@"
  script="$script $keys"
  check_step "${columns}x$rows: $label" "$script"
}
resize() {  # COLUMNS ROWS
  columns=$1 rows=$2
  tmx resize-window -t main -x "$columns" -y "$rows"
}
start_viewer e2e.msg
step "mark and bookmark" "Right Space Tab" Right Space Tab
resize 120 40
step "resized" ""
resize 80 25
step "resized back" ""
tmx_keys S
tmx_keys -l Line
step "search after resizing" 'S "Line" Enter' Enter
resize 120 40
step "in the selection" "Down" Down
step "contents list" "L" L
resize 80 25
step "resize waits for the list to close" "Esc" Escape
resize 30 8
tmx_wait "screen too small" 3 || fail "no notice on a 30x8 pane: $(tmx_row 1)"
resize 80 25
step "back from too small" ""
tmx_keys M-x
tmx_wait "EXIT=0" || fail "the viewer did not end after resizing"

# The mouse, as a terminal reports it once asked (SGR form, each press
# followed by its release): the wheel scrolls the text three lines a notch
# and moves the list's bar; a click moves the bar, a click on the bar opens
# the message. Ctrl-C ends a prompt as Esc does, and the program from the
# browse loop and from the list; mouse reporting is off again afterwards.
click() { printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$2" "$1" "$2" "$1"; }  # ROW COLUMN
readonly wheel_down=$'\e[<65;40;12M' wheel_up=$'\e[<64;40;12M'
start_viewer e2e.msg
expect_eq "$(tmx_info '#{mouse_any_flag} #{mouse_sgr_flag}')" "1 1" "mouse reporting while browsing"
script=""
step "the long message" "Right" Right
step "a notch down" "Down*3" -l "$wheel_down"
step "two notches down, one up" "Down*3" -l "$wheel_down$wheel_down$wheel_up"
step "Ctrl-C in the Write prompt" "W Esc" W C-c
step "the list" "L" L
step "a notch down in the list" "Down*3" -l "$wheel_down"
step "a click on the first line" "Home" -l "$(click 6 20)"
step "a click on the bar" "Enter" -l "$(click 6 20)"
tmx_keys C-c
tmx_wait "EXIT=0" || fail "Ctrl-C did not end the viewer: $(tmx_row 25)"
expect_eq "$(tmx_info '#{mouse_any_flag}')" "0" "mouse reporting after the exit"
start_viewer e2e.msg
tmx_keys L
tmx_wait "View All - 1 of 4" 3
tmx_keys C-c
tmx_wait "EXIT=0" || fail "Ctrl-C did not end the viewer from the list: $(tmx_row 25)"

# A search typed in small Cyrillic letters finds and highlights capitals
# (matchColour 0x8F: bright white, blinking); Esc leaves the selection.
start_viewer e2e.msg
tmx_keys S
tmx_keys -l 'мир'
tmx_keys Enter
tmx_wait "View searched - 1 of 1" 3 || fail "the search did not enter the selection: $(tmx_row 25)"
styles=$(tmx_sgr | python3 "$here/sgrparse.py" 6:9 6:11 6:12 6:1 | paste -sd'|')
case "$styles" in
  *" 1|"*" 1|"*" 0|"*" 0") ;;
  *) fail "the match 'мир' is not highlighted as blinking: $styles" ;;
esac
tmx_keys Escape
tmx_wait "View All - 1 of 4" 3 || fail "Esc did not leave the selection: $(tmx_row 25)"

# W and Enter write the current message to OUT.TXT: its own lines, CR LF.
tmx_keys W
tmx_wait "Write to file:OUT.TXT" 3 || fail "no file-name prompt: $(tmx_row 25)"
tmx_keys Enter
tmx_poll 5 test -s "$work/OUT.TXT" || fail "OUT.TXT was not written"
python3 - "$work/e2e.msg" "$work/OUT.TXT" <<'PY' || fail "OUT.TXT does not hold the first message's bytes"
import sys
dump = open(sys.argv[1], "rb").read()
first = dump.index(b"\x0c")
second = dump.index(b"\x0c", first + 1)
sys.exit(0 if open(sys.argv[2], "rb").read() == dump[first:second] else 1)
PY
# A name of 200 characters, longer than the field, typed in full: the field
# shows its end, and the file gets the whole name.
long_name="$work/$(printf 'n%.0s' $(seq 1 $((195 - ${#work}))))".txt
tmx_keys W
tmx_wait "Write to file:OUT.TXT" 3 || fail "no file-name prompt: $(tmx_row 25)"
tmx_keys -l "$long_name"
tmx_wait "Write to file:${long_name: -65}" 3 || fail "the field does not show the name's end: $(tmx_row 25)"
tmx_keys Enter
tmx_poll 5 cmp -s "$work/OUT.TXT" "$long_name" || fail "the long name did not get the message"
tmx_keys Escape
tmx_wait "EXIT=0" || fail "Esc did not end the viewer after saving"

# Cyrillic text shows as Cyrillic.
start_viewer e2e.msg
tmx_wait "Привет, мир!" 2 || fail "Cyrillic body text is not shown: $(tmx_row 6)"
tmx_keys Right
tmx_wait "From:   Андрей Кузнецов" 2 || fail "Cyrillic header is not shown: $(tmx_row 2)"
tmx_keys Escape
tmx_wait "EXIT=0" || fail "Esc did not end the viewer"

# Control bytes of a file are shown as glyphs and never reach the terminal.
start_viewer hostile.msg
title_before=$(tmx_info '#{pane_title}')
tmx_keys Down
sleep 0.3
tmx_text | grep -q '←]0;PWNED•' || fail "ESC and BEL are not shown as their glyphs: $(tmx_row 2)"
expect_eq "$(tmx_info '#{pane_title}')" "$title_before" "the pane title after showing OSC sequences"
tmx_text | grep -q 'PWNED' || fail "the hostile text is not on the screen at all"
tmx_keys M-x
tmx_wait "EXIT=0" || fail "the viewer did not end after the hostile file"

tmx_finish
