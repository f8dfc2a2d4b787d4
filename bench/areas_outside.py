#!/usr/bin/env python3
"""Times the area list of a folder of dumps as a user gets it, from outside
the program: the first screen (the real program on a pseudo-terminal of its
own, from its start to the first bytes of its first frame), every row
counted and the search across all areas (the real program in a tmux pane,
from its start or the Enter of the pattern to the screen that shows it),
the CPU of all its threads (ended ones included, /proc/PID/stat) and its
peak memory (VmHWM) once the list is counted, and the CPU of the search.
The peers, `wc -l` and `grep -ci` over every file of the folder, run in
the same loop, and so does another build given with --against.

    bench/areas_outside.py --program build/tamrix --folder DIR [--runs N] [--word W]
                           [--against OTHER_BUILD]

Write the folder with gen_dump.py (see docs/performance.md).
"""

import argparse
import fcntl
import os
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outside import Pane, run_peer  # noqa: E402
from process_cpu import stat_ns  # noqa: E402


def first_frame(program, folder, state):
    """Seconds from the start to the first frame that shows the list."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", XDG_STATE_HOME=state)
    env.pop("TAMRIX_CTL", None)
    start = time.perf_counter()
    child = subprocess.Popen([program, folder], stdin=slave, stdout=slave, stderr=slave,
                             env=env, start_new_session=True)
    os.close(slave)
    seen = b""
    while b"AREAS" not in seen or b"Area list" not in seen:
        ready, _, _ = select.select([master], [], [], 10)
        if not ready:
            raise RuntimeError("no list shown")
        seen += os.read(master, 65536)
    shown = time.perf_counter() - start
    os.write(master, b"q")
    child.wait(10)
    os.close(master)
    return shown


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def counted_and_searched(program, folder, word):
    """Seconds until every row is counted, the CPU and the peak memory then,
    and the seconds and CPU seconds of the search for word across all
    areas (from its Enter to the list of areas with hits) and the peak
    memory after it."""
    start = time.perf_counter()
    pane = Pane("env -u TAMRIX_CTL %s %s" % (program, folder), os.getcwd())
    try:
        pane.wait_until(lambda s: s.splitlines()[-1].startswith("Area list - "))
        counted = time.perf_counter() - start
        cpu = stat_ns(pane.pid) / 1e9
        memory = peak_memory_kb(pane.pid)
        pane.keys("s")
        pane.wait_for("Search:")
        pane.keys(word, literal=True)
        before = stat_ns(pane.pid)
        pane.keys("Enter")
        searched, screen = pane.wait_for("Areas with hits", "Once again")
        search_cpu = (stat_ns(pane.pid) - before) / 1e9
        if "Once again" in screen:
            raise RuntimeError("no hit for %r" % word)
        search_memory = peak_memory_kb(pane.pid)
        pane.keys("q")
        return counted, cpu, memory, searched, search_cpu, search_memory
    finally:
        pane.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default="build/tamrix")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--word", default="modem")
    parser.add_argument("--against", help="another build, searched in the same loop")
    args = parser.parse_args()
    files = sorted(os.path.join(args.folder, f) for f in os.listdir(args.folder))
    program = os.path.abspath(args.program)
    runs = {k: [] for k in ("first", "counted", "cpu", "memory", "searched", "search_cpu",
                            "search_memory", "against", "against_cpu", "wc", "grep")}
    with tempfile.TemporaryDirectory() as state:
        for _ in range(args.runs):
            runs["wc"].append(run_peer(["wc", "-l", *files])[1])
            runs["grep"].append(run_peer(["grep", "-ci", args.word, *files])[1])
            runs["first"].append(first_frame(program, args.folder, state))
            counted, cpu, memory, searched, search_cpu, search_memory = counted_and_searched(
                program, args.folder, args.word)
            runs["counted"].append(counted)
            runs["cpu"].append(cpu)
            runs["memory"].append(memory)
            runs["searched"].append(searched)
            runs["search_cpu"].append(search_cpu)
            runs["search_memory"].append(search_memory)
            if args.against:
                other = counted_and_searched(os.path.abspath(args.against), args.folder, args.word)
                runs["against"].append(other[3])
                runs["against_cpu"].append(other[4])
    m = {k: statistics.median(v) if v else 0 for k, v in runs.items()}
    low = {k: min(v) if v else 0 for k, v in runs.items()}
    print("%d files, %.2f GB; medians of %d runs" %
          (len(files), sum(os.path.getsize(f) for f in files) / 1e9, args.runs))
    print("first screen      %7.1f ms" % (m["first"] * 1e3))
    print("every row counted %7.1f ms  (wc -l %.1f ms: x%.2f); CPU %.2f s; peak memory %.1f MB" %
          (m["counted"] * 1e3, m["wc"] * 1e3, m["counted"] / m["wc"], m["cpu"], m["memory"] / 1024))
    print("search across all %7.1f ms, least %.1f ms  (grep -ci %.1f ms: x%.2f); CPU %.2f s; "
          "peak memory after it %.1f MB" %
          (m["searched"] * 1e3, low["searched"] * 1e3, m["grep"] * 1e3, m["searched"] / m["grep"],
           m["search_cpu"], m["search_memory"] / 1024))
    if args.against:
        print("the other build   %7.1f ms, least %.1f ms  (x%.2f of grep -ci); CPU %.2f s" %
              (m["against"] * 1e3, low["against"] * 1e3, m["against"] / m["grep"],
               m["against_cpu"]))


if __name__ == "__main__":
    main()
