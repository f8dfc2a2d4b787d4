#!/usr/bin/env bash
# The real tamrix binary and the terminal it runs on: every signal that ends
# it by default, the screen left blank with and without an alternate screen,
# terminals and sizes refused before anything is drawn, a hung-up terminal,
# and suspending with Ctrl-Z or SIGTSTP and resuming with fg.
#
#   session_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
command -v dash >/dev/null 2>&1 || { echo "FAIL: dash is not installed (apt-get install dash)" >&2; exit 1; }
tamrix=$(realpath "${1:?usage: session_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-session-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/e2e.msg"

# What the terminal's modes look like from tmux: alternate screen, cursor
# shown, cursor-key mode, mouse reporting.
readonly MODES='#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{mouse_any_flag}'
readonly RESTORED="0 1 0 0"

# Nothing of the viewer's screen is left in the pane (the shell's lines
# after it may be).
screen_blank() {  # LABEL
  local left
  left=$(tmx_text | grep -E 'Tamrix|F1-Help|View All|Sysop|Welcome|─')
  [ -z "$left" ] || fail "$1: the screen was not left blank: $(head -3 <<<"$left")"
}

# The viewer under dash (bash would repair the terminal itself), run by an
# inner sh that execs it so that its pid is known. dash traps INT so that it
# goes on when its child dies of one. PRELUDE runs in the inner sh first.
start_under_dash() {  # TERM [PRELUDE]
  rm -f "$work/pid" "$work/before" "$work/after"
  tmx_start "cd $work && dash -c 'trap : INT; ulimit -c 0; stty -g >before; sh -c \"${2:-:}; echo \\\$\\\$ >pid; exec env TERM=$1 $tamrix e2e.msg\"; echo rc=\$?; stty -g >after; exec sleep 60'"
  tmx_wait "Tamrix v" || { fail "$1: the viewer did not start: $(tmx_text | head -3)"; return 1; }
}

# Ended by the signal, the viewer must leave the status of that signal, the
# terminal's settings and modes as before, and a blank screen.
check_fatal_signal() {  # TERM SIGNAL
  local label="$1 SIG$2" status
  start_under_dash "$1" || return
  kill -s "$2" "$(cat "$work/pid")"
  if ! tmx_wait "rc=" 3; then
    fail "$label: the viewer did not end"
    return
  fi
  tmx_poll 2 test -s "$work/after" || true
  status=$((128 + $(kill -l "$2")))
  expect_eq "$(tmx_text | sed -n 's/^rc=//p')" "$status" "$label: exit status"
  expect_eq "$(cat "$work/after" 2>/dev/null)" "$(cat "$work/before")" "$label: stty settings"
  expect_eq "$(tmx_info "$MODES")" "$RESTORED" "$label: terminal modes"
  screen_blank "$label"
}

signals="HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM XCPU XFSZ VTALRM PROF SYS IO RTMIN RTMAX"
kill -l STKFLT >/dev/null 2>&1 && signals="$signals STKFLT"
kill -l PWR >/dev/null 2>&1 && signals="$signals PWR"
for sig in $signals; do check_fatal_signal tmux-256color "$sig"; done
for term in linux vt100; do
  for sig in USR1 PIPE SEGV; do check_fatal_signal "$term" "$sig"; done
done

# A signal ignored when the viewer starts stays ignored.
if start_under_dash tmux-256color "trap \\\"\\\" USR1"; then
  kill -s USR1 "$(cat "$work/pid")"
  sleep 0.3
  tmx_has_text "Tamrix v" || fail "ignored SIGUSR1 ended the viewer: $(tmx_text | head -3)"
  tmx_keys M-x
  tmx_wait "rc=0" 3 || fail "ignored SIGUSR1: Alt-X did not end the viewer"
fi

# Quitting leaves a blank screen also where there is no alternate screen.
for term in linux vt100 tmux-256color; do
  start_under_dash "$term" || continue
  tmx_keys Right Down
  sleep 0.2
  tmx_keys M-x
  tmx_wait "rc=0" 3 || { fail "$term: Alt-X did not end the viewer"; continue; }
  screen_blank "$term Alt-X"
  expect_eq "$(tmx_info "$MODES")" "$RESTORED" "$term Alt-X: terminal modes"
done

# Refused before anything is drawn: one line on standard error, status 1,
# no byte written to the terminal, its settings unchanged. The raw output of
# the pane comes from script(1), whose first line is its own header.
terminfo="$work/terminfo"
mkdir -p "$terminfo"
printf '%s\n' 'nocup|clears but cannot address the cursor,' '	cols#80, lines#24, clear=\E[H\E[J,' \
  'paper|hardcopy with a cursor,' '	hc, cols#80, lines#24, clear=\E[H\E[J, cup=\E[%i%p1%d;%p2%dH,' \
  >"$work/odd.ti"
tic -o "$terminfo" "$work/odd.ti" || fail "tic could not build the test terminfo entries"

check_refused() {  # LABEL PANE-SIZE COMMAND EXPECTED-ERROR
  local label=$1 size=$2 command=$3 want=$4
  rm -f "$work/raw" "$work/err" "$work/before" "$work/after"
  TMX_COLUMNS=${size%x*} TMX_ROWS=${size#*x} tmx_start \
    "cd $work && dash -c 'stty -g >before; script -q -e -c \"$command 2>err\" raw; echo rc=\$?; stty -g >after; exec sleep 60'"
  if ! tmx_wait "rc=" 3; then
    fail "$label: the viewer did not end: $(tmx_text | head -3)"
    return
  fi
  tmx_poll 2 test -s "$work/after" || true
  expect_eq "$(tmx_text | sed -n 's/^rc=//p') $(cat "$work/err")" "1 tamrix: $want" "$label"
  expect_eq "$(cat "$work/after")" "$(cat "$work/before")" "$label: stty settings"
  if tail -n +2 "$work/raw" | grep -q "$(printf '\033')"; then
    fail "$label: escape sequences reached the terminal"
  fi
}

check_refused "TERM=dumb" 80x25 "env TERM=dumb $tamrix e2e.msg" \
  "terminal type 'dumb' cannot move the cursor or clear the screen"
check_refused "no cup" 80x25 "env TERMINFO=$terminfo TERM=nocup $tamrix e2e.msg" \
  "terminal type 'nocup' cannot move the cursor or clear the screen"
check_refused "hardcopy" 80x25 "env TERMINFO=$terminfo TERM=paper $tamrix e2e.msg" \
  "terminal type 'paper' cannot move the cursor or clear the screen"
check_refused "LINES and COLUMNS" 80x25 "env LINES=10 COLUMNS=30 TERM=tmux-256color $tamrix e2e.msg" \
  "screen too small: 30x10, needs 48x19"
check_refused "redirected, small pane" 30x8 "env TERM=tmux-256color $tamrix e2e.msg </dev/null >/dev/null" \
  "screen too small: 30x8, needs 48x19"

# Closing the pane ends the viewer within a second, SIGHUP or not: blocked
# while the too-small notice is up, ignored while it browses, ignored or
# not while the Loading box waits for a FIFO that nobody writes to.
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

check_hangup() {  # LABEL HOW(block|ignore|default) WHERE(small|big|fifo)
  local label=$1 pid file=e2e.msg ready="Tamrix v"
  if [ "$3" = fifo ]; then
    rm -f "$work/silent.fifo"
    mkfifo "$work/silent.fifo"
    file=silent.fifo
    ready="Loading..."
  fi
  tmx_start "cd $work && python3 -c 'import os, signal
how = \"$2\"
if how == \"block\": signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGHUP})
if how == \"ignore\": signal.signal(signal.SIGHUP, signal.SIG_IGN)
open(\"pid\", \"w\").write(str(os.getpid()))
os.execvp(\"env\", [\"env\", \"TERM=tmux-256color\", \"$tamrix\", \"$file\"])'"
  tmx_wait "$ready" || { fail "$label: the viewer did not start: $(tmx_text | grep -v '^ *$' | head -3)"; return; }
  pid=$(cat "$work/pid")
  if [ "$3" = small ]; then
    tmx set -g window-size manual
    tmx resize-window -t main -x 30 -y 8
    tmx_wait "screen too small" 3 || fail "$label: no too-small notice: $(tmx_text | head -2)"
  fi
  tmx_stop
  tmx_poll 1 ended "$pid" || { fail "$label: the viewer still runs after the pane closed"; kill -9 "$pid"; }
}
check_hangup "SIGHUP blocked, too-small notice" block small
check_hangup "SIGHUP ignored, browsing" ignore big
check_hangup "SIGHUP ignored, Loading box on a silent FIFO" ignore fifo
check_hangup "SIGHUP, Loading box on a silent FIFO" default fifo

# Suspend and resume: in an interactive dash with job control, Ctrl-Z (or
# SIGTSTP from outside) gives the shell the terminal back as it was before
# the viewer started; fg brings the viewer back with the same screen (text,
# colours, cursor) and its modes set again.
tmx_start "cd $work && env PS1='$ ' dash -i"
tmx_wait '$' || fail "the interactive shell did not start"
tmx_keys "stty -g >before; echo \$\$ >shell; env TERM=tmux-256color $tamrix e2e.msg" Enter
tmx_wait "Tamrix v" || fail "the viewer did not start under the interactive shell"
viewer_pid=$(pgrep -n -P "$(cat "$work/shell")")

# Text and colours, and where the cursor is when it is shown.
screen_state() {
  tmx_sgr
  tmx_info '#{cursor_flag}#{?cursor_flag, #{cursor_x} #{cursor_y},}'
}

check_suspend() {  # LABEL HOW
  local label=$1 state
  sleep 0.2
  state=$(screen_state)
  local modes
  modes=$(tmx_info "$MODES")
  if [ "$2" = key ]; then tmx_keys C-z; else kill -s TSTP "$viewer_pid"; fi
  tmx_wait "Stopped" 3 || { fail "$label: the viewer did not stop: $(tmx_text | head -3)"; return; }
  expect_eq "$(tmx_info "$MODES")" "$RESTORED" "$label: terminal modes while suspended"
  tmx_keys "clear; stty -g >during; fg" Enter
  tmx_poll 3 test -s "$work/during" || true
  expect_eq "$(cat "$work/during")" "$(cat "$work/before")" "$label: stty settings while suspended"
  rm -f "$work/during"
  tmx_poll 3 test "$(screen_state)" = "$state" ||
    fail "$label: the screen after fg differs:
$(diff <(echo "$state") <(screen_state) | head -10)"
  expect_eq "$(tmx_info "$MODES")" "$modes" "$label: terminal modes after fg"
}

tmx_keys Right Down
check_suspend "browse loop, Ctrl-Z" key
check_suspend "browse loop, SIGTSTP" signal
tmx_keys W
tmx_wait "Write to file:" || fail "no Write prompt"
check_suspend "Write prompt, Ctrl-Z" key
tmx_keys Escape
sleep 0.2
tmx_keys L Down
sleep 0.3
check_suspend "contents list, Ctrl-Z" key
tmx_keys F1
check_suspend "help window, Ctrl-Z" key
tmx_keys Escape
sleep 0.2
tmx_keys Escape
sleep 0.2
tmx_keys M-x
tmx_wait '$' || fail "the viewer did not end after the suspends"
expect_eq "$(tmx_info "$MODES")" "$RESTORED" "after the suspends: terminal modes"

tmx_finish
