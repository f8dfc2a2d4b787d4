#!/usr/bin/env python3
"""Write the messages of a dump (as gen_dump.py writes it) as a Squish base
and a JAM base, for measuring how a store opens against the same messages
as a plain dump.

    bench/gen_store.py --dump FILE --out DIR [--name AREA] [--kind squish|jam]

Writes DIR/AREA.sqd and .sqi (Squish) and DIR/AREA.jhr, .jdt and .jdx
(JAM), AREA being ECHO by default; --kind writes one of them only (two
runs, one for each, write a large dump's bases at the same time). Each message keeps its sender,
recipient, subject and date (the dump's fourth line when it is a "Date:"
line) and its body lines, each ended by a CR as stored texts are; Squish
messages carry a MSGID and a PID in their control information, JAM
messages the same as subfields. The dump is read once, line by line, so
that a dump of 10^6 messages (1.8 GB) needs little memory.
"""

import argparse
import calendar
import os
import struct
import time

SEPARATOR = b"\x0c\xc4"
FIELD = 8  # header values start at column 9
FRAME_ID = 0xAFAE4453


def messages(path):
    """(from, to, subject, date, seconds, text) of each message of the dump."""
    with open(path, "rb") as dump:
        dump.readline()  # the lead line
        lines = []
        for raw in dump:
            line = raw.rstrip(b"\r\n")
            if line.startswith(SEPARATOR) and lines:
                yield parse(lines)
                lines = []
            lines.append(line)
        if lines:
            yield parse(lines)


def parse(lines):
    header = [line[FIELD:] for line in lines[1:5]] + [b""] * 4
    date = header[3] if lines[4:5] and lines[4].startswith(b"Date:") else b""
    text = b"\r".join(lines[5:]) + b"\r" if lines[5:] else b""
    return header[0], header[1], header[2], date, seconds_of(date), text


def padded(data, size):
    return data[:size].ljust(size, b"\0")


MONTHS = {name: number for number, name in enumerate(
    (b"Jan", b"Feb", b"Mar", b"Apr", b"May", b"Jun", b"Jul", b"Aug", b"Sep", b"Oct", b"Nov",
     b"Dec"), 1)}


def seconds_of(date):
    """Seconds since 1970 of "DD Mon YY  HH:MM:SS" (years 80-99 in the 1900s); 0 for
    anything else."""
    parts = date.split()
    if len(parts) != 4 or parts[1] not in MONTHS:
        return 0
    try:
        day, year = int(parts[0]), int(parts[2])
        hour, minute, second = (int(part) for part in parts[3].split(b":"))
    except ValueError:
        return 0
    year += 1900 if year >= 80 else 2000
    return calendar.timegm((year, MONTHS[parts[1]], day, hour, minute, second, 0, 0, 0))


def dos_date(seconds):
    t = time.gmtime(seconds)
    if t.tm_year < 1980:
        return 0
    day = (t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday
    clock = t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2
    return clock << 16 | day


class Squish:
    def __init__(self, base):
        self.sqd = open(base + ".sqd", "wb")
        self.sqi = open(base + ".sqi", "wb")
        self.sqd.write(b"\0" * 256)
        self.offset = 256
        self.previous = 0
        self.count = 0

    def add(self, sender, recipient, subject, date, seconds, text):
        self.count += 1
        control = b"\x01MSGID: 2:5020/1 %08x\x01PID: gen_store" % self.count
        message = (struct.pack("<I", 0) + padded(sender, 36) + padded(recipient, 36)
                   + padded(subject, 72) + struct.pack("<4H", 2, 5020, 1, 0)
                   + struct.pack("<4H", 2, 5020, 2, 0)
                   + struct.pack("<IIhI", dos_date(seconds), dos_date(seconds), 0, 0)
                   + b"\0" * 36 + struct.pack("<I", self.count) + padded(date, 20)
                   + control + text + b"\0")
        following = self.offset + 28 + len(message)
        self.sqd.write(struct.pack("<6I2H", FRAME_ID, following, self.previous, len(message),
                                   len(message), len(control), 0, 0) + message)
        self.sqi.write(struct.pack("<3I", self.offset, self.count, 0))
        self.previous, self.offset = self.offset, following

    def close(self, name):
        end = self.offset
        if self.count:
            self.sqd.seek(self.previous + 4)
            self.sqd.write(struct.pack("<I", 0))  # the last frame has no next
        self.sqd.seek(0)
        self.sqd.write(struct.pack("<HHIIIII", 256, 0, self.count, self.count, 0, self.count,
                                   self.count + 1) + padded(name.encode(), 80)
                       + struct.pack("<IIIIIIHH", 256 if self.count else 0, self.previous, 0, 0,
                                     end, 0, 0, 28))
        self.sqd.close()
        self.sqi.close()


def subfield(kind, data):
    return struct.pack("<HHI", kind, 0, len(data)) + data


class Jam:
    def __init__(self, base):
        self.jhr = open(base + ".jhr", "wb")
        self.jdt = open(base + ".jdt", "wb")
        self.jdx = open(base + ".jdx", "wb")
        self.jhr.write(b"\0" * 1024)
        self.header_at = 1024
        self.text_at = 0
        self.count = 0

    def add(self, sender, recipient, subject, date, seconds, text):
        self.count += 1
        fields = (subfield(0, b"2:5020/1") + subfield(2, sender) + subfield(3, recipient)
                  + subfield(6, subject) + subfield(4, b"2:5020/1 %08x" % self.count)
                  + subfield(7, b"gen_store"))
        header = (b"JAM\0" + struct.pack("<HHI", 1, 0, len(fields)) + struct.pack("<6I", 0, 0, 0, 0, 0, 0)
                  + struct.pack("<3I", seconds, seconds, seconds)
                  + struct.pack("<7I", self.count, 0, 0, self.text_at, len(text), 0, 0) + fields)
        self.jhr.write(header)
        self.jdt.write(text)
        self.jdx.write(struct.pack("<II", 0, self.header_at))
        self.header_at += len(header)
        self.text_at += len(text)

    def close(self, _name):
        self.jhr.seek(0)
        self.jhr.write(b"JAM\0" + struct.pack("<5I", 0, 0, self.count, 0, 1))
        for f in (self.jhr, self.jdt, self.jdx):
            f.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--name", default="ECHO")
    parser.add_argument("--kind", choices=("squish", "jam"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    base = os.path.join(args.out, args.name)
    bases = []
    if args.kind != "jam":
        bases.append(Squish(base))
    if args.kind != "squish":
        bases.append(Jam(base))
    count = 0
    for message in messages(args.dump):
        count += 1
        for store in bases:
            store.add(*message)
    for store in bases:
        store.close(args.name)
    print("%d messages: %s" % (count, ", ".join(
        "%s %d bytes" % (name, os.path.getsize(name)) for name in
        (base + ext for ext in (".sqd", ".jhr", ".jdt")) if os.path.exists(name))))


main()
