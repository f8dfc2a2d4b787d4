#!/usr/bin/env bash
# The real tamrix binary in a real terminal (tmux, 80 x 25) on a dump whose
# messages are in pages of their own, each named by its CHRS kludge: the
# header and the body of each show in Cyrillic (or as '?' where CP866
# lacks the letter), the contents list shows the converted senders, a
# search finds a word in every page, and F selects the same sender
# whatever page its message is in.
#
#   pages_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: pages_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-pages-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT

python3 - "$work/mixed.msg" <<'PY'
import sys
# (CHRS kludge lines, page the message is written in, sender)
messages = [
    ([], "cp866", "Женя Иванов"),
    (["\x01CHRS: UTF-8 4"], "utf-8", "Женя Иванов"),
    (["\x01CHRS: CP1251 2"], "cp1251", "Женя Иванов"),
    (["\x01CHRS: KOI8-R 2"], "koi8_r", "Женя Иванов"),
    (["\x01CHRS: IBMPC 2", "\x01CODEPAGE: 437"], "cp437", "Jörg Müller"),
    (["\x01CHRS: UTF-8 4"], "utf-8", "Kälö Жук"),
]
out = "Lead line\r\n".encode("cp866")
def lines(texts, page):
    return "".join(t + "\r\n" for t in texts).encode(page)
for n, (kludges, page, sender) in enumerate(messages, 1):
    text = "Привет, мир! Page %s." % page if page != "cp437" else "Grüße 10° from %s." % page
    head = ["From:   " + sender, "To:     All", "Subj:   Pages %d" % n, "Date:   1 Jan 27"]
    # The separator, then the header and the text in the message's page.
    out += lines(["\x0c\xc4\xc4\xc4 %d" % n], "latin-1") + lines(head, page)
    out += lines(kludges, "ascii") + lines([text, "", "--- test"], page)
out += b"\r\n\r\n"
open(sys.argv[1], "wb").write(out)
PY

header_from() { tmx_row 2 | sed "s/ *$//"; }
body_has() { tmx_has_text "$1"; }

tmx_start "cd $work && env TERM=tmux-256color $tamrix mixed.msg; echo EXIT=\$?; sleep 60"
tmx_wait "Tamrix v" || fail "the viewer did not start: $(tmx_text | head -3)"
for n in 1 2 3 4; do
  tmx_poll 5 tmx_has_text "Subj:   Pages $n" || fail "message $n is not shown: $(tmx_text | head -4)"
  [ "$(header_from)" = "From:   Женя Иванов" ] ||
    fail "message $n's sender reads: $(header_from)"
  body_has "Привет, мир!" || fail "message $n's text reads: $(tmx_text | sed -n 6,9p)"
  tmx_keys Right
done
tmx_poll 5 tmx_has_text "Subj:   Pages 5" || fail "message 5 is not shown"
[ "$(header_from)" = "From:   J?rg M?ller" ] || fail "the CP437 sender reads: $(header_from)"
body_has "Gr??e 10° from cp437." || fail "the CP437 text reads: $(tmx_text | sed -n 6,9p)"
tmx_keys Right
tmx_poll 5 tmx_has_text "Subj:   Pages 6" || fail "message 6 is not shown"
[ "$(header_from)" = "From:   K?l? Жук" ] || fail "the UTF-8 sender reads: $(header_from)"

# The contents list: the senders converted.
tmx_keys L
tmx_poll 5 tmx_has_text "K?l? Жук" || fail "the contents list: $(tmx_text | sed -n 5,12p)"
[ "$(tmx_text | grep -c 'Женя Иванов')" -eq 4 ] ||
  fail "the contents list does not show the four senders alike: $(tmx_text | sed -n 5,12p)"
tmx_keys Escape
tmx_poll 5 tmx_has_text "Привет, мир! Page utf-8." || fail "the list did not close"

# A word typed in the terminal is found in every page that holds it: all
# but the CP437 message.
tmx_keys S
tmx_wait "Search" || fail "no search prompt"
tmx_keys -l "мир"
tmx_keys Enter
tmx_wait "of 5" || fail "the search did not find the five messages: $(tmx_text | tail -1)"
tmx_keys Escape
tmx_poll 5 tmx_has_text "View All" || fail "the selection was not left"

# F on the UTF-8 message selects the sender in every page.
tmx_keys C-Home
tmx_keys Right
tmx_poll 5 tmx_has_text "Subj:   Pages 2" || fail "message 2 is not shown again"
tmx_keys F
tmx_wait "of 4" || fail "F did not select the four messages: $(tmx_text | tail -1)"
tmx_keys Escape
tmx_keys M-x
tmx_wait "EXIT=0" || fail "the viewer did not end: $(tmx_text | tail -3)"
tmx_finish
