#!/usr/bin/env bash
# One real run of the work the viewer does on threads, through the replay
# driver: a dump of over 64 MB loaded and searched, and a 40 MB message
# shown down to its end (its lines counted on threads). Meant for a build
# with ThreadSanitizer (make tsan), whose reports end the driver with a
# status other than 0.
#
#   threads_replay.sh PATH-TO-tamrix-replay
set -u
here=$(cd "$(dirname "$0")" && pwd)
replay=$(realpath "${1:?usage: threads_replay.sh TAMRIX-REPLAY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
hits=$(python3 "$here/make_large_dumps.py" "$work")
failures=0

run() {  # FILE KEYS EXPECTED
  local out status
  out=$("$replay" --keys-text "$2" "$work/$1" 2>"$work/errors")
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $1 ($2): status $status" >&2
    cat "$work/errors" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL: $1 ($2): no '$3' on the screen:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

run many.msg 'S "needle" Enter' "View searched - 1 of $hits ($((hits - 1)) left)"
run single.msg 'End' "Line 1299990 of the only message"
if [ "$failures" -gt 0 ]; then exit 1; fi
echo "all checks passed"
