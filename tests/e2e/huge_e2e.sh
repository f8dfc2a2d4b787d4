#!/usr/bin/env bash
# The real tamrix binary on sparse files of 20 GB in a real terminal: one
# without any line end and one whose only message holds nearly all of it.
# The "Loading" box must show while the file is read, and Esc there must
# end the program at once, although no message is complete yet.
#
#   huge_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: huge_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-huge-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT

size=20G
truncate -s "$size" "$work/no_line_ends.msg"
printf 'lead\r\n\014\304 1\r\nFrom:   A\r\nTo:     B\r\nSubj:   huge\r\ndate\r\n' >"$work/one_message.msg"
truncate -s "$size" "$work/one_message.msg"

now_ms() { date +%s%3N; }

for file in no_line_ends.msg one_message.msg; do
  tmx_start "cd $work && env TERM=tmux-256color $tamrix $file; echo EXIT=\$?; sleep 60"
  if ! tmx_wait "Loading..." 2; then
    fail "$file: no Loading box while the file is read: $(tmx_text | head -14 | tail -4)"
    continue
  fi
  tmx_has_text "EXIT=" && fail "$file: the load ended before Esc could be tried"
  sent=$(now_ms)
  tmx_keys Escape
  if tmx_wait "EXIT=0" 2; then
    # Reading the whole file takes about ten seconds; how fast Esc is seen is
    # measured by the benchmarks, not here, where other tests share the CPU.
    echo "$file: Esc ended the load in $(($(now_ms) - sent)) ms"
  else
    fail "$file: Esc did not end the load"
  fi
done

tmx_finish
