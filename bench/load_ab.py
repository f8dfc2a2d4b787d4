#!/usr/bin/env python3
"""The load of one dump by two or more builds of tamrix-replay, against
wc -l, in one loop: each run of every program interleaved with the
others', so that all see the same machine and the same page cache.

    bench/load_ab.py --program NAME=PATH [--program NAME=PATH ...]
                     [--keys NAME=KEYS ...] --dump FILE [--runs N]

tamrix-replay with no keys loads the dump, links it and ends; with --keys
the program of that name types them first (tamrix-replay's --keys-text,
Alt-X added), so that two names of one program measure what the keys
cost. Every CPU
figure is that of the whole process, every thread, ended ones included
(its rusage, process_cpu.py). Prints each program's minimum and median
and their ratios to the first program's and to wc -l's. Under
`taskset -c N` everything runs on one processor, and the load on one
thread (it uses as many as the process may use).
"""

import argparse
import os
import sys

from outside import median, run_peer
from process_cpu import HOW, run


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True, help="NAME=PATH")
    parser.add_argument("--keys", action="append", default=[], help="NAME=KEYS")
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    dump = os.path.abspath(args.dump)
    keys = dict(named.split("=", 1) for named in args.keys)
    commands = {}
    for named in args.program:
        name, path = named.split("=", 1)
        typed = (keys[name] + " M-x") if name in keys else "M-x"
        commands[name] = [os.path.abspath(path), "--size", "80x25", "--keys-text", typed, dump]
    commands["wc -l"] = ["wc", "-l", dump]
    with open(dump, "rb") as f:  # into the page cache
        while f.read(1 << 24):
            pass

    cpus = {name: [] for name in commands}
    for _ in range(args.runs):
        for name, argv in commands.items():
            cpus[name].append((run_peer if name == "wc -l" else run)(argv)[0])

    print("%s: %.1f MB, %d runs each, interleaved; %s; load average %s" %
          (os.path.basename(dump), os.path.getsize(dump) / 1e6, args.runs, HOW,
           " ".join("%.1f" % a for a in os.getloadavg())))
    first = next(iter(commands))
    base_min, base_median = min(cpus[first]), median(cpus[first])
    wc_min, wc_median = min(cpus["wc -l"]), median(cpus["wc -l"])
    for name, values in cpus.items():
        low, mid = min(values), median(values)
        print("%-12s CPU min %8.2f ms  median %8.2f ms  (%s: %.3f / %.3f; wc -l: %.2f / %.2f)" %
              (name, low * 1e3, mid * 1e3, first, low / base_min, mid / base_median,
               low / wc_min, mid / wc_median))


if __name__ == "__main__":
    sys.exit(main())
