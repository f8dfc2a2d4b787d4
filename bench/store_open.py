#!/usr/bin/env python3
"""Opening a Squish and a JAM base against the same messages as a plain
dump, as a user gets it (each run of the three interleaved, so that all see
the same machine and the same page cache):

  - the first screen: the real program in a tmux pane, the wall time from
    the pane's start until the screen shows "View All" (loading and linking
    done), and the CPU of the whole run (every thread, ended ones
    included) once Esc has ended it there;
  - the whole process headless: tamrix-replay with no keys (prepare, load,
    link, end), its CPU and wall time and its peak memory (GNU time).

    bench/store_open.py --program build/tamrix --replay build/tamrix-replay
                        --dump FILE --base DIR/NAME [--runs N]

The bases are gen_store.py's from the dump (NAME.sqd, NAME.jhr). Prints the
medians and the ratios to the dump.
"""

import argparse
import os
import sys

from index_peers import first_screen, replay
from outside import median
from process_cpu import HOW

KINDS = ("dump", "Squish", "JAM")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--base", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    base = os.path.abspath(args.base)
    files = dict(zip(KINDS, (os.path.abspath(args.dump), base + ".sqd", base + ".jhr")))
    screens = {kind: [] for kind in KINDS}
    headless = {kind: [] for kind in KINDS}
    for _ in range(args.runs):
        for kind in KINDS:
            screens[kind].append(first_screen(os.path.abspath(args.program), files[kind]))
            headless[kind].append(replay(os.path.abspath(args.replay), files[kind], []))
    print(HOW)
    dump_wall = median([wall for _, wall in screens["dump"]])
    dump_replay = median([wall for _, wall, _ in headless["dump"]])
    for kind in KINDS:
        wall = median([wall for _, wall in screens[kind]])
        cpu = median([cpu for cpu, _ in screens[kind]])
        replay_cpu = median([cpu for cpu, _, _ in headless[kind]])
        replay_wall = median([wall for _, wall, _ in headless[kind]])
        peak = median([kb for _, _, kb in headless[kind]])
        print("%-6s %-40s first screen: wall %7.0f ms (%.2f x), CPU %7.0f ms; "
              "headless: wall %7.0f ms (%.2f x), CPU %7.0f ms, peak %6.1f MB"
              % (kind, os.path.basename(files[kind]), wall * 1000, wall / dump_wall, cpu * 1000,
                 replay_wall * 1000, replay_wall / dump_replay, replay_cpu * 1000, peak / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
