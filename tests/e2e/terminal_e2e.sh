#!/usr/bin/env bash
# The terminal back end in a real terminal (tmux), under several TERM types:
# every CP866 glyph where it was drawn, colours and blink, keys arriving as
# their PC codes, resize, a non-UTF-8 locale, and the terminal restored after
# a normal exit and after fatal signals.
#
#   terminal_e2e.sh PATH-TO-term_probe
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
probe=${1:?usage: terminal_e2e.sh PATH-TO-term_probe}
command -v dash >/dev/null 2>&1 || { echo "FAIL: dash is not installed (apt-get install dash)" >&2; exit 1; }

# Probe rows (see term_probe.cpp).
readonly KEY_ROW=23 HISTORY_ROW=24

start_probe() {  # TERM [LOCALE]
  local locale=${2:-C.UTF-8}
  tmx_start "env LANG=$locale LC_ALL=$locale TERM=$1 $probe"
  keys_seen=0
  if ! tmx_wait "PROBE pid="; then
    fail "$1: the probe did not start: $(tmx_text | grep -v '^ *$' | head -3)"
    return 1
  fi
}

# The PC glyphs of bytes 0x00-0x1F; the rest is ASCII, U+2302 for 0x7F and
# Python's cp866 codec for the upper half.
check_glyphs() {  # LABEL
  local problems
  problems=$(tmx_text | python3 -c '
import sys
low = " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
      "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
glyphs = low + "".join(map(chr, range(0x20, 0x7f))) + "\u2302" + bytes(range(0x80, 0x100)).decode("cp866")
rows = sys.stdin.read().split("\n")
for hi in range(16):
    want = glyphs[16 * hi:16 * hi + 16]
    got = rows[2 + hi][2:18] if len(rows) > 2 + hi else ""
    if got != want:
        print(f"bytes {hi:X}0-{hi:X}F: got {got!r}, expected {want!r}")
if any(ord(c) < 0x20 or c == "\x7f" for c in "".join(rows)):
    print("a control character reached the screen")
')
  [ -z "$problems" ] || fail "$1: glyphs: $problems"
}

# "Ab" in attributes 00 07 18 6E 80 FF 0F 70 4E 08 as FG BG BOLD BLINK.
readonly STYLES_16="0 0 0 0|7 0 0 0|8 4 0 0|11 3 0 0|0 0 0 1|15 7 0 1|15 0 0 0|0 7 0 0|11 1 0 0|8 0 0 0"
readonly STYLES_8="0 0 0 0|7 0 0 0|0 4 1 0|3 3 1 0|0 0 0 1|7 7 1 1|7 0 1 0|0 7 0 0|3 1 1 0|0 0 1 0"

check_styles() {  # LABEL EXPECTED
  local cells=() i
  for i in 0 1 2 3 4 5 6 7 8 9; do cells+=("20:$((3 + 4 * i))" "20:$((4 + 4 * i))"); done
  local got want
  got=$(tmx_sgr | python3 "$here/sgrparse.py" "${cells[@]}" | paste -sd'|')
  want=$(tr '|' '\n' <<<"$2" | sed 'p' | paste -sd'|')  # both cells of each sample
  expect_eq "$got" "$want" "$1: colours of the attribute samples"
}

check_no_raw_bytes() {  # LABEL
  local title
  title=$(tmx_info '#{pane_title}')
  case "$title" in *PWNED*) fail "$1: a raw ESC from the screen retitled the pane" ;; esac
  expect_eq "$(tmx_row 21 | sed 's/ *$//')" "  ←]2;PWNED•" "$1: row of hostile bytes"
}

key_count() { tmx_row $KEY_ROW | awk '$1 == "KEY" { print $2 }'; }
count_reached() { local n; n=$(key_count); [ -n "$n" ] && [ "$n" -ge "$1" ]; }

