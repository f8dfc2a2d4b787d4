#!/usr/bin/env python3
"""Write the messages of a dump (as gen_dump.py writes it) as a Squish base
and a JAM base, for measuring how a store opens against the same messages
as a plain dump.

    bench/gen_store.py --dump FILE --out DIR [--name AREA]

Writes DIR/AREA.sqd and .sqi (Squish) and DIR/AREA.jhr, .jdt and .jdx
(JAM), AREA being ECHO by default. Each message keeps its sender,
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
    """(from, to, subject, date, text) of each message of the dump."""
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
    text = b"".join(line + b"\r" for line in lines[5:])
    return header[0], header[1], header[2], date, text


def padded(data, size):
    return data[:size].ljust(size, b"\0")


def seconds_of(date):
    try:
        return calendar.timegm(time.strptime(date.decode("ascii"), "%d %b %y  %H:%M:%S"))
    except ValueError:
        return 0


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

    def add(self, sender, recipient, subject, date, text):
        self.count += 1
        seconds = seconds_of(date)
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

    def add(self, sender, recipient, subject, date, text):
        self.count += 1
        seconds = seconds_of(date)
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

    def close(self):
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
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    base = os.path.join(args.out, args.name)
    squish, jam = Squish(base), Jam(base)
    for message in messages(args.dump):
        squish.add(*message)
        jam.add(*message)
    squish.close(args.name)
    jam.close()
    print("%d messages: %s.sqd %d bytes, %s.jhr + .jdt %d bytes"
          % (squish.count, base, os.path.getsize(base + ".sqd"), base,
             os.path.getsize(base + ".jhr") + os.path.getsize(base + ".jdt")))


main()
