#!/usr/bin/env python3
"""What opening a dump costs when it must be decompressed or converted,
against the standard tools on the same file in the same run, and what the
code-page detection adds to a regular CP866 file.

    bench/open_cost.py --replay build/tamrix-replay --dump FILE [--runs N]

The dump (CP866) is written gzip-compressed, in UTF-8 and in CP1251 beside
itself; the CP1251 copy as tools that convert only the letters write it, so
that its separators keep their CP866 bytes.
Each measure is the CPU time (user + system, from the resource usage of
the ended shell: every process and thread of the pipeline, ended threads
included) of one whole process, the median of N runs; the runs of Tamrix and
of its peer alternate, so that both see the same machine and page cache.
Tamrix runs as tamrix-replay with no keys: it prepares the dump, indexes
it, links the threads and ends.
"""

import argparse
import os
import statistics
import subprocess

from process_cpu import HOW, run


def cpu(command):
    """CPU seconds of one run of a shell command (all its processes)."""
    with open(os.devnull, "wb") as null:
        return run(command, stdout=null)[0]


def compare(label, ours, peer, runs):
    mine, theirs = [], []
    for _ in range(runs):
        mine.append(cpu(ours))
        theirs.append(cpu(peer))
    a, b = statistics.median(mine), statistics.median(theirs)
    print("%-34s tamrix %7.1f ms   %-38s %7.1f ms   ratio %.2f"
          % (label, a * 1000, peer.split(" ")[0] + " ...", b * 1000, a / b))


def letters_in_cp1251(cp866):
    """The CP866 bytes with every character CP1251 has converted into it."""
    table = bytearray(range(256))
    for b in range(0x80, 256):
        try:
            table[b] = bytes([b]).decode("cp866").encode("cp1251")[0]
        except UnicodeEncodeError:
            pass
    return cp866.translate(bytes(table))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    dump = os.path.abspath(args.dump)
    replay = os.path.abspath(args.replay) + " --keys-text ''"
    gz, utf8, cp1251 = dump + ".gz", dump + ".utf8", dump + ".cp1251"
    subprocess.run("gzip -c '%s' >'%s'" % (dump, gz), shell=True, check=True)
    subprocess.run("iconv -f cp866 -t utf-8 '%s' >'%s'" % (dump, utf8), shell=True, check=True)
    with open(dump, "rb") as source, open(cp1251, "wb") as out:
        out.write(letters_in_cp1251(source.read()))
    print("dump %s: %d bytes; gzip %d bytes; UTF-8 %d bytes; %s"
          % (dump, os.path.getsize(dump), os.path.getsize(gz), os.path.getsize(utf8), HOW))
    compare("gzip dump", "%s '%s'" % (replay, gz), "zcat '%s' | wc -l" % gz, args.runs)
    compare("UTF-8 dump", "%s '%s'" % (replay, utf8),
            "iconv -f utf-8 -t cp866 '%s' | wc -l" % utf8, args.runs)
    compare("CP1251 dump, CP866 separators", "%s '%s'" % (replay, cp1251),
            "iconv -c -f cp1251 -t cp866 '%s' | wc -l" % cp1251, args.runs)
    compare("CP866 dump, detected vs named", "%s '%s'" % (replay, dump),
            "%s --charset cp866 '%s'" % (replay, dump), args.runs)


main()
