#!/usr/bin/env python3
"""Give every message of a dump MSGID and REPLY kludge lines, for measuring
the load and the contents list's reply order on echomail.

    gen_replies.py --dump IN --out OUT [--seed S] [--header-lines N]

The dump is one gen_dump.py writes (CR LF line ends, separator lines that
begin with 0x0C 0xC4, N + 1 header lines after each, 3 by default). Each
body gets "\\x01MSGID: 2:5020/<n> <hex>" and "\\x01REPLY: ..." as its first
lines; most replies answer one of the 50 messages before, some a message
that is not in the dump, so that trees of every depth and lone roots occur.
The same arguments always give byte-identical output.
"""
import argparse
import random

SEPARATOR = b"\x0c\xc4"


def msgid(number):
    return b"2:5020/%d %08x" % (number % 997, number * 2654435761 % 2**32)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dump", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--header-lines", type=int, default=3)
    args = parser.parse_args()
    rand = random.Random(args.seed)
    with open(args.dump, "rb") as source:
        lines = source.read().split(b"\r\n")
    out = []
    number = 0
    pending = -1  # header lines left before the body of the current message
    for line in lines:
        out.append(line)
        if line.startswith(SEPARATOR) and pending < 0:
            pending = args.header_lines + 1
            continue
        if pending > 0:
            pending -= 1
            if pending == 0:
                answered = number - 1 - rand.randrange(50) if rand.random() < 0.9 else -1 - number
                out.append(b"\x01MSGID: " + msgid(number))
                out.append(b"\x01REPLY: " + msgid(answered))
                out.append(b"\x01PID: gen_replies")
                number += 1
                pending = -1
    with open(args.out, "wb") as target:
        target.write(b"\r\n".join(out))


if __name__ == "__main__":
    main()
