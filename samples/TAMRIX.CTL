; TAMRIX.CTL - settings of the Tamrix message viewer
;
; Tamrix reads this file from the current directory, or else from the
; directory the program itself is in. Without a control file it uses the
; fourteen values below; the settings at the end give FidoNet's lines
; colours of their own, which without them look like text. Edit to taste.
;
; A line that begins with ';' is a comment; comments may stand before any
; value. The fourteen values follow in a fixed order, one line each: nine
; colours, the separator, four numbers. Every line that is not a comment,
; an empty one too, is the next value, so leave no empty lines.
;
; Colours are PC text attributes. Only the second and third characters of
; a colour line count: two hex digits (0-9, upper-case A-F), the background
; first, then the foreground. Here they are written as $XY.
;   0 black     4 red         8 dark grey    C light red
;   1 blue      5 magenta     9 light blue   D light magenta
;   2 green     6 brown       A light green  E yellow
;   3 cyan      7 light grey  B light cyan   F white
; A background of 8 to F is the background 0 to 7 with blinking text.
;
; 1. Title bar, status bar, prompts and progress boxes (white on blue)
$1F
; 2. Message text (light grey on black)
$07
; 3. Header lines: From, To, Subj (light grey on black)
$07
; 4. Rule line above the text, with its marks, arrows and percentage
;    (light blue on black)
$09
; 5. Quoted lines: a line that begins with '>' or whose first word ends
;    with '>' (yellow on black)
$0E
; 6. Search matches in the text (blinking white on black)
$8F
; 7. Help window (light grey on black)
$07
; 8. Contents list (light grey on black)
$07
; 9. Selection bar of the contents list (white on blue)
$1F
; 10. Separator: every message of the dump begins with a line that starts
;     with these characters. The whole line counts, byte for byte, blanks
;     at its end included, and it cannot begin with ';'. The default is a
;     form feed (0x0C) followed by a single horizontal line (0xC4).
Ä
; The last four values are numbers: decimal (an optional + or - first) or
; hexadecimal after '$'. Blanks may stand before a number but nothing
; after it; anything else reads as 0. Only the low eight bits count, so
; 300 reads as 44.
;
; 11. Header lines after the separator line (From, To and Subj)
3
; 12. Lines at the start of the dump that belong to no message
1
; 13. Header lines before the From line
0
; 14. Column where the value of a From, To or Subj line starts
9
; Settings beyond the fourteen values follow a line that holds [tamrix]:
; one "name = value" a line, names in any letter case, ';' starting a
; comment. A setting Tamrix does not know stops its start with the line
; and why. The colours below are written as the colour lines are.
[tamrix]
; Kludge lines (control lines that begin with the byte 0x01) and SEEN-BY
; lines: shown or hidden at the start.
kludges = shown
kludgeColour = $08     ; dark grey
seenbyColour = $08     ; dark grey
; The tearline ("--- ...") and the origin line (" * Origin: ...")
tearlineColour = $0B   ; light cyan
originColour = $0B     ; light cyan
; Quotes of a quote: a first word with two '>' or more (IP>>, XX>>>)
quote2Colour = $0A     ; light green
; The most a temporary copy of a stream or compressed dump may hold
; maxCopy = 20G
