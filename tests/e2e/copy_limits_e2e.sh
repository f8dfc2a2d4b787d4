#!/usr/bin/env bash
# The real program's temporary copy under limits: the Loading box shows how
# much it holds; a file-size limit (ulimit -f) ends the copy with its reason
# and exit status 1, never with SIGXFSZ; so does the most set with
# --max-copy or maxCopy, which stops a stream without end, and so does a
# disk that would be left with less than its margin free.
#
#   copy_limits_e2e.sh PATH-TO-tamrix
set -u
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: copy_limits_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-copy-limits-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/browse.msg"
run="env -u TAMRIX_CTL TERM=tmux-256color $tamrix"

# Runs ARGS (a shell command line) in DIR until the program ends; echoes
# its exit status. Called in $(...), whose subshell runs no exit trap, so it
# ends its own tmux server.
status_of() {  # DIR ARGS
  tmx_start "cd $1 && $2 2>err.txt; echo EXIT=\$?; sleep 60"
  tmx_wait "EXIT=" 20 || fail "$2: the program did not end"
  tmx_text | grep -o 'EXIT=[0-9]*'
  tmx_stop
}

# A 20 MB dump gzipped to a few hundred KB: its copy passes a limit of
# 10 000 KB; the dump through a pipe as well.
python3 - "$work/browse.msg" "$work/big.msg" <<'PY'
import sys
dump = open(sys.argv[1], "rb").read()
messages = dump[dump.index(b"\r\n") + 2:]
open(sys.argv[2], "wb").write(dump + messages * (20_000_000 // len(messages)))
PY
gzip -c "$work/big.msg" >"$work/big.gz"
expect_eq "$(status_of "$work" "ulimit -f 10000 && $run big.gz")" "EXIT=1" "ulimit -f, gzip: exit status"
expect_eq "$(cat "$work/err.txt")" "tamrix: big.gz: cannot write the temporary file: File too large" \
  "ulimit -f, gzip: the reason"
expect_eq "$(status_of "$work" "ulimit -f 10000 && cat big.msg | $run -")" "EXIT=1" \
  "ulimit -f, pipe: exit status"
expect_eq "$(cat "$work/err.txt")" "tamrix: -: cannot write the temporary file: File too large" \
  "ulimit -f, pipe: the reason"

# While /dev/zero is copied the box shows the copy's size, growing; Esc
# ends the program.
tmx_start "cd $work && TMPDIR=$work $run --max-copy=4G /dev/zero; echo EXIT=\$?; sleep 60"
amount() { tmx_row 13 | grep -o 'Loading\.\.\. [0-9.]* [KMG]B' | awk '{ print $2 * ($3 == "GB" ? 1024 : $3 == "MB" ? 1 : 0) }'; }
tmx_wait "Loading... " || fail "/dev/zero: no Loading box: $(tmx_text | sed -n 13p)"
sleep 0.5
first=$(amount)
sleep 0.5
second=$(amount)
[ -n "$first" ] && [ -n "$second" ] && awk "BEGIN { exit !($second > $first) }" ||
  fail "/dev/zero: the amount does not grow: '$first' then '$second' MB: $(tmx_row 13)"
tmx_keys Escape
tmx_wait "EXIT=0" || fail "/dev/zero: Esc did not end the copy"

# /dev/zero stops at the most --max-copy sets, or the control file's maxCopy.
expect_eq "$(status_of "$work" "$run --max-copy=50M /dev/zero")" "EXIT=1" "--max-copy: exit status"
expect_eq "$(cat "$work/err.txt")" "tamrix: /dev/zero: the temporary copy would pass its limit of 50 MB" \
  "--max-copy: the reason"
{ cat "$here/../../samples/TAMRIX.CTL"; printf 'maxCopy = 2M\r\n'; } >"$work/limited.ctl"
limited="env TAMRIX_CTL=limited.ctl TERM=tmux-256color $tamrix"
expect_eq "$(status_of "$work" "$limited big.gz")" "EXIT=1" "maxCopy: exit status"
expect_eq "$(cat "$work/err.txt")" "tamrix: big.gz: the temporary copy would pass its limit of 2.0 MB" \
  "maxCopy: the reason"
# --max-copy overrides it.
tmx_start "cd $work && $limited --max-copy=1G big.gz; echo EXIT=\$?; sleep 60"
tmx_wait "View All" 20 || fail "--max-copy over maxCopy: no message shown: $(tmx_text | head -3)"
tmx_keys M-x
tmx_wait "EXIT=0" || fail "--max-copy over maxCopy: no normal end"

# On a small disk (a tmpfs of 1100 MB, mounted in a mount namespace of its
# own where the system lets one be made) the copy of /dev/zero stops before
# it would leave less than 1 GB free: at 256 MB, before the memory file
# would move there.
mkdir "$work/small"
in_small_disk() {  # COMMAND
  local how
  for how in "unshare -rm" "unshare -m"; do
    if $how sh -c "mount -t tmpfs -o size=1100m none $work/small" 2>/dev/null; then
      echo "$how sh -c 'mount -t tmpfs -o size=1100m none $work/small && $1'"
      return 0
    fi
  done
  return 1
}
if small=$(in_small_disk "TMPDIR=$work/small $run /dev/zero"); then
  expect_eq "$(status_of "$work" "$small")" "EXIT=1" "small disk: exit status"
  expect_eq "$(cat "$work/err.txt")" \
    "tamrix: /dev/zero: the temporary copy stops at 256 MB: more would leave less than 1.0 GB free on the disk of $work/small" \
    "small disk: the reason"
else
  echo "no mount namespace here: the small disk is not tried"
fi

tmx_finish
