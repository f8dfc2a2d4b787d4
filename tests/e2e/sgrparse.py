#!/usr/bin/env python3
"""Reads a tmux `capture-pane -p -e` screen on standard input and prints the
style of the cells asked for, one line each: "FG BG BOLD BLINK", colours as
numbers 0-255 or "d" for the default, BOLD and BLINK as 0 or 1; with
--attributes, "BOLD BLINK REVERSE" instead.

    sgrparse.py [--attributes] ROW:COL ...     rows and columns 1-based

capture-pane -e writes only the changes of style, and the style carries on
from one line to the next. Shift-out/shift-in (line drawing) take no column.
"""
import re
import sys

SEQUENCE = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])|[\x0e\x0f]|(.)", re.S)


class Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = "d"
        self.bg = "d"
        self.bold = 0
        self.blink = 0
        self.reverse = 0

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                setattr(self, "fg" if code == 38 else "bg", codes[i + 2])
                i += 3
                continue
            if code == 0:
                self.reset()
            elif code == 1:
                self.bold = 1
            elif code == 22:
                self.bold = 0
            elif code == 5:
                self.blink = 1
            elif code == 25:
                self.blink = 0
            elif code == 7:
                self.reverse = 1
            elif code == 27:
                self.reverse = 0
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif code == 39:
                self.fg = "d"
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif code == 49:
                self.bg = "d"
            elif 90 <= code <= 97:
                self.fg = code - 90 + 8
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            i += 1

    def text(self):
        return f"{self.fg} {self.bg} {self.bold} {self.blink}"

    def attributes(self):
        return f"{self.bold} {self.blink} {self.reverse}"


def cells(screen, describe=Style.text):
    """Maps (row, col) to the style text of every character cell."""
    style = Style()
    result = {}
    for row, line in enumerate(screen.split("\n"), start=1):
        col = 0
        for match in SEQUENCE.finditer(line):
            if match.group(2) == "m":
                style.apply(match.group(1))
            elif match.group(3) is not None:
                col += 1
                result[(row, col)] = describe(style)
    return result


def main():
    args = sys.argv[1:]
    describe = Style.text
    if args and args[0] == "--attributes":
        describe = Style.attributes
        args = args[1:]
    styles = cells(sys.stdin.read(), describe)
    for cell in args:
        row, col = (int(n) for n in cell.split(":"))
        print(styles.get((row, col), "none"))


if __name__ == "__main__":
    main()
