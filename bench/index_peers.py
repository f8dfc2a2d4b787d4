#!/usr/bin/env python3
"""Indexing as a user gets it, against wc -l and cat on the same file in the
same run (each run of every tool interleaved with the others, so that all
see the same machine and the same page cache):

  - the first screen: the real program in a tmux pane, ended with Esc once
    the screen shows "View All" and it waits for a key; the CPU of that
    whole run (the terminal's own start and the quit included);
  - the same with the dump piped in (`cat dump | tamrix -`, cat's CPU
    included), against `cat dump | wc -l`, both timed alike;
  - loading and linking: tamrix-replay with no keys, whose whole CPU, wall
    time and peak memory come from its rusage.

    bench/index_peers.py --program build/tamrix --replay build/tamrix-replay
                         --dump FILE [--runs N] [--no-screen]
    bench/index_peers.py --program build/tamrix --dump FILE --piped-only
                         [--other-program OTHER/tamrix]

--piped-only runs the piped measure alone; --other-program adds another
build's piped run to the same loop, alternated with this one's.

Under `taskset -c N` everything runs on one processor, and the index is
built by a single thread (it uses as many as the process may use).

Every CPU figure is that of the whole process (the pipeline's processes),
every thread, ended ones included (process_cpu.py). Prints the medians and
the ratios to wc -l.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

from outside import STATUS_VIEW_ALL, Pane, median, run_peer, settled_cpu
from process_cpu import HOW, run, timed_argv, timed_seconds


def first_screen(program, dump, piped=False):
    """CPU seconds of a run to the first screen and Esc, and the wall time
    to the first screen; piped: the dump comes through cat and a pipe."""
    if piped:
        pane = Pane([program, "-"], os.path.dirname(dump), pipe_from=dump)
    else:
        pane = Pane([program, dump], os.path.dirname(dump), timed=True)
    try:
        wall, _ = pane.wait_for(STATUS_VIEW_ALL, timeout=600)
        settled_cpu(pane)
        return pane.cpu_at_quit(), wall
    finally:
        pane.close()


def piped_peer(dump):
    """CPU and wall seconds of `cat dump | wc -l`, timed as the piped screen is."""
    with tempfile.NamedTemporaryFile(suffix=".cpu") as report:
        _, wall = run(timed_argv(["wc", "-l"], report.name, pipe_from=dump))
        return timed_seconds(report.name), wall


def replay(replay_program, dump, extra):
    """CPU, wall seconds and peak KB of one headless load and link. The peak
    comes from GNU time: the rusage of a child forked from this interpreter
    counts the interpreter's pages too."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as peak:
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", replay_program, "--size", "80x25",
                                  "--keys-text", "M-x", *extra, dump], stdout=out, stderr=peak)
        _, _, usage = os.wait4(child.pid, 0)
        peak.seek(0)
        kb = int(peak.read().split()[-1])
    return usage.ru_utime + usage.ru_stime, time.perf_counter() - start, kb


def piped_only(args):
    """The piped measure alone, each run of every program alternated."""
    dump = os.path.abspath(args.dump)
    programs = {"piped": os.path.abspath(args.program)}
    if args.other_program:
        programs["other piped"] = os.path.abspath(args.other_program)
    results = {name: [] for name in [*programs, "cat | wc -l"]}
    for _ in range(args.runs):
        for name, program in programs.items():
            results[name].append(first_screen(program, dump, piped=True)[0])
        results["cat | wc -l"].append(piped_peer(dump)[0])
    print("%s: %.1f MB, %d runs; %s; load average %.2f" %
          (os.path.basename(dump), os.path.getsize(dump) / 1e6, args.runs, HOW,
           os.getloadavg()[0]))
    peer = median(results["cat | wc -l"])
    for name, cpus in results.items():
        print("%-12s CPU median %9.2f ms, least %9.2f ms (%.2f x cat | wc -l)" %
              (name, median(cpus) * 1e3, min(cpus) * 1e3, median(cpus) / peer))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--replay")
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--no-screen", action="store_true", help="skip the tmux measure")
    parser.add_argument("--replay-option", action="append", default=[],
                        help="an option for tamrix-replay (repeatable)")
    parser.add_argument("--piped-only", action="store_true",
                        help="only the dump piped in, against cat | wc -l")
    parser.add_argument("--other-program", help="another build, piped in the same loop")
    args = parser.parse_args()
    if args.piped_only:
        return piped_only(args)
    if not args.replay:
        parser.error("--replay is needed unless --piped-only")
    dump = os.path.abspath(args.dump)
    program = os.path.abspath(args.program)
    replay_program = os.path.abspath(args.replay)
    peers = {"wc -l": ["wc", "-l", dump], "cat": ["cat", dump]}
    with open(dump, "rb") as f:  # into the page cache
        while f.read(1 << 24):
            pass

    results = {name: ([], []) for name in ["screen", "piped", "cat | wc -l", "load+link", *peers]}
    peak = []

    def add(name, cpu_and_wall):
        results[name][0].append(cpu_and_wall[0])
        results[name][1].append(cpu_and_wall[1])

    for _ in range(args.runs):
        if not args.no_screen:
            add("screen", first_screen(program, dump))
            add("piped", first_screen(program, dump, piped=True))
            add("cat | wc -l", piped_peer(dump))
        cpu, wall, kb = replay(replay_program, dump, args.replay_option)
        results["load+link"][0].append(cpu)
        results["load+link"][1].append(wall)
        peak.append(kb)
        for name, argv in peers.items():
            cpu, wall = run_peer(argv)
            results[name][0].append(cpu)
            results[name][1].append(wall)

    size = os.path.getsize(dump)
    print("%s: %.1f MB, %d runs; %s" % (os.path.basename(dump), size / 1e6, args.runs, HOW))
    wc_cpu, wc_wall = (median(v) for v in results["wc -l"])
    for name, (cpus, walls) in results.items():
        if not cpus:
            continue
        cpu, wall = median(cpus), median(walls)
        print("%-10s CPU %9.2f ms (%.2f x wc -l)  wall %9.2f ms (%.2f x wc -l)" %
              (name, cpu * 1e3, cpu / wc_cpu, wall * 1e3, wall / wc_wall))
    if results["piped"][0]:
        ratio = median(results["piped"][0]) / median(results["cat | wc -l"][0])
        print("piped screen CPU: %.2f x cat | wc -l" % ratio)
    print("peak memory of load+link: %.1f MB" % (median(peak) / 1024))


if __name__ == "__main__":
    sys.exit(main())
