#!/usr/bin/env bash
# The real program's temporary copy under the system's limits: a file-size
# limit (ulimit -f) ends the copy with its reason and exit status 1, never
# with SIGXFSZ.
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
# its exit status.
status_of() {  # DIR ARGS
  tmx_start "cd $1 && $2 2>err.txt; echo EXIT=\$?; sleep 60"
  tmx_wait "EXIT=" 20 || fail "$2: the program did not end"
  tmx_text | grep -o 'EXIT=[0-9]*'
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

tmx_finish
