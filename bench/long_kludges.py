#!/usr/bin/env python3
"""Times K (kludge lines hidden and shown again) on one message of very
many lines as a user gets it: the real program in a tmux pane (see
outside.py), wall time from the key to the screen that shows the result
and the CPU of the whole process until it settles (every thread, ended
ones included; see process_cpu.py), at the message's top and at its end.

    bench/long_kludges.py --program build/tamrix [--peer OTHER] [--lines N] [--runs N]

The message (written into a temporary folder) is gen_long_message.py's,
its body opened by MSGID and PID kludge lines and closed by a SEEN-BY line
and a PATH kludge, as echomail is. Its line marks are found (the CPU
settled) before each measure. With --peer, the two programs take turns
on the same message, run by run.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from long_message import new_pane  # noqa: E402
from outside import median, settled_cpu  # noqa: E402
from process_cpu import HOW, ProcessClock  # noqa: E402

OPENING = b"\x01MSGID: 2:5020/1 12345678\r\n\x01PID: bench\r\n"
CLOSING = b"SEEN-BY: 5020/1 2 3\r\n\x01PATH: 5020/1\r\n"


def write_message(work, lines):
    """gen_long_message.py's message with kludges at both ends of its body."""
    plain = os.path.join(work, "plain.msg")
    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "gen_long_message.py"),
                    "--lines", str(lines), "--out", plain], check=True)
    dump = os.path.join(work, "kludged.msg")
    with open(plain, "rb") as source, open(dump, "wb") as target:
        head = source.read(1 << 16)
        body = head.index(b"\r\n1: ") + 2  # the body's first line
        target.write(head[:body] + OPENING + head[body:])
        while True:
            piece = source.read(1 << 24)
            if not piece:
                break
            target.write(piece)
        # Two lines more, which the index leaves unshown at the dump's end.
        target.write(CLOSING + b"--- tear\r\n\r\n")
    os.unlink(plain)
    return dump


def timed_change(pane, key):
    """CPU seconds until the process settles and wall seconds until the
    screen changes after key."""
    before_screen = pane.text()
    before = settled_cpu(pane)
    pane.keys(key)
    wall, _ = pane.wait_until(lambda s: s != before_screen)
    return ProcessClock.between(before, settled_cpu(pane)) / 1e9, wall


def measure(program, dump, work, results):
    """One run of program: the keys in turn, each timed into results."""
    pane = new_pane("%s %s" % (program, dump), work)
    try:
        pane.wait_until(lambda s: "View All - " in s, timeout=600)
        for name, key in [("K at the top, hidden", "K"), ("K at the top, shown", "K"),
                          ("End", "End"), ("K at the end, hidden", "K"),
                          ("K at the end, shown", "K")]:
            results.setdefault(name, []).append(timed_change(pane, key))
    finally:
        pane.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--peer", help="a second program, measured in turn with the first")
    parser.add_argument("--lines", type=int, default=10_000_000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in [args.program] + ([args.peer] if args.peer else [])]
    work = tempfile.mkdtemp(prefix="tamrix-kludges-")
    try:
        dump = write_message(work, args.lines)
        results = {}
        for _ in range(args.runs):
            for program in programs:
                measure(program, dump, work, results.setdefault(program, {}))
        print("%d lines, %d bytes; %s" % (args.lines, os.path.getsize(dump), HOW))
        for program in programs:
            print(program)
            for name, values in results[program].items():
                walls = [w for _, w in values]
                print("  %-22s wall %8.1f ms (least %8.1f)  CPU %8.1f ms" %
                      (name, median(walls) * 1e3, min(walls) * 1e3,
                       median([c for c, _ in values]) * 1e3))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
