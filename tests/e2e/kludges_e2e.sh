#!/usr/bin/env bash
# The real tamrix binary in a real terminal (tmux, 80 x 25): K hides a
# message's kludge and SEEN-BY lines and shows them again; the header stays,
# the rule line's percentage counts the lines shown, and a search for a word
# found only in a kludge finds nothing while they are hidden.
#
#   kludges_e2e.sh PATH-TO-tamrix
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tmux_lib.sh
source "$here/tmux_lib.sh"
tmx_require
tamrix=$(realpath "${1:?usage: kludges_e2e.sh TAMRIX}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrix-kludges-e2e.XXXXXX")
trap 'tmx_cleanup; rm -rf "$work"' EXIT

# One echomail message as a tosser writes it: kludges on top, text, the
# tearline and origin, SEEN-BY and PATH at the bottom; 30 text lines, so
# that hiding its 6 other lines changes what the window shows.
python3 - "$work/echo.msg" <<'PY'
import sys
body = ["\x01MSGID: 2:5020/1.7 5f3a01c2", "\x01REPLY: 2:5020/9 5f39ffe0",
        "\x01PID: GED+LNX 1.1.5", "\x01CHRS: CP866 2", "Hello All!", ""]
body += ["Text line %d of the message." % i for i in range(1, 29)]
body += ["--- GoldED+/LNX 1.1.5", " * Origin: Somewhere (2:5020/1.7)",
         "SEEN-BY: 5020/1 9 52", "\x01PATH: 5020/1"]
head = ["Lead line", "\x0c\xc4\xc4\xc4 1", "From:   Writer", "To:     All",
        "Subj:   Kludges", "Date:   31 Dec 26"]
# The index leaves out the file's last two lines.
lines = head + body + ["", ""]
open(sys.argv[1], "wb").write(("\r\n".join(lines) + "\r\n").encode("latin-1"))
PY

body_row() {  # N: the Nth row of the body band, found under the header's rule
  tmx_text | awk -v n="$1" 'found && ++k == n { print; exit } /^─/ && !found { found = 1 }'
}
rule_line() { tmx_text | grep -m1 '^─'; }
first_body_is() { case "$(body_row 1)" in "$1"*) return 0 ;; esac; return 1; }

tmx_start "cd $work && env TERM=tmux-256color $tamrix echo.msg; echo EXIT=\$?; sleep 60"
tmx_wait "Tamrix v" || fail "the viewer did not start: $(tmx_text | head -3)"
tmx_poll 5 first_body_is "☺MSGID: 2:5020/1.7" ||
  fail "the kludges are not shown at the start: $(body_row 1)"
shown=$(rule_line)
tmx_has_text "From:   Writer" || fail "no header"

tmx_keys K
tmx_poll 5 first_body_is "Hello All!" || fail "K did not hide the kludges: $(body_row 1)"
tmx_has_text "MSGID" && fail "a kludge is still shown"
tmx_has_text "From:   Writer" || fail "the header changed with K"
hidden=$(rule_line)
[ "$hidden" != "$shown" ] || fail "the percentage did not change: $hidden"
tmx_keys End
tmx_poll 5 tmx_has_text " * Origin: Somewhere" || fail "End did not reach the origin line"
tmx_has_text "SEEN-BY" && fail "End shows a SEEN-BY line"
tmx_has_text "PATH:" && fail "End shows a PATH kludge"
case "$(rule_line)" in *"100%"*) ;; *) fail "End is not at 100%: $(rule_line)" ;; esac

# A word found only in a kludge: not found while they are hidden.
tmx_keys S
tmx_wait "Search" || fail "no search prompt"
tmx_keys -l "5f3a01c2"
tmx_keys Enter
tmx_wait "Not found" || fail "a match in a hidden kludge was found: $(tmx_text | tail -1)"
tmx_keys Escape
tmx_poll 5 tmx_has_text "View All" || fail "the prompt did not close"

# K keeps the line at the window's top: the kludges above it are off screen.
tmx_keys Home
tmx_poll 5 first_body_is "Hello All!" || fail "Home: $(body_row 1)"
tmx_keys K
rule_has_up_arrow() { case "$(rule_line)" in *"↑"*) return 0 ;; esac; return 1; }
tmx_poll 5 rule_has_up_arrow || fail "K did not show the kludges above the top again: $(rule_line)"
first_body_is "Hello All!" || fail "K moved the top line: $(body_row 1)"
tmx_keys Home
tmx_poll 5 first_body_is "☺MSGID: 2:5020/1.7" || fail "the kludges are not back on top: $(body_row 1)"
[ "$(rule_line)" = "$shown" ] || fail "the rule line differs from the start's: $(rule_line)"
tmx_keys S
tmx_wait "Search" || fail "no search prompt"
tmx_keys -l "5f3a01c2"
tmx_keys Enter
tmx_wait "View searched" || fail "the match in a shown kludge was not found: $(tmx_text | tail -1)"
tmx_keys Escape
tmx_keys M-x
tmx_wait "EXIT=0" || fail "the viewer did not end: $(tmx_text | tail -3)"
tmx_finish
