#!/usr/bin/env python3
"""Writes two large dumps into a folder (CP866, CR LF) and prints how many
messages of the first hold the word "needle":

    make_large_dumps.py FOLDER

many.msg: 70 MB of messages on 300 subjects, so that the viewer loads and
searches it on threads; every thousandth message holds the word.
single.msg: one message of 40 MB (1 300 000 lines), whose lines are
counted on threads.
"""
import sys


def message(number, subject, body):
    return ("\f\u2500\u2500 %d\r\nFrom:   Poster %d\r\nTo:     All\r\nSubj:   %s\r\n"
            "Date:   22 Dec 26\r\n%s" % (number, number % 37, subject, body)).encode("cp866")


def many(path):
    parts = [b"Lead line\r\n"]
    size = 0
    number = 0
    hits = 0
    while size <= 70 << 20:
        body = "".join("Line %d of message %d, written out to some length\r\n" % (k, number)
                       for k in range(number % 40))
        if number % 1000 == 7:
            body = "the needle is here\r\n" + body
            hits += 1
        part = message(number, "Topic %d" % (number % 300), body)
        parts.append(part)
        size += len(part)
        number += 1
    with open(path, "wb") as out:
        out.write(b"".join(parts))
    return hits


def single(path):
    body = "".join("Line %07d of the only message\r\n" % k for k in range(1300000))
    with open(path, "wb") as out:
        out.write(b"Lead line\r\n" + message(1, "Alone", body))


def main():
    folder = sys.argv[1]
    hits = many(folder + "/many.msg")
    single(folder + "/single.msg")
    print(hits)


if __name__ == "__main__":
    main()
