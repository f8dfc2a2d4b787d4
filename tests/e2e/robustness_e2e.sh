#!/usr/bin/env bash
# The real tamrix binary under terminal faults: the pane resized to tiny and
# huge sizes while it runs, fatal signals (the terminal must come back as it
# was), and a file full of terminal control sequences (none may reach the
# terminal raw).
#
#   robustness_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: robustness_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-robust-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/e2e.msg"
python3 "$here/make_fixture.py" hostile "$work/hostile.msg"

start_viewer() {  # FILE
  tmx_start "cd $work && env TERM=tmux-256color $tamrix $1; echo EXIT=\$?; sleep 60"
  tmx_wait "Tamrix v" || fail "$1: the viewer did not start: $(tmx_text | head -3)"
}

alive() { [ "$(tmx_info '#{pane_dead}')" = "0" ] && ! tmx_has_text "EXIT="; }

# Resizes while the viewer runs: whatever it shows, it keeps running and
# still answers a key; back at 80 x 25 it shows the message again.
start_viewer e2e.msg
tmx set -g window-size manual
for size in 10x3 1x1 300x100 47x30 48x19 2x200 80x25; do
  tmx resize-window -t main -x "${size%x*}" -y "${size#*x}"
  sleep 0.3
  tmx_keys Right
  sleep 0.2
  alive || fail "the viewer ended at $size: $(tmx_text | tail -3)"
done
tmx_wait "Tamrix v" 3 || fail "no layout back at 80x25: $(tmx_text | head -3)"
tmx_keys M-x
tmx_wait "EXIT=" || fail "the viewer did not end on Alt-X after the resizes: $(tmx_text | head -3)"
expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=0" "exit code after the resizes"

# A fatal signal leaves the terminal as it was: stty settings (under dash,
# which does not repair the terminal itself), the alternate screen left, the
# cursor shown. The inner sh execs tamrix, so its pid is tamrix's; dash
# traps SIGINT so that it goes on when its child dies of one, and the pane is
# kept alive (a dead pane reports no cursor).
for sig in TERM HUP INT SEGV; do
  rm -f "$work/pid" "$work/before" "$work/after"
  tmx_start "cd $work && dash -c 'trap : INT; stty -g >before; sh -c \"echo \\\$\\\$ >pid; exec env TERM=tmux-256color $tamrix e2e.msg\"; stty -g >after; echo DONE; sleep 60'"
  tmx_wait "Tamrix v" || { fail "SIG$sig: the viewer did not start"; continue; }
  kill -s "$sig" "$(cat "$work/pid")"
  tmx_wait "DONE" || fail "SIG$sig: the viewer did not end"
  expect_eq "$(cat "$work/after" 2>/dev/null)" "$(cat "$work/before")" "SIG$sig: stty settings after the signal"
  expect_eq "$(tmx_info '#{alternate_on} #{cursor_flag}')" "0 1" "SIG$sig: alternate screen left, cursor shown"
done

# The raw output of a session over the hostile file holds none of the
# file's control sequences: no OSC or DCS introducer, no BEL, no C1 control
# (as a raw byte outside UTF-8 or as a UTF-8 encoded code point), no cursor
# report request, and the file's BS and CR arrive only as their glyphs. Both
# with Unicode glyphs and with the narrow ones of the Linux console.
raw_findings() {  # FILE
  python3 - "$1" <<'PY'
import re, sys
raw = open(sys.argv[1], "rb").read()
found = []
if b"PWNED" not in raw:
    found.append("the hostile text was never drawn")
for name, pattern in [("OSC", rb"\x1b\]"), ("DCS", rb"\x1bP"), ("BEL", rb"\x07"),
                      ("CSI 6n", rb"\x1b\[6n"), ("the file's BS", rb"back\x08"),
                      ("the file's CR", rb"cr\rX"), ("the file's CR", rb"cr\r\n")]:
    if re.search(pattern, raw):
        found.append(name)
text = raw.decode("utf-8", errors="surrogateescape")
if any(0xDC80 <= ord(c) <= 0xDCFF for c in text):
    found.append("bytes outside UTF-8 (raw C1 controls such as 0x9B)")
if any(0x80 <= ord(c) <= 0x9F for c in text):
    found.append("C1 control code points")
print("; ".join(found))
PY
}

for term in tmux-256color linux; do
  rm -f "$work/raw.out"
  tmx_start "cd $work && script -q -e -c 'env TERM=$term $tamrix hostile.msg' raw.out; echo EXIT=\$?; sleep 60"
  tmx_wait "Tamrix v" || fail "hostile, $term: the viewer did not start"
  for key in Down End Right Home Left F1 Escape; do
    tmx_keys "$key"
    sleep 0.2
  done
  tmx_keys M-x
  tmx_wait "EXIT=" || fail "hostile, $term: the viewer did not end: $(tmx_text | head -3)"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=0" "hostile, $term: exit code"
  expect_eq "$(raw_findings "$work/raw.out")" "" "hostile, $term: control sequences in the raw output"
done

# A save to the terminal itself is refused as a write error: nothing of the
# file reaches the terminal raw.
rm -f "$work/raw.out"
tmx_start "cd $work && script -q -e -c 'env TERM=tmux-256color $tamrix hostile.msg' raw.out; echo EXIT=\$?; sleep 60"
tmx_wait "Tamrix v" || fail "save to /dev/tty: the viewer did not start"
tmx_keys W
tmx_wait "Write to file:" 3 || fail "save to /dev/tty: no prompt: $(tmx_row 25)"
tmx_keys -l /dev/tty
tmx_keys Enter
tmx_wait "Append/Overwrite" 3 || fail "save to /dev/tty: no question: $(tmx_row 25)"
tmx_keys O
tmx_wait "File write error" 3 || fail "save to /dev/tty: no write error: $(tmx_row 25)"
tmx_keys Enter
sleep 0.2
tmx_keys M-x
tmx_wait "EXIT=" || fail "save to /dev/tty: the viewer did not end: $(tmx_text | head -3)"
expect_eq "$(raw_findings "$work/raw.out")" "" "save to /dev/tty: control sequences in the raw output"

tmx_finish
