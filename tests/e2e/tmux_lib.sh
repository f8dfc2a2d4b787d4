# Shell helpers for end-to-end tests that drive a program in a detached tmux
# pane (80 x 25 unless TMX_COLUMNS / TMX_ROWS say otherwise). Source this file
# from bash. Each tmx_start uses a private server (tmux -L) with a name
# unique to this run, so tests may run in parallel.
#
#   tmx_require                    fail unless tmux is installed
#   tmx_start CMD                  start CMD (a shell command line) in a new pane, with a
#                                  state folder of its own ($TMX_STATE_HOME if set, to share one)
#   tmx_wait TEXT [SECONDS]        wait until TEXT (fixed string) is on screen
#   tmx_wait_row ROW TEXT [SEC]    wait until screen row ROW (1-based) starts with TEXT
#   tmx_keys ARGS...               tmux send-keys to the pane (key names, or -l TEXT)
#   tmx_text                       the screen, one line per row, trailing blanks kept
#   tmx_sgr                        the same with colours and attributes (SGR sequences)
#   tmx_row ROW                    one row of tmx_text
#   tmx_info FORMAT                a tmux format, e.g. '#{alternate_on} #{cursor_flag}'
#   tmx_stop                       kill the server (also done on exit)
#   fail MSG                       record a failure; tmx_finish reports them and sets the exit code
#   expect_eq ACTUAL EXPECTED MSG  fail with MSG unless the two strings are equal

TMX_COLUMNS=${TMX_COLUMNS:-80}
TMX_ROWS=${TMX_ROWS:-25}
TMX_SERVERS=0
TMX_FAILURES=0
TMX_SOCKET=""
TMX_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tmx.XXXXXX")
printf 'set -g remain-on-exit on\nset -g history-limit 0\n' >"$TMX_DIR/tmux.conf"
unset TMUX

tmx() { tmux -u -L "$TMX_SOCKET" -f "$TMX_DIR/tmux.conf" "$@"; }

tmx_require() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "FAIL: tmux is not installed; the end-to-end tests need it (apt-get install tmux)" >&2
    exit 1
  fi
}

tmx_start() {
  tmx_stop
  TMX_SERVERS=$((TMX_SERVERS + 1))
  TMX_SOCKET="tmx-$$-$RANDOM-$TMX_SERVERS"
  XDG_STATE_HOME=${TMX_STATE_HOME:-$TMX_DIR/state-$TMX_SERVERS} LANG=C.UTF-8 \
    tmx new-session -d -s main -x "$TMX_COLUMNS" -y "$TMX_ROWS" "$1"
}

tmx_stop() {
  if [ -n "$TMX_SOCKET" ]; then tmx kill-server >/dev/null 2>&1 || true; fi
  TMX_SOCKET=""
}

tmx_cleanup() {
  tmx_stop
  rm -rf "$TMX_DIR"
}
trap tmx_cleanup EXIT

tmx_keys() { tmx send-keys -t main "$@"; }
tmx_text() { tmx capture-pane -p -N -t main; }
tmx_sgr() { tmx capture-pane -p -e -N -t main; }
tmx_row() { tmx_text | sed -n "${1}p"; }
tmx_info() { tmx display-message -p -t main "$1"; }

# Polls every 20 ms; returns 1 when the time (default 5 s) runs out.
tmx_poll() {
  local seconds=$1
  shift
  local tries=$((seconds * 50))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.02
    tries=$((tries - 1))
  done
  return 1
}

tmx_has_text() { tmx_text | grep -qF -- "$1"; }
tmx_row_starts() { case "$(tmx_row "$1")" in "$2"*) return 0 ;; esac; return 1; }

tmx_wait() { tmx_poll "${2:-5}" tmx_has_text "$1"; }
tmx_wait_row() { tmx_poll "${3:-5}" tmx_row_starts "$1" "$2"; }

fail() {
  echo "FAIL: $*" >&2
  TMX_FAILURES=$((TMX_FAILURES + 1))
}

expect_eq() {
  if [ "$1" != "$2" ]; then fail "$3: got '$1', expected '$2'"; fi
}

tmx_finish() {
  if [ "$TMX_FAILURES" -gt 0 ]; then
    echo "$TMX_FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
