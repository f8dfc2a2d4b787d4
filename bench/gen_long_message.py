#!/usr/bin/env python3
"""Write a dump of one message with a very long body (CR LF line ends).

Usage:
    gen_long_message.py [--lines N] --out FILE

    --lines N   body lines of the message (default 10000000)
    --out FILE  output file

Body line i (1-based) reads "i: " and a sentence padded to 55 characters;
every tenth line is quoted ("> " in front), and line N - 2 ends with the
word "needlework", found nowhere else: it is the last line the viewer
shows, as the index counts two lines fewer in a message's body than it has. With the default 10 million lines
the file is about 580 MB.
"""
import argparse

SENTENCE = "the quick brown fox jumps over the lazy dog again and again"
HEADER = ("Lead line\r\n\x0c\xc4\xc4\xc4 long\r\nFrom:   Writer\r\nTo:     Reader\r\n"
          "Subj:   The longest message\r\nDate:   23 Dec 26\r\n")


def line(i):
    text = ("> " if i % 10 == 0 else "") + "%d: %s" % (i, SENTENCE)
    return text[:55]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lines", type=int, default=10_000_000)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    block = 100_000
    with open(args.out, "wb") as out:
        out.write(HEADER.encode("latin-1"))
        for first in range(1, args.lines + 1, block):
            last = min(first + block, args.lines + 1)
            lines = [line(i) for i in range(first, last)]
            if first <= args.lines - 2 < last:
                lines[args.lines - 2 - first] += " needlework"
            out.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


if __name__ == "__main__":
    main()