# Sends keys and checks the PC codes that arrive (space-separated, in order;
# "" for none, checked with a marker key z sent after them).
expect_keys() {  # LABEL EXPECTED SEND-KEYS-ARGS...
  local label=$1 expected=$2
  shift 2
  tmx_keys "$@"
  if [ -z "$expected" ]; then
    tmx_keys z
    expected=007A
  fi
  local n
  n=$(wc -w <<<"$expected")
  keys_seen=$((keys_seen + n))
  if ! tmx_poll 3 count_reached "$keys_seen"; then
    fail "$label: send-keys $*: expected $expected, got nothing (row: $(tmx_row $KEY_ROW))"
    keys_seen=$(key_count)
    return
  fi
  local count got
  count=$(key_count)
  got=$(tmx_row $HISTORY_ROW | tr ' ' '\n' | grep . | tail -n "$n" | sed 's,/.*,,' | paste -sd' ')
  expect_eq "$got" "$expected" "$label: send-keys $*"
  expect_eq "$count" "$keys_seen" "$label: number of keys after send-keys $*"
  keys_seen=$count
}

# tmux key name, then the PC code it must arrive as.
readonly KEY_TABLE="
Home 4700
End 4F00
PPage 4900
NPage 5100
Up 4800
Down 5000
Left 4B00
Right 4D00
C-Left 7300
C-Right 7400
C-Home 7700
C-End 7500
C-NPage 7600
C-PPage 8400
BTab 0F00
F1 3B00
F6 4000
F7 4100
DC 5300
KP7 4700
KP9 4900
KP1 4F00
KP3 5100
KPEnter 000D
M-x 2D00
M-X 2D00
BSpace 0008
Enter 000D
C-j 000D
Tab 0009
"

check_keys() {  # LABEL
  local label=$1 name code
  while read -r name code; do
    [ -n "$name" ] && expect_keys "$label" "$code" "$name"
  done <<<"$KEY_TABLE"
  expect_keys "$label" "0086 00EF" -l "Жя"
  expect_keys "$label" "2D00" Escape ч           # Alt with the Cyrillic letter on the X key
  expect_keys "$label" "" M-Left                 # a sequence nobody decodes leaves nothing
  expect_keys "$label" "0077 7300" w C-Left      # both in one write
  local waiting
  waiting=$(tmx_row $HISTORY_ROW | tr ' ' '\n' | grep . | tail -n 2 | paste -sd' ')
  expect_eq "$waiting" "0077/1 7300/0" "$label: KeyWaiting while the second key is pending"
  local start elapsed
  start=$(date +%s%N)
  expect_keys "$label" "001B" Escape             # alone, after a pause
  elapsed=$((($(date +%s%N) - start) / 1000000))
  # curses' own default delays a lone Esc by a whole second
  [ "$elapsed" -lt 900 ] || fail "$label: Esc took $elapsed ms to arrive"
  expect_keys "$label" "0078" x                  # x after the pause is no Alt-x
}

check_resize() {  # LABEL
  tmx resize-window -t main -x 100 -y 30
  keys_seen=$((keys_seen + 1))
  if ! tmx_poll 3 count_reached "$keys_seen"; then
    fail "$1: no resize key after resize-window"
    return
  fi
  expect_eq "$(tmx_row $KEY_ROW | awk '{ print $3 }')" "FF00" "$1: key after resize-window"
  tmx_row 1 | grep -q "size=100x30" || fail "$1: size after resize: $(tmx_row 1)"
  check_glyphs "$1 after resize"
}

