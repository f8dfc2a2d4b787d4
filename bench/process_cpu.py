"""The CPU a program uses, counted over its whole process: every thread,
the ones that have ended included. Each benchmark that measures a program
from outside takes its figures from here:

  - a run that ends: the rusage of the ended process, from os.wait4 for a
    child of this script, or from bash's `time` for a program in a tmux
    pane (timed_argv, timed_seconds). Precise to the microsecond (bash: the
    millisecond), all threads, ended ones included;
  - a stretch of a run that goes on (a key, a search): ProcessClock, the
    nanoseconds of the live threads (/proc/PID/task/*/schedstat) and the
    whole process's utime + stime (/proc/PID/stat, which keeps the time of
    ended threads, in clock ticks of 10 ms). A stretch counts the ticks
    whenever threads that ended in it make more than the ticks' own error.
"""

import os
import subprocess
import tempfile
import time

HOW = "CPU of the whole process: every thread, ended ones included"
TICK_NS = 1e9 / os.sysconf("SC_CLK_TCK")


def stat_ns(pid):
    """utime + stime of every thread of pid, ended ones included."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * TICK_NS


def live_threads_ns(pid):
    """Nanoseconds of the threads of pid that are alive now."""
    total = 0
    task_dir = "/proc/%d/task" % pid
    for task in os.listdir(task_dir):
        try:
            with open("%s/%s/schedstat" % (task_dir, task)) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


class ProcessClock:
    """The CPU of a running process, every thread, ended ones included."""

    def __init__(self, pid):
        self.pid = pid

    def sample(self):
        return stat_ns(self.pid), live_threads_ns(self.pid)

    def settled(self, step=0.02):
        """A sample once the process uses no CPU for step seconds (it waits
        for a key)."""
        previous = self.sample()
        while True:
            time.sleep(step)
            now = self.sample()
            if now == previous:
                return now
            previous = now

    @staticmethod
    def between(before, after):
        """Nanoseconds from sample before to sample after: the live threads'
        figure, or the ticks when threads that ended make the difference."""
        ticks = after[0] - before[0]
        live = after[1] - before[1]
        return ticks if ticks - live > 2 * TICK_NS else live


def run(argv, stdout=None, env=None):
    """CPU and wall seconds of one process run to its end, from its rusage
    (a shell's includes every child it waited for). Output goes to stdout,
    or to a temporary file: GNU grep stops at the first match when it writes
    to /dev/null."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen(argv, stdout=stdout or out, env=env, shell=isinstance(argv, str))
        _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, time.perf_counter() - start


def timed_argv(argv, report, pipe_from=None):
    """argv run under bash's `time`, which writes the CPU of its whole
    process (of cat and argv with pipe_from, a file cat feeds into it) to
    report when it ends; the program's own standard error is kept."""
    script = 'TIMEFORMAT="%3U %3S"; { time '
    if pipe_from is not None:
        script += 'cat "$1" | '
        argv = [pipe_from, *argv]
    script += '"${@:%d}" 2>&3 3>&-; } 3>&2 2>"$0"' % (2 if pipe_from is not None else 1)
    return ["bash", "-c", script, report, *argv]


def timed_seconds(report, timeout=60.0):
    """The CPU seconds timed_argv's run wrote to report, once it has."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(report) as f:
                fields = f.read().split()
            if len(fields) == 2:
                return float(fields[0]) + float(fields[1])
        except FileNotFoundError:
            pass
        time.sleep(0.005)
    raise RuntimeError("no CPU report in %s" % report)
