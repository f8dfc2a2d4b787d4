#!/usr/bin/env bash
# The real tamrix binary in a real terminal (tmux, 80 x 25): a dump opens
# where it was left (the message shown, its mark), in a folder of the
# user's state and nowhere else; --no-state, a damaged state file and a
# state folder that cannot be made leave the program working.
#
#   state_e2e.sh PATH-TO-tamrix SAMPLE-DUMP
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: state_e2e.sh TAMRIX SAMPLE}")
sample=$(realpath "${2:?usage: state_e2e.sh TAMRIX SAMPLE}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-state-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
mkdir "$work/echo"
cp "$sample" "$work/echo/area.msg"
export TMX_STATE_HOME=$work/state
folder=$work/state/tamrix

rule_line() { tmx_text | grep -m1 '^─'; }
marked() { case "$(rule_line)" in ───☼*) return 0 ;; esac; return 1; }
not_marked() { case "$(rule_line)" in ───☼*) return 1 ;; esac; return 0; }
open_area() {  # OPTIONS...: starts the viewer on the area, waits for its first screen
  tmx_start "cd $work/echo && env TERM=tmux-256color $tamrix $* area.msg; echo EXIT=\$?; sleep 60"
  tmx_wait "View All - " || fail "the viewer did not start: $(tmx_text | tail -1)"
}
quit_with() {  # KEY LABEL
  tmx_keys "$1"
  tmx_wait "EXIT=" || fail "$2: the program did not end"
  tmx_has_text "EXIT=0" || fail "$2: not a normal end: $(tmx_text | grep EXIT=)"
}

# Message 5 marked, then q.
open_area
tmx_has_text "View All - 1 of 40" || fail "the first start is not at message 1"
tmx_keys Right Right Right Right
tmx_wait "View All - 5 of 40" || fail "Right did not reach message 5: $(tmx_text | tail -1)"
tmx_keys Space
tmx_poll 5 marked || fail "Space did not mark message 5: $(rule_line)"
quit_with q "the first viewing"
files=$(ls "$folder" 2>/dev/null)
[ "$(printf '%s\n' "$files" | grep -c '\.state$')" = 1 ] || fail "not one state file: $files"
state=$folder/$files
expect_eq "$(stat -c %a "$folder") $(stat -c %a "$state")" "700 600" "the modes of the state folder and file"
expect_eq "$(ls "$work/echo")" "area.msg" "the dump's folder"

# Again: message 5, marked; the message after it is not.
open_area
tmx_has_text "View All - 5 of 40" || fail "not restored to message 5: $(tmx_text | tail -1)"
tmx_poll 5 marked || fail "the mark of message 5 is lost: $(rule_line)"
tmx_keys Right
tmx_wait "View All - 6 of 40" || fail "Right from the restored message"
tmx_poll 5 not_marked || fail "message 6 shows a mark: $(rule_line)"
quit_with M-x "the second viewing"

# --no-state: message 1, and the state file as it was.
kept=$(cat "$state")
open_area --no-state
tmx_has_text "View All - 1 of 40" || fail "--no-state restored a state: $(tmx_text | tail -1)"
tmx_keys Right
quit_with M-x "--no-state"
expect_eq "$(cat "$state")" "$kept" "--no-state: the state file"

# A damaged state file: message 1, and a note once the screen is back.
printf 'tamrix state 1\npath nowhere\n' >"$state"
open_area
tmx_has_text "View All - 1 of 40" || fail "a damaged state was applied: $(tmx_text | tail -1)"
quit_with M-x "a damaged state file"
tmx_has_text "tamrix: the state of area.msg was ignored: " ||
  fail "no note of the damaged state file: $(tmx_text | grep tamrix:)"

# A state folder that cannot be made (a file where a folder should be).
rm -rf "$work/state"
printf 'x' >"$work/state"
open_area
tmx_keys Right
tmx_wait "View All - 2 of 40" || fail "a read-only state: Right"
quit_with M-x "a state folder that cannot be made"
tmx_has_text "tamrix: the state of area.msg was not kept: " ||
  fail "no note of the state not kept: $(tmx_text | grep tamrix:)"

tmx_finish
