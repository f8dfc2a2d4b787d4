#!/usr/bin/env bash
# Replies followed by the real program in a tmux pane: R (and the Cyrillic
# letter on its key) goes to the message the current one answers, and does
# nothing at a message that answers none; R in the contents list puts the
# replies under the messages they answer, and Enter there opens the
# message under the bar.
#
#   replies_e2e.sh PATH-TO-tamrix
set -u
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: replies_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-replies-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT

message() {  # SUBJECT KLUDGE...
  printf '\x0c\xc4 msg\r\nFrom:   Sysop\r\nTo:     All\r\nSubj:   %s\r\ndate\r\n' "$1"
  shift
  for kludge in "$@"; do printf '\x01%s\r\n' "$kludge"; done
  printf 'text\r\n\r\n'
}
{
  printf 'lead\r\n'
  message Hello "MSGID: 2:5020/1 0001"
  message Other "MSGID: 2:5020/2 0002" "REPLY: 2:5020/9 0009"
  message "Re: Hello" "MSGID: 2:5020/3 0003" "REPLY: 2:5020/1 0001"
  message Deep "PID: test" "MSGID: 2:5020/4 0004" "REPLY:  2:5020/3 0003 "
} >"$work/replies.msg"

tmx_start "cd $work && env -u TAMRIX_CTL TERM=tmux-256color $tamrix replies.msg; echo EXIT=\$?; sleep 60"
tmx_wait "View All" || fail "no message shown: $(tmx_text | head -3)"
status() { tmx_row 25 | cut -c1-17; }
press() {  # LABEL EXPECTED-STATUS KEYS...
  local label=$1 expected=$2
  shift 2
  tmx_keys "$@"
  tmx_wait "$expected" 5 || fail "$label: $(status)"
}
press "to the last" "View All - 4 of 4" C-End
press "R from Deep" "View All - 3 of 4" r
press "the Cyrillic letter" "View All - 1 of 4" -l 'к'
tmx_keys R
sleep 0.3
expect_eq "$(status)" "View All - 1 of 4" "R at a message that answers none"

tmx_keys l
tmx_wait "│Other" 5 || fail "no contents list: $(tmx_text)"
tmx_keys R
tmx_wait "│  Deep" 5 || fail "no reply order: $(tmx_text)"
expect_eq "$(tmx_text | grep -o '│[^│]*$' | sed 's/ *$//' | tr '\n' '/')" \
  "│Hello/│ Re: Hello/│  Deep/│Other/" "the reply order"
press "the bar down a line" "View All - 3 of 4" Down
press "Enter opens it" "View All - 3 of 4" Enter
tmx_row 4 | grep -q "Re: Hello" || fail "Enter: not the reply shown: $(tmx_row 4)"

tmx_keys M-x
tmx_wait "EXIT=0" 5 || fail "the viewer did not end"
tmx_finish
