#!/usr/bin/env bash
# The real tamrix in a real terminal under hard limits of the system: an
# address space too small for a thread each (ulimit -v), and a limit of the
# processes its user may have (RLIMIT_NPROC: threads count, so only two or
# five more can start). A dump of over 64 MB is loaded and searched on
# threads, and a 40 MB single message is shown down to its end. Under each
# limit the screens must be those shown with no limit, and Alt-X must end
# the program with status 0.
#
# The root user is not held to RLIMIT_NPROC, so under that limit the viewer
# runs as nobody (setpriv); a user who is not root cannot do that, and the
# process limits are then skipped.
#
#   system_limits_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: system_limits_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-system-limits-e2e.XXXXXX")
chmod 755 "$work"  # read by nobody too
trap 'tmx_cleanup; rm -rf "$work"' EXIT

# The program runs from the work folder, where nobody may reach it wherever
# the build lies (a clone in a private folder, say).
install -m 755 "$tamrix" "$work/tamrix"
tamrix=$work/tamrix

hits=$(python3 "$here/make_large_dumps.py" "$work")

# A screen without its title bar, which shows the free memory.
screen() { tmx_text | sed 1d; }

shown_or_ended() { tmx_has_text "View All - 1 of" || tmx_has_text "EXIT="; }

# Runs the viewer as PREFIX tamrix FILE, types KEYS once it shows the first
# message, and waits for TEXT; keeps the screen then in $shown. Alt-X must
# end it with status 0.
view() {  # LABEL PREFIX FILE TEXT KEYS...
  local label=$1 prefix=$2 file=$3 text=$4
  shift 4
  tmx_start "cd $work && $prefix env TERM=tmux-256color $tamrix $file; echo EXIT=\$?; sleep 60"
  shown=""
  tmx_poll 60 shown_or_ended
  if ! tmx_has_text "View All - 1 of"; then
    fail "$label, $file: no first message: $(tmx_text | grep -v '^ *$' | tail -3)"
    return
  fi
  for key in "$@"; do
    tmx_keys "$key"
    sleep 0.1
  done
  tmx_wait "$text" 60 || fail "$label, $file: '$text' did not show: $(tmx_row 25)"
  shown=$(screen)
  tmx_keys Escape
  sleep 0.2  # Esc and Alt-X at once would read as other keys
  tmx_keys M-x
  tmx_wait "EXIT=" 10 || fail "$label, $file: Alt-X did not end the viewer"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=0" "$label, $file: exit status"
}

search() { view "$1" "$2" many.msg "View searched" S needle Enter; }
to_the_end() { view "$1" "$2" single.msg "100%" End; }

limits=("address space 30 MB|ulimit -v 30000;")
if [ "$(id -u)" -eq 0 ]; then
  as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups prlimit"
  limits+=("3 processes|$as_nobody --nproc=3" "6 processes|$as_nobody --nproc=6")
else
  echo "SKIP: the process limits need root (to run the viewer as nobody)"
fi

search "no limit" ""
found=$shown
case "$found" in
  *"View searched - 1 of $hits "*) ;;
  *) fail "no limit: not the $hits hits: $(echo "$found" | tail -1)" ;;
esac
to_the_end "no limit" ""
ending=$shown
case "$ending" in *"Line 1299990 of the only message"*) ;; *) fail "no limit: not the end" ;; esac
for limit in "${limits[@]}"; do
  label=${limit%%|*}
  prefix=${limit#*|}
  search "$label" "$prefix"
  expect_eq "$shown" "$found" "$label: the search's screen"
  to_the_end "$label" "$prefix"
  expect_eq "$shown" "$ending" "$label: the message's last screen"
done

tmx_finish
