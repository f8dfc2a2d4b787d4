#!/usr/bin/env bash
# The real tamrix at the terminal's limits: panes of more than 255 columns
# or rows drawn as tamrix-replay draws them on a virtual screen of that
# size, and escape sequences of hundreds and thousands of bytes, arriving in
# pieces, that leave nothing at the search prompt or on the screen.
#
#   terminal_limits_e2e.sh PATH-TO-tamrix PATH-TO-tamrix-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: terminal_limits_e2e.sh TAMRIX REPLAY}")
replay=$(realpath "${2:?usage: terminal_limits_e2e.sh TAMRIX REPLAY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-limits-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/e2e.msg"

# The screen with the free-memory figure (columns W-7 to W-2 of row 1,
# which changes from moment to moment) masked, and trailing blanks cut.
masked() {  # COLUMNS
  sed -e "1s/^\\(.\\{$(($1 - 8))\\}\\).\\{0,6\\}/\\1######/" -e 's/ *$//'
}
expected_screen() {  # COLUMNS ROWS KEY-SCRIPT
  (cd "$work" && "$replay" --size "$1x$2" --keys-text "$3" e2e.msg) | head -n "$2" | masked "$1"
}
screen_is() {  # COLUMNS EXPECTED
  [ "$(tmx_text | masked "$1")" = "$2" ]
}
check_screen() {  # LABEL COLUMNS ROWS KEY-SCRIPT
  local want
  want=$(expected_screen "$2" "$3" "$4")
  tmx_poll 5 screen_is "$2" "$want" ||
    fail "$1: the terminal differs from the virtual screen:
$(diff <(echo "$want") <(tmx_text | masked "$2") | head -20)"
}

start_viewer() {  # COLUMNS ROWS
  TMX_COLUMNS=$1 TMX_ROWS=$2 tmx_start "cd $work && exec env TERM=tmux-256color $tamrix e2e.msg"
  tmx_wait "View All" || { fail "$1x$2: the viewer did not start: $(tmx_text | head -3)"; return 1; }
}

# Beyond 255 either way, every band spans the pane: the title bar, the
# status bar on the last row, the body down to it.
for size in 300x40 80x300; do
  columns=${size%x*} rows=${size#*x}
  start_viewer "$columns" "$rows" || continue
  check_screen "$size" "$columns" "$rows" ""
  tmx_keys Right
  check_screen "$size after Right" "$columns" "$rows" "Right"
  case "$(tmx_row "$rows")" in
    "View All - 2 of"*"F1-Help ") ;;
    *) fail "$size: the last row is not the status bar: $(tmx_row "$rows")" ;;
  esac
done

# A mouse report as long as a terminal may send, in three pieces with
# pauses between them (as a slow link delivers it).
send_in_pieces() {  # BYTES
  local bytes=$1 third=$((${#1} / 3))
  tmx_keys -l "${bytes:0:third}"
  sleep 0.05
  tmx_keys -l "${bytes:third:third}"
  sleep 0.05
  tmx_keys -l "${bytes:$((2 * third))}"
}
report() {  # DIGITS
  local digits
  digits=$(printf '%*s' "$1" '' | tr ' ' 1)
  printf '\033[<0;%s;%sM' "$digits" "${digits//1/9}"
}

start_viewer 80 25
for digits in 250 1500; do
  sequence=$(report "$digits")
  label="a ${#sequence}-byte mouse report"
  send_in_pieces "$sequence"
  check_screen "$label in the browse loop" 80 25 ""
  tmx_keys S
  tmx_wait "Search:" || fail "$label: no search prompt"
  send_in_pieces "$sequence"
  tmx_keys -l x
  tmx_poll 3 tmx_row_starts 25 "Search:x " ||
    fail "$label reached the search prompt: $(tmx_row 25)"
  tmx_keys Escape
  tmx_wait "View All" || fail "$label: the prompt did not close"
done

tmx_finish
