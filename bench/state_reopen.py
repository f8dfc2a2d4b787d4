#!/usr/bin/env python3
"""What keeping where a dump was left costs: the real program in a tmux
pane opens a dump, shows its first screen and ends with Alt-X, once with
its state kept (the dump reopened where an earlier run left it: near its
last message, one mark and the bookmark) and once with --no-state, the runs
alternating. Each figure is the CPU of the whole tamrix process (all its
threads, ended ones included: the rusage its parent gets when it ends).

    bench/state_reopen.py --program build/tamrix --dump FILE [--runs N]

Prints the medians of both and the difference: the load of the state
before the dump is read plus its save when the viewer ends.
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outside import STATUS_VIEW_ALL, Pane, median  # noqa: E402


def child(out, argv, state):
    """Runs argv with state as its state folder; writes its CPU seconds to out."""
    pid = os.fork()
    if pid == 0:
        os.environ["XDG_STATE_HOME"] = state
        os.execvp(argv[0], argv)
    _, _, usage = os.wait4(pid, 0)
    with open(out + ".part", "w") as f:
        f.write("%.6f\n" % (usage.ru_utime + usage.ru_stime))
    os.rename(out + ".part", out)


def one_run(program, dump, state, options, keys=()):
    """CPU seconds of one viewing, and the status line of its first screen."""
    out = os.path.join(state, "cpu-%d" % time.monotonic_ns())
    command = "%s %s --child %s %s -- %s %s %s" % (
        sys.executable, os.path.abspath(__file__), out, state, program, options, dump)
    pane = Pane(command, os.path.dirname(dump))
    try:
        _, screen = pane.wait_for(STATUS_VIEW_ALL, timeout=300)
        status = [line for line in screen.splitlines() if STATUS_VIEW_ALL in line][0]
        if keys:
            pane.keys(*keys)
            time.sleep(0.5)
        pane.keys("M-x")
        while not os.path.exists(out):
            time.sleep(0.01)
        with open(out) as f:
            return float(f.read()), " ".join(status.split())
    finally:
        pane.close()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        child(sys.argv[2], sys.argv[5:], sys.argv[3])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    program, dump = os.path.abspath(args.program), os.path.abspath(args.dump)
    with tempfile.TemporaryDirectory(prefix="tamrix-state-bench-") as state:
        _, first = one_run(program, dump, state, "", ("C-End", "Left", "Left", "Space", "Tab"))
        kept, plain = [], []
        for _ in range(args.runs):
            cpu, restored = one_run(program, dump, state, "")
            if restored == first:
                raise SystemExit("the state was not restored: " + restored)
            kept.append(cpu)
            cpu, status = one_run(program, dump, state, "--no-state")
            if status != first:
                raise SystemExit("--no-state restored a state: " + status)
            plain.append(cpu)
        print("first screen: %s; restored: %s" % (first, restored))
        a, b = median(kept), median(plain)
        print("state kept   %8.1f ms   (runs: %s)" % (a * 1000, " ".join("%.1f" % (x * 1000) for x in kept)))
        print("--no-state   %8.1f ms   (runs: %s)" % (b * 1000, " ".join("%.1f" % (x * 1000) for x in plain)))
        print("difference   %8.1f ms   (%.2f %%)" % ((a - b) * 1000, (a - b) / b * 100))


if __name__ == "__main__":
    main()