# The probe under dash (bash would repair the terminal itself), ended by the
# key q or by a signal: the terminal must be as before, the status kept.
check_exit() {  # TERM HOW STATUS
  local term=$1 how=$2 status=$3 dir="$TMX_DIR/exit"
  mkdir -p "$dir"
  rm -f "$dir"/*
  tmx_start "env LANG=C.UTF-8 TERM=$term dash -c 'ulimit -c 0; stty -g >$dir/before; $probe; echo rc=\$?; stty -g >$dir/after; exec sleep 60'"
  if ! tmx_wait "PROBE pid="; then
    fail "$term $how: the probe did not start"
    return
  fi
  local pid
  pid=$(tmx_row 1 | sed -n 's/.*pid=\([0-9]*\).*/\1/p')
  if [ "$how" = q ]; then tmx_keys q; else kill -s "$how" "$pid"; fi
  if ! tmx_wait "rc=" 3; then
    fail "$term $how: the probe did not end"
    return
  fi
  tmx_poll 2 test -s "$dir/after" || true
  expect_eq "$(tmx_text | sed -n 's/^rc=//p')" "$status" "$term $how: exit status"
  expect_eq "$(tmx_info '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')" "0 1 0" \
    "$term $how: alternate screen, cursor shown, cursor keys mode"
  cmp -s "$dir/before" "$dir/after" || fail "$term $how: stty settings changed"
}

check_cursor() {  # LABEL
  expect_keys "$1" "0063" c
  expect_eq "$(tmx_info '#{cursor_flag} #{cursor_y} #{cursor_x}')" "1 21 4" "$1: cursor shown"
  expect_keys "$1" "0063" c
  expect_eq "$(tmx_info '#{cursor_flag}')" "0" "$1: cursor hidden again"
}

# Without a terminal, or with a TERM nobody knows, the start fails with a
# reason and leaves the terminal alone.
check_start_failures() {
  local err="$TMX_DIR/err" status
  setsid -w "$probe" </dev/null >/dev/null 2>"$err"
  status=$?
  expect_eq "$status $(cat "$err")" "1 term_probe: not a terminal" "without a terminal"
  local dir="$TMX_DIR/unknown"
  mkdir -p "$dir"
  tmx_start "env TERM=no-such-terminal dash -c 'stty -g >$dir/before; $probe 2>$dir/err; echo rc=\$?; stty -g >$dir/after; exec sleep 60'"
  if ! tmx_wait "rc=" 3; then
    fail "unknown TERM: the probe did not end"
    return
  fi
  tmx_poll 2 test -s "$dir/after" || true
  expect_eq "$(tmx_text | sed -n 's/^rc=//p') $(cat "$dir/err")" \
    "1 term_probe: unknown terminal type 'no-such-terminal'" "unknown TERM"
  cmp -s "$dir/before" "$dir/after" || fail "unknown TERM: stty settings changed"
}

# Non-UTF-8 locale: the program's output (every glyph drawn again by the key
# r) holds no byte >= 0x80, and box drawing goes out as line drawing.
check_narrow_locale() {
  start_probe tmux-256color C || return
  local raw="$TMX_DIR/raw"
  tmx pipe-pane -t main "cat >$raw"
  expect_keys "LANG=C" "0072" r
  tmx pipe-pane -t main
  if LC_ALL=C grep -q "$(printf '[\200-\377]')" "$raw"; then
    fail "LANG=C: bytes >= 0x80 went to the terminal"
  fi
  local box
  box=$(tmx_sgr | sed -n '14,16p' | grep -c "$(printf '\016')")
  expect_eq "$box" 3 "LANG=C: box-drawing rows in line drawing"
  tmx_row 1 | grep -q "PROBE" || fail "LANG=C: title row: $(tmx_row 1)"
}

for term in tmux-256color screen xterm-256color; do
  start_probe "$term" || continue
  check_glyphs "$term"
  check_no_raw_bytes "$term"
  if [ "$term" = screen ]; then check_styles "$term" "$STYLES_8"; else check_styles "$term" "$STYLES_16"; fi
  check_keys "$term"
  check_cursor "$term"
  check_resize "$term"
  check_exit "$term" q 0
  check_exit "$term" TERM 143
  check_exit "$term" HUP 129
  check_exit "$term" SEGV 139
done
check_narrow_locale
check_start_failures

tmx_finish
