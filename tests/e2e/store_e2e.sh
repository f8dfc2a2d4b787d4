#!/usr/bin/env bash
# Message bases opened by the real program in a tmux pane: a JAM base named
# without its extension, in another letter case, and a Squish base by its
# .sqd, both in the default layout whatever the control file sets; a base
# whose texts are cut short shows what it holds and says so afterwards,
# with exit status 1.
#
#   store_e2e.sh PATH-TO-tamrix PATH-TO-gen_store.py
set -u
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: store_e2e.sh TAMRIX GEN_STORE}")
gen_store=$(realpath "${2:?usage: store_e2e.sh TAMRIX GEN_STORE}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-store-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" browse "$work/browse.msg"
python3 "$gen_store" --dump "$work/browse.msg" --out "$work" --name RU.MODEM >/dev/null
# A plain dump read with this control file would have five header lines.
printf '; colours\n 1F\n 07\n 07\n 09\n 0E\n 8F\n 07\n 07\n 1F\n=====\n5\n0\n0\n1\n' >"$work/TAMRIX.CTL"
run="env -u TAMRIX_CTL TERM=tmux-256color LC_ALL=C.UTF-8 $tamrix"

start() {  # ARGS
  tmx_start "cd $work && $run $1 2>err.txt; echo EXIT=\$?; sleep 60"
  tmx_wait "View All" || fail "$1: no message shown: $(tmx_text | head -3)"
}
row() { tmx_row "$1" | sed 's/ *$//'; }
quit() {  # LABEL STATUS
  tmx_keys M-x
  tmx_wait "EXIT=" || fail "$1: the viewer did not end"
  expect_eq "$(tmx_text | grep -o 'EXIT=[0-9]*')" "EXIT=${2:-0}" "$1: exit status"
}

for name in ru.modem RU.MODEM.sqd; do
  start "$name"
  expect_eq "$(row 2)" "From:   Sysop                           2:5020/1" "$name: From line"
  expect_eq "$(row 4)" "Subj:   Welcome" "$name: Subj line"
  tmx_row 5 | grep -q '^───' || fail "$name: no rule line under three header lines: $(tmx_row 5)"
  expect_eq "$(row 8)" "Привет, мир!" "$name: the text after the kludges"
  expect_eq "$(tmx_row 25 | cut -c1-26)" "View All - 1 of 4 (3 left)" "$name: every message"
  quit "$name" 0
done

# The .jdt cut inside the last text: three messages whole, the fourth up to
# the cut; the damage is said once the screen is back.
truncate -s -5 "$work/RU.MODEM.jdt"
start "RU.MODEM.jhr"
expect_eq "$(tmx_row 25 | cut -c1-26)" "View All - 1 of 4 (3 left)" "cut base: every message"
quit "cut base" 1
expect_eq "$(cat "$work/err.txt")" \
  "tamrix: RU.MODEM.jhr: message 4's text runs past the end of the .jdt" "cut base: what is said"

tmx_finish
