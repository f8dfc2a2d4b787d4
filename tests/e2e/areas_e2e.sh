#!/usr/bin/env bash
# The area list in the real program, in a tmux pane: a folder opens the
# list with every area counted (a file that holds no dump left out, one
# that cannot be opened listed with the reason), Enter opens the area under
# the bar, Esc comes back to its row, Ctrl-PgDn goes to the next area, S
# searches every area (the list narrowed to those with hits, Enter opening
# one in its search view), and q ends the program.
#
#   areas_e2e.sh PATH-TO-tamrix
set -u
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: areas_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-areas-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT

dump() {  # COUNT FROM: every third message says MODEM in its text
  printf 'lead\r\n'
  for i in $(seq "$1"); do
    text=text
    [ $((i % 3)) = 0 ] && text="a MODEM here"
    printf '\x0c\xc4 %s\r\nFrom:   %s\r\nTo:     All\r\nSubj:   Hello\r\ndate\r\n%s\r\n---\r\n' \
      "$i" "$2" "$text"
  done
  printf '\r\n'
}
mkdir "$work/echo"
dump 3 Alpha >"$work/echo/alpha.msg"
dump 12 Bravo | gzip >"$work/echo/bravo.msg.gz"
dump 2 Charlie >"$work/echo/charlie.msg"
printf 'no dump here\r\n' >"$work/echo/readme.txt"
ln -s "$work/gone" "$work/echo/dangling"

tmx_start "cd $work && env -u TAMRIX_CTL XDG_STATE_HOME=$work/state TERM=tmux-256color $tamrix echo; echo EXIT=\$?; sleep 60"
tmx_wait "Area list - 1 of 4" || fail "no area list: $(tmx_text)"
expect_eq "$(tmx_row 1 | cut -c1-6)" " AREAS" "the title"
# Each row: the unread mark, the name, the messages, the size, the page.
expect_row() {  # ROW PATTERN
  tmx_row "$1" | grep -qE -- "$2" || fail "row $1: got '$(tmx_row "$1")', expected /$2/"
}
size() { stat -c %s "$work/echo/$1"; }
expect_row 3 "^► alpha\.msg +│ +3 │ +$(size alpha.msg) B │ CP866 *$"
expect_row 4 "^► bravo\.msg\.gz +│ +12 │ +$(size bravo.msg.gz) B │ CP866 *$"
expect_row 5 "^► charlie\.msg +│ +2 │ +$(size charlie.msg) B │ CP866 *$"
expect_row 6 "^  dangling +│ No such file or directory *$"
expect_row 7 "^ *$"

status() { tmx_row 25 | cut -c1-18; }
press() {  # LABEL EXPECTED KEYS...
  local label=$1 expected=$2
  shift 2
  tmx_keys "$@"
  tmx_wait "$expected" 5 || fail "$label: $(status)"
}
press "Enter on the second row" "View All - 1 of 12" Down Enter
tmx_row 2 | grep -q "From:   Bravo" || fail "Enter: not bravo's message: $(tmx_row 2)"
press "Esc back to the list" "Area list - 2 of 4" Escape
press "Ctrl-PgDn from an area" "View All - 1 of 2" Enter C-NPage
tmx_row 2 | grep -q "From:   Charlie" || fail "Ctrl-PgDn: not charlie's message: $(tmx_row 2)"
press "Esc to charlie's row" "Area list - 3 of 4" Escape
# S searches every area, the compressed one too: the text, not the
# header lines, and the rows left say how many messages hold the word.
press "S" "Search:" s
tmx_keys -l modem
press "the search across areas" "Areas with hits - 1 of 2" Enter
expect_row 3 "^► alpha\.msg +│ +3 │ .* │ 1 hits? *$"
expect_row 4 "^► bravo\.msg\.gz +│ +12 │ .* │ 4 hits *$"
expect_row 5 "^ *$"
press "Enter on an area with hits" "View searched - 1 of 4" Down Enter
# The word stands out from the text around it.
row=$(tmx_text | grep -n "a MODEM here" | head -1 | cut -d: -f1)
if [ -z "$row" ]; then
  fail "View searched: no hit shown: $(tmx_text)"
else
  styles=$(tmx_sgr | python3 "$here/sgrparse.py" "$row:1" "$row:3" | paste -sd'|')
  [ "${styles%|*}" != "${styles#*|}" ] || fail "View searched: the hit is not highlighted ($styles)"
fi
press "Esc back to the areas with hits" "Areas with hits - 2 of 2" Escape
press "Esc to the whole list" "Area list - " Escape
press "S again" "Search:" s
tmx_keys -l hello
press "a word in the header lines only" "Not found" Enter
press "no second try" "Area list - " N
tmx_keys q
tmx_wait "EXIT=0" 5 || fail "q did not end the program: $(tmx_text | tail -3)"
tmx_finish
