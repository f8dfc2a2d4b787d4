#!/usr/bin/env bash
# The real tamrix binary in a real terminal (tmux) resized while the
# contents list and a prompt are open: each is laid out at once for the new
# size, and the terminal then shows what tamrix-replay draws at that size
# for the same keys; the prompt keeps its text and its cursor.
#
#   resize_e2e.sh PATH-TO-tamrix PATH-TO-tamrix-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: resize_e2e.sh TAMRIX REPLAY}")
replay=$(realpath "${2:?usage: resize_e2e.sh TAMRIX REPLAY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/e2e.msg"

columns=80 rows=25
# The screen without the free-memory figure (the six columns before the
# last two of row 1) and without trailing blanks.
masked() {
  sed -e "1s/^\\(.\\{$((columns - 8))\\}\\).\\{0,6\\}/\\1######/" -e 's/ *$//'
}
screen_is() { [ "$(tmx_text | masked)" = "$1" ]; }

check_step() {  # LABEL KEY-SCRIPT
  local want got
  want=$( (cd "$work" && "$replay" --size "${columns}x$rows" --keys-text "$2" e2e.msg) |
    head -n "$rows" | masked)
  if ! tmx_poll 5 screen_is "$want"; then
    got=$(tmx_text | masked)
    fail "$1: the terminal differs from the virtual screen at ${columns}x$rows:
$(diff <(echo "$want") <(echo "$got") | head -20)"
  fi
}

resize() {  # COLUMNS ROWS
  columns=$1 rows=$2
  tmx resize-window -t main -x "$columns" -y "$rows"
}

tmx_start "cd $work && env TERM=tmux-256color $tamrix e2e.msg; echo EXIT=\$?; sleep 60"
tmx set -g window-size manual
tmx_wait "Tamrix v" || { fail "the viewer did not start: $(tmx_text | head -3)"; tmx_finish; }

tmx_keys L
check_step "the contents list" "L"
resize 100 30
check_step "the contents list after a resize" "L"
tmx_keys Down
check_step "the contents list after a resize and Down" "L Down"
resize 60 20
check_step "the contents list after a second resize" "L Down"

tmx_keys Escape
check_step "the message after the list" "L Down Esc"
tmx_keys S
tmx_keys -l hel
check_step "the search prompt" 'L Down Esc S "hel"'
resize 90 28
check_step "the search prompt after a resize" 'L Down Esc S "hel"'
expect_eq "$(tmx_info '#{cursor_flag} #{cursor_x} #{cursor_y}')" "1 10 27" \
  "the cursor after the typed text on the new status bar row"
tmx_keys -l lo
check_step "typing on after the resize" 'L Down Esc S "hello"'

tmx_keys Escape M-x
tmx_wait "EXIT=" || fail "the viewer did not end on Alt-X: $(tmx_text | head -3)"
expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=0" "exit code"
tmx_finish
