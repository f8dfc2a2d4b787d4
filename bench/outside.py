#!/usr/bin/env python3
"""Times Tamrix's commands as a user gets them: the real program in a tmux
pane, driven by keys, the CPU of its whole process (every thread, ended
ones included; see process_cpu.py) from before the last key until the
screen has settled, its wall time from the key to the screen that shows
the result; the first screen's CPU from the rusage of the whole run, which
Esc ends once the screen has settled. The peers run in the same loop on the
same file, each run interleaved with Tamrix's, so that both see the same
machine and the same page cache.

    bench/outside.py --program build/tamrix --dump FILE [--runs N]
                     [--hit WORD] [--miss WORD] [--measures S,E,F,T,J,L]
                     [--escape-after MS]

Prints one line per measure: the medians of Tamrix's CPU and wall time
and of each peer's, and the ratios. E is the wall time from an Esc sent
--escape-after ms (50) into a search for the word in no message until the
question shows ("(no hit)" when the search ended first).
"""

import argparse
import itertools
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from process_cpu import HOW, ProcessClock, run, timed_argv, timed_seconds

COLUMNS, ROWS = 80, 25


class Pane:
    """A private tmux server running one program in an 80 x 25 pane."""

    # Each pane has a server of its own: the one a closed pane asked to end
    # may still be going away when the next pane starts.
    opened = itertools.count()

    def __init__(self, command, cwd, timed=False, pipe_from=None):
        """command: a command line or an argv. timed: the CPU of the whole
        run is reported by cpu_at_quit; pipe_from: a file that cat feeds
        into the program's standard input (then timed)."""
        self.socket = "tamrix-bench-%d-%d" % (os.getpid(), next(Pane.opened))
        self.conf = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
        self.conf.write("set -g remain-on-exit on\nset -g history-limit 0\n"
                        "set -sg escape-time 0\n")
        self.conf.close()
        # A state folder of its own, so that no run opens where another left.
        self.state = tempfile.mkdtemp(prefix="tamrix-bench-state-")
        env = dict(os.environ, LANG="C.UTF-8", XDG_STATE_HOME=self.state)
        env.pop("TMUX", None)
        # Given as separate arguments, the command is started by tmux itself
        # (as from a user's shell) instead of through a new shell, whose own
        # start would count as the program's.
        argv = shlex.split(command) if isinstance(command, str) else list(command)
        self.report = None
        if timed or pipe_from is not None:
            report = tempfile.NamedTemporaryFile(suffix=".cpu", delete=False)
            report.close()
            self.report = report.name
            argv = timed_argv(argv, self.report, pipe_from)
        elif len(argv) < 2:
            argv = ["exec " + argv[0]]
        self.tmux("new-session", "-d", "-s", "main", "-x", str(COLUMNS), "-y", str(ROWS),
                  "-c", cwd, *argv, env=env)
        self.pid = int(self.tmux("display-message", "-p", "-t", "main", "#{pane_pid}").strip())
        if self.report:
            self.pid = self.program_under(self.pid)
        self.clock = ProcessClock(self.pid)

    @staticmethod
    def program_under(shell):
        """The pid of the program the timing shell started (the last of a
        pipeline)."""
        for _ in range(5000):
            with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
                children = f.read().split()
            if children and all(os.path.exists("/proc/%s/exe" % c) for c in children):
                # The fork runs bash until it executes the program.
                pid = int(children[-1])
                if os.readlink("/proc/%d/exe" % pid) != os.readlink("/proc/%d/exe" % shell):
                    return pid
            time.sleep(0.001)
        raise RuntimeError("the program did not start")

    def tmux(self, *args, env=None):
        return subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.conf.name, *args],
                              check=True, capture_output=True, text=True, env=env).stdout

    def keys(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "main", *(["-l"] if literal else []), *keys)

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def wait_until(self, shows, timeout=120.0):
        """Seconds until the screen shows(screen); the screen then."""
        start = time.perf_counter()
        while True:
            screen = self.text()
            if shows(screen):
                return time.perf_counter() - start, screen
            if time.perf_counter() - start > timeout:
                raise RuntimeError("timed out; screen:\n%s" % screen)
            time.sleep(0.001)

    def wait_for(self, *needles, timeout=120.0):
        """Seconds until one of the needles shows; the screen then."""
        return self.wait_until(lambda screen: any(n in screen for n in needles), timeout)

    def cpu_at_quit(self):
        """Ends the program with Esc; the CPU seconds of its whole run."""
        self.keys("Escape")
        return timed_seconds(self.report)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        os.unlink(self.conf.name)
        shutil.rmtree(self.state, ignore_errors=True)
        if self.report:
            os.unlink(self.report)


def settled_cpu(pane):
    """A CPU sample once the program waits for a key again (it uses none
    while it waits); ProcessClock.between gives the nanoseconds of two."""
    return pane.clock.settled()


def run_peer(argv):
    """CPU and wall seconds of one peer run (its whole process)."""
    return run(argv, env=dict(os.environ, LC_ALL="C"))


