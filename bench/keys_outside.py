#!/usr/bin/env python3
"""The cost of a Right key (the next message drawn) as a user's terminal
sees it: the real program in an 80 x 25 tmux pane, its whole CPU (every
thread, ended ones included: /proc/PID/stat, in clock ticks, so many keys
are needed; the nanoseconds of the threads alive, /proc/PID/task/*/schedstat,
as a check; see process_cpu.py) and the bytes it wrote to the terminal (/proc/PID/io: wchar,
and the number of writes) over many keys, divided by the number of keys.

  - one at a time: each Right sent once the screen shows the message
    before it (the status bar's "N of");
  - in a burst: the same number of Right keys sent in one send-keys call.

Each run starts a new pane on the dump, so every run and every program
shows the same messages. With --peer, the other program runs in the same
loop, its runs interleaved with the first's.

    bench/keys_outside.py --program build/tamrix [--peer OTHER] --dump FILE
                          [--keys N] [--runs N]

Prints the medians per key: CPU in microseconds, bytes and writes.
"""

import argparse
import os
import re
import sys

from outside import STATUS_VIEW_ALL, Pane, median, settled_cpu
from process_cpu import HOW

STATUS_NUMBER = re.compile(r"View All - (\d+) of")


def shown_number(screen):
    match = STATUS_NUMBER.search(screen)
    return int(match.group(1)) if match else 0


def usage(pane):
    """CPU ns of the whole process, of its live threads, bytes written, write calls."""
    with open("/proc/%d/io" % pane.pid) as f:
        io = dict(line.split(": ") for line in f.read().splitlines())
    ticks, live = pane.clock.sample()
    return ticks, live, int(io["wchar"]), int(io["syscw"])


def per_key(before, after, keys):
    return tuple((a - b) / keys for a, b in zip(after, before))


def run_once(program, dump, keys):
    pane = Pane("%s %s" % (program, dump), os.path.dirname(dump))
    try:
        pane.wait_for(STATUS_VIEW_ALL, timeout=600)
        settled_cpu(pane)
        before = usage(pane)
        for number in range(2, keys + 2):
            pane.keys("Right")
            pane.wait_until(lambda screen, n=number: shown_number(screen) == n)
        settled_cpu(pane)
        single = per_key(before, usage(pane), keys)

        before = usage(pane)
        pane.tmux("send-keys", "-t", "main", "-N", str(keys), "Right")
        pane.wait_until(lambda screen: shown_number(screen) == 2 * keys + 1)
        settled_cpu(pane)
        burst = per_key(before, usage(pane), keys)
        return single, burst
    finally:
        pane.close()


def report(name, results):
    for label, index in (("one at a time", 0), ("burst", 1)):
        cpu, live, wchar, writes = (median([r[index][i] for r in results]) for i in range(4))
        print("%-8s %-14s CPU %6.1f us/key (live threads %6.1f)  %6.0f bytes/key  %4.2f writes/key"
              % (name, label, cpu / 1e3, live / 1e3, wchar, writes), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--peer", help="another build of the program, measured alike")
    parser.add_argument("--dump", required=True)
    parser.add_argument("--keys", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    dump = os.path.abspath(args.dump)
    programs = {"program": os.path.abspath(args.program)}
    if args.peer:
        programs["peer"] = os.path.abspath(args.peer)
    results = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, program in programs.items():
            results[name].append(run_once(program, dump, args.keys))
    print(HOW)
    for name in programs:
        report(name, results[name])


if __name__ == "__main__":
    sys.exit(main())
