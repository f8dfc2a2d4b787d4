#!/usr/bin/env python3
"""Writes one dump in every code page Tamrix reads, and its control file.

    make_pages.py FOLDER

FOLDER/PAGE/dump.msg for PAGE in cp866, cp1251, koi8_r, utf_8: the same
messages (Latin and Russian, no character that one of the pages lacks), with
a separator every page can write, given by FOLDER/PAGE/TAMRIX.CTL.
"""
import os
import sys

SEPARATOR = "\f=== "
PAGES = ["cp866", "cp1251", "koi8_r", "utf_8"]


def message(sender, to, subject, body):
    lines = [SEPARATOR + "message", "From:   " + sender, "To:     " + to, "Subj:   " + subject,
             "Date:   22 Dec 26"] + body + [""]
    return "".join(line + "\r\n" for line in lines)


def dump():
    return "Lead line\r\n" + "".join([
        message("Sysop", "All", "Правила", ["Привет всем! Здесь говорят о модемах и пойнтах.",
                                           "Ёлки, ёжики и ЪЫЬ тоже здесь: 'кавычки' не нужны."]),
        message("Андрей Кузнецов", "Sysop", "Re: Правила", ["> Здесь говорят о модемах",
                                                              "АК> цитата", "Как стать ПОИНТОМ?"]),
        message("Ivan", "Андрей Кузнецов", "Пойнты", ["Напиши мне, я дам тебе пойнт.",
                                                     "Sent from a modem, 2400 bps."]),
    ])


def control():
    values = ["$1F", "$07", "$07", "$09", "$0E", "$8F", "$07", "$07", "$1F", SEPARATOR, "3", "1",
              "0", "9"]
    return "".join(v + "\r\n" for v in values)


def main():
    folder = sys.argv[1]
    for page in PAGES:
        os.makedirs(os.path.join(folder, page), exist_ok=True)
        with open(os.path.join(folder, page, "dump.msg"), "wb") as out:
            out.write(dump().encode(page))
        with open(os.path.join(folder, page, "TAMRIX.CTL"), "wb") as out:
            out.write(control().encode("ascii"))


main()