STATUS_VIEW_ALL = "View All - "


def measure_search(pane, word):
    pane.keys("S")
    pane.wait_for("Search:")
    pane.keys(word, literal=True)
    before = settled_cpu(pane)
    pane.keys("Enter")
    wall, screen = pane.wait_for("View searched", "Once again")
    cpu = ProcessClock.between(before, settled_cpu(pane))
    pane.keys("Escape")
    pane.wait_for(STATUS_VIEW_ALL)
    return cpu / 1e9, wall, "Once again" not in screen


def measure_search_escape(pane, word, after):
    """Wall time from an Esc sent after seconds into a search to its question."""
    pane.keys("S")
    pane.wait_for("Search:")
    pane.keys(word, literal=True)
    settled_cpu(pane)
    pane.keys("Enter")
    time.sleep(after)
    pane.keys("Escape")
    wall, screen = pane.wait_for("Search aborted", "View searched", "Not found")
    cpu = 0.0
    stopped = "Search aborted" in screen
    # The Esc answered the question of a search that ended first, or left
    # its selection; only the question after an abort is still open.
    if stopped:
        pane.keys("Escape")
    pane.wait_for(STATUS_VIEW_ALL)
    return cpu, wall, stopped


def measure_filter(pane, key):
    before = settled_cpu(pane)
    pane.keys(key)
    wall, _ = pane.wait_for("View searched")
    cpu = ProcessClock.between(before, settled_cpu(pane))
    pane.keys("Escape")
    pane.wait_for(STATUS_VIEW_ALL)
    return cpu / 1e9, wall, True


def measure_list(pane):
    before = settled_cpu(pane)
    pane.keys("L")
    # The list is up when its first row has the field bar in column 26.
    wall, _ = pane.wait_until(lambda screen: screen.split("\n")[5][25:26] == "\u2502")
    cpu = ProcessClock.between(before, settled_cpu(pane))
    pane.keys("Escape")
    time.sleep(0.05)
    return cpu / 1e9, wall, True


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--hit", default="checksum")
    parser.add_argument("--miss", default="xylophone")
    parser.add_argument("--measures", default="S,F,T,J,L")
    parser.add_argument("--escape-after", type=float, default=50,
                        help="milliseconds from Enter to the Esc of measure E")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    dump = os.path.abspath(args.dump)
    measures = args.measures.split(",")

    print(HOW)
    first = Pane([program, dump], os.path.dirname(dump), timed=True)
    try:
        load_wall, _ = first.wait_for(STATUS_VIEW_ALL, timeout=600)
        settled_cpu(first)
        print("first screen after %.3f s wall; %.3f s CPU to it and Esc" %
              (load_wall, first.cpu_at_quit()))
    finally:
        first.close()
    pane = Pane("%s %s" % (program, dump), os.path.dirname(dump))
    try:
        pane.wait_for(STATUS_VIEW_ALL, timeout=600)
        # Each measure with its peers: name -> (Tamrix run, [(peer name, argv)]).
        table = []
        if "S" in measures:
            for label, word in (("S hit %s" % args.hit, args.hit),
                                ("S none %s" % args.miss, args.miss)):
                table.append((label, lambda w=word: measure_search(pane, w),
                              [("grep -ci", ["grep", "-ci", word, dump]),
                               ("grep -cFi", ["grep", "-cFi", word, dump])]))
        if "E" in measures:
            table.append(("Esc in S %s" % args.miss,
                          lambda: measure_search_escape(pane, args.miss, args.escape_after / 1e3),
                          []))
        headers = [("grep -c ^From:", ["grep", "-c", "^From:", dump])]
        for key in ("F", "T", "J"):
            if key in measures:
                table.append((key, lambda k=key: measure_filter(pane, k), headers))
        if "L" in measures:
            table.append(("L first screen", lambda: measure_list(pane), headers))

        for label, run, peers in table:
            cpus, walls, found = [], [], True
            peer_cpu = {name: [] for name, _ in peers}
            peer_wall = {name: [] for name, _ in peers}
            for _ in range(args.runs):
                cpu, wall, hit = run()
                cpus.append(cpu)
                walls.append(wall)
                found = found and hit
                for name, argv in peers:
                    c, w = run_peer(argv)
                    peer_cpu[name].append(c)
                    peer_wall[name].append(w)
            line = "%-20s CPU %8.2f ms wall %8.2f ms%s" % (
                label, median(cpus) * 1e3, median(walls) * 1e3, "" if found else " (no hit)")
            for name, _ in peers:
                pc, pw = median(peer_cpu[name]), median(peer_wall[name])
                line += " | %s CPU %.2f ms (%.2fx) wall %.2f ms (%.2fx)" % (
                    name, pc * 1e3, median(cpus) / pc, pw * 1e3, median(walls) / pw)
            print(line, flush=True)
    finally:
        pane.close()


if __name__ == "__main__":
    sys.exit(main())
