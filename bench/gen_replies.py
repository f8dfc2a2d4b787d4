#!/usr/bin/env python3
"""Give every message of a dump MSGID and REPLY kludge lines, for measuring
the load and the contents list's reply order on echomail.

    gen_replies.py --dump IN --out OUT [--seed S] [--header-lines N]
    gen_replies.py --messages N --out OUT [--seed S]

The dump is one gen_dump.py writes (CR LF line ends, separator lines that
begin with 0x0C 0xC4, N + 1 header lines after each, 3 by default). Each
body gets "\\x01MSGID: 2:5020/<n> <hex>" and "\\x01REPLY: ..." as its first
lines; most replies answer one of the 50 messages before, some a message
that is not in the dump, so that trees of every depth and lone roots occur.
With --messages it writes a dump of its own instead: a lead line and N
messages of about 118 bytes (a separator line, From, To, Subj and date
lines, the two kludges and one text line), for measuring the reply order on
many messages with little else to read.
The same arguments always give byte-identical output.
"""
import argparse
import random

SEPARATOR = b"\x0c\xc4"


def msgid(number):
    return b"2:5020/%d %08x" % (number % 997, number * 2654435761 % 2**32)


def answered_by(rand, number):
    """The message number answers: mostly one of the 50 before, else one
    that is not in the dump."""
    return number - 1 - rand.randrange(50) if rand.random() < 0.9 else -1 - number


def write_small(out, count, rand):
    with open(out, "wb") as target:
        target.write(b"lead\r\n")
        for first in range(0, count, 10000):
            target.write(b"".join(
                b"\x0c\xc4 %d\r\nFrom:   A%d\r\nTo:     B\r\nSubj:   s%d\r\ndate\r\n"
                b"\x01MSGID: %s\r\n\x01REPLY: %s\r\ntext\r\n"
                % (n, n % 50, n % 1000, msgid(n), msgid(answered_by(rand, n)))
                for n in range(first, min(first + 10000, count))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dump")
    parser.add_argument("--messages", type=int)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--header-lines", type=int, default=3)
    args = parser.parse_args()
    rand = random.Random(args.seed)
    if args.messages is not None:
        write_small(args.out, args.messages, rand)
        return
    if args.dump is None:
        parser.error("--dump or --messages is needed")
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
                answered = answered_by(rand, number)
                out.append(b"\x01MSGID: " + msgid(number))
                out.append(b"\x01REPLY: " + msgid(answered))
                out.append(b"\x01PID: gen_replies")
                number += 1
                pending = -1
    with open(args.out, "wb") as target:
        target.write(b"\r\n".join(out))


if __name__ == "__main__":
    main()
