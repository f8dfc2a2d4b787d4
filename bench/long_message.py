#!/usr/bin/env python3
"""Times Tamrix on one message of very many lines as a user gets it: the
real program in a tmux pane (see outside.py), wall time from the start or
the key to the screen that shows the result, the CPU of the whole process
(every thread, ended ones included; see process_cpu.py), and the peak memory (VmHWM) of the process, against `wc -l` on the same file in the
same run, and the first screen against `less` on the same file.

    bench/long_message.py --program build/tamrix [--dump FILE] [--lines N]
                          [--runs N]

Without --dump the message is written by gen_long_message.py into a
temporary folder (N lines, 10 million by default, about 580 MB). Prints the
time to the first screen, to the end of the pass that maps the message's
lines, End, PgUp, Home, a search for the last line's word and saving the
message (against `cat message > file` too), End typed as soon as the first screen shows (in a run of its own,
before the lines are mapped), and the peak memory once all of them ran, then the peak memory of
the program on a message of 100 lines for comparison.

With --first-screen-only, each run times the first screen alone: the program's,
then that of each --against build (the same message), then `less`'s, and the
script prints the medians, the minima and the ratios to `less`.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outside import Pane, median, run_peer, settled_cpu  # noqa: E402
from process_cpu import HOW, ProcessClock  # noqa: E402

WORD = "needlework"


def first_line_shown(screen):
    """The number that begins the first body row (row 6 of 25), or None."""
    row = screen.split("\n")[5].lstrip("> ")
    head = row.split(":", 1)[0]
    return int(head) if head.isdigit() else None


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def new_pane(command, cwd):
    """A Pane, once the tmux server of the one closed before has gone."""
    for _ in range(50):
        try:
            return Pane(command, cwd)
        except subprocess.CalledProcessError:
            time.sleep(0.1)
    return Pane(command, cwd)


def seconds_to_screen(argv, work, shows):
    """Wall seconds from the start of argv in a new pane to a screen that
    shows(screen)."""
    started = time.perf_counter()
    pane = new_pane(argv, work)
    try:
        pane.wait_until(shows, timeout=600)
        return time.perf_counter() - started
    finally:
        pane.close()


def first_screen_of_less(dump, work):
    """Wall seconds from the start of `less` on dump to its first screen
    (the body's first line shown)."""
    return seconds_to_screen(["less", dump], work, lambda s: "1: the quick" in s)


def first_screen_of(program, dump, work):
    """Wall seconds from the start of program on dump to the message's
    first screen."""
    return seconds_to_screen([program, dump], work,
                             lambda s: "View All - " in s and first_line_shown(s) == 1)


def compare_first_screens(programs, dump, work, runs):
    """The first screen of each program and of `less`, alternated run by run."""
    names = programs + ["less"]
    walls = {name: [] for name in names}
    for _ in range(runs):
        for program in programs:
            walls[program].append(first_screen_of(program, dump, work))
        walls["less"].append(first_screen_of_less(dump, work))
    print("first screens of %d runs, %s; load average %s" %
          (runs, dump, " ".join("%.2f" % a for a in os.getloadavg())))
    less_wall = median(walls["less"])
    for name in names:
        print("%-40s median %6.1f ms  min %6.1f ms  (%.2fx less)" %
              (name, median(walls[name]) * 1e3, min(walls[name]) * 1e3,
               median(walls[name]) / less_wall))
    return 0


def timed_key(pane, key, shows):
    before = settled_cpu(pane)
    pane.keys(key)
    wall, _ = pane.wait_until(shows)
    return ProcessClock.between(before, settled_cpu(pane)) / 1e9, wall


def main():
    work = tempfile.mkdtemp(prefix="tamrix-long-")
    try:
        return measure(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure(work):
    """Runs every measure with its files (the message, the saves) in work."""
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--dump")
    parser.add_argument("--lines", type=int, default=10_000_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--first-screen-only", action="store_true")
    parser.add_argument("--against", action="append", default=[],
                        help="another build whose first screen is timed in the same runs")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    dump = args.dump and os.path.abspath(args.dump)
    if not dump:
        dump = os.path.join(work, "long.msg")
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__),
                                                     "gen_long_message.py"),
                        "--lines", str(args.lines), "--out", dump], check=True)
    if args.first_screen_only:
        programs = [program] + [os.path.abspath(p) for p in args.against]
        return compare_first_screens(programs, dump, work, args.runs)
    lines = args.lines - 2  # the body count the index gives the last message
    rows = 19
    results = {}
    peaks = []
    for _ in range(args.runs):
        started = time.perf_counter()
        pane = new_pane("%s %s" % (program, dump), work)
        try:
            wall, _ = pane.wait_until(lambda s: "View All - " in s and first_line_shown(s) == 1,
                                      timeout=600)
            results.setdefault("first screen", []).append((None, time.perf_counter() - started))
            # The pass that maps the lines ends when the CPU settles (which
            # settled_cpu sees 20 ms late).
            cpu = ProcessClock.between((0, 0), settled_cpu(pane))
            results.setdefault("lines mapped", []).append(
                (cpu / 1e9, time.perf_counter() - started - 0.02))
            moves = [("End", "End", lines - rows + 1), ("PgUp", "PPage", lines - 2 * rows + 1),
                     ("Home", "Home", 1)]
            for name, key, first in moves:
                results.setdefault(name, []).append(
                    timed_key(pane, key, lambda s, f=first: first_line_shown(s) == f))
            pane.keys("S")
            pane.wait_for("Search:")
            pane.keys(WORD, literal=True)
            results.setdefault("search", []).append(
                timed_key(pane, "Enter", lambda s: "View searched" in s or "Once again" in s))
            # N: from the top line to the match on the last line.
            results.setdefault("N to match", []).append(
                timed_key(pane, "n", lambda s: first_line_shown(s) == lines - rows + 1))
            pane.keys("Escape")
            pane.wait_for("View All - ")
            out = os.path.join(work, "OUT.TXT")
            if os.path.exists(out):
                os.unlink(out)
            pane.keys("W")
            pane.wait_for("OUT.TXT")
            results.setdefault("save", []).append(
                timed_key(pane, "Enter", lambda s: "View All - " in s))
            peaks.append(peak_kib(pane.pid))
        finally:
            pane.close()
        results.setdefault("wc -l", []).append(run_peer(["wc", "-l", dump]))
        results.setdefault("less", []).append((None, first_screen_of_less(dump, work)))
        # The save's peer: the message's file copied by cat into a new file.
        copy = os.path.join(work, "cat.out")
        if os.path.exists(copy):
            os.unlink(copy)
        results.setdefault("cat > file", []).append(
            run_peer(["sh", "-c", 'cat "$0" > "$1"', dump, copy]))
        # End at once: the time from the first screen to the last one.
        pane = new_pane("%s %s" % (program, dump), work)
        try:
            pane.wait_until(lambda s: "View All - " in s and first_line_shown(s) == 1,
                            timeout=600)
            pane.keys("End")
            wall, _ = pane.wait_until(lambda s: first_line_shown(s) == lines - rows + 1)
            results.setdefault("End at once", []).append((None, wall))
        finally:
            pane.close()
    wc_cpu = median([c for c, _ in results["wc -l"]])
    wc_wall = median([w for _, w in results["wc -l"]])
    print("%d lines shown, %d bytes; wc -l CPU %.1f ms wall %.1f ms; %s" %
          (lines, os.path.getsize(dump), wc_cpu * 1e3, wc_wall * 1e3, HOW))
    for name, values in results.items():
        if name == "wc -l":
            continue
        walls = [w for _, w in values]
        cpus = [c for c, _ in values if c is not None]
        line = "%-14s wall %9.1f ms (%.2fx wc -l)" % (name, median(walls) * 1e3,
                                                     median(walls) / wc_wall)
        if cpus:
            line += "  CPU %9.1f ms (%.2fx)" % (median(cpus) * 1e3, median(cpus) / wc_cpu)
        print(line)
    save_wall = median([w for _, w in results["save"]])
    cat_wall = median([w for _, w in results["cat > file"]])
    print("save wall %.2fx cat > file" % (save_wall / cat_wall))
    first_wall = median([w for _, w in results["first screen"]])
    less_wall = median([w for _, w in results["less"]])
    print("first screen wall %.2fx less" % (first_wall / less_wall))
    print("peak memory (VmHWM) %.1f MB" % (median(peaks) / 1024))
    # The same program on a message of 100 lines: what it takes without any.
    small = os.path.join(work, "small.msg")
    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__),
                                                 "gen_long_message.py"),
                    "--lines", "100", "--out", small], check=True)
    pane = new_pane("%s %s" % (program, small), work)
    try:
        pane.wait_for("View All - ")
        settled_cpu(pane)
        print("peak memory on a 100-line message %.1f MB" % (peak_kib(pane.pid) / 1024))
    finally:
        pane.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
