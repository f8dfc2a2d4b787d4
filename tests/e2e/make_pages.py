#!/usr/bin/env python3
"""Writes one dump in every code page Tamrix reads, and its control file.

    make_pages.py FOLDER

FOLDER/PAGE/dump.msg for PAGE in cp866, cp1251, koi8_r, utf_8: the same
messages (Latin and Russian, no character that one of the pages lacks), with
a separator every page can write, given by FOLDER/PAGE/TAMRIX.CTL.

FOLDER/rule_PAGE/dump.msg for PAGE in cp866, cp1251, koi8_r: the same
messages under the default separator (form feed and a rule of '─'), given by
its TAMRIX.CTL. The CP1251 dump is written as tools that convert a CP866
dump's letters write it: every character CP1251 lacks ('─') keeps its CP866
byte. The KOI8-R dump has the separator in both forms: its second message's
separator line keeps the CP866 bytes, the others are KOI8-R's own '─'.
"""
import os
import sys

SEPARATOR = "\f=== "
RULE_SEPARATOR = "\f─"
PAGES = ["cp866", "cp1251", "koi8_r", "utf_8"]


def message(separator_line, sender, to, subject, body):
    lines = [separator_line, "From:   " + sender, "To:     " + to, "Subj:   " + subject,
             "Date:   22 Dec 26"] + body + [""]
    return "".join(line + "\r\n" for line in lines)


MESSAGES = [
    ("Sysop", "All", "Правила", ["Привет всем! Здесь говорят о модемах и пойнтах.",
                                 "Ёлки, ёжики и ЪЫЬ тоже здесь: 'кавычки' не нужны."]),
    ("Андрей Кузнецов", "Sysop", "Re: Правила", ["> Здесь говорят о модемах", "АК> цитата",
                                                    "Как стать ПОИНТОМ?"]),
    ("Ivan", "Андрей Кузнецов", "Пойнты", ["Напиши мне, я дам тебе пойнт.",
                                           "Sent from a modem, 2400 bps."]),
]


def dump():
    return "Lead line\r\n" + "".join(message(SEPARATOR + "message", *m) for m in MESSAGES)


def rule_line(number):
    return RULE_SEPARATOR + "── %d of %d " % (number, len(MESSAGES)) + "─" * 60


def letters_in_cp1251(text):
    """text in CP1251, each character CP1251 lacks in CP866."""
    out = b""
    for ch in text:
        try:
            out += ch.encode("cp1251")
        except UnicodeEncodeError:
            out += ch.encode("cp866")
    return out


def rule_dump(page):
    out = b"Lead line\r\n"
    for number, m in enumerate(MESSAGES, 1):
        text = message(rule_line(number), *m)
        if page == "cp1251":
            out += letters_in_cp1251(text)
        elif page == "koi8_r" and number == 2:
            line, rest = text.split("\r\n", 1)
            out += (line + "\r\n").encode("cp866") + rest.encode(page)
        else:
            out += text.encode(page)
    return out


def control(separator):
    values = ["$1F", "$07", "$07", "$09", "$0E", "$8F", "$07", "$07", "$1F", separator, "3", "1",
              "0", "9"]
    return "".join(v + "\r\n" for v in values).encode("cp866")


def write(folder, text, separator):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "dump.msg"), "wb") as out:
        out.write(text)
    with open(os.path.join(folder, "TAMRIX.CTL"), "wb") as out:
        out.write(control(separator))


def main():
    folder = sys.argv[1]
    for page in PAGES:
        write(os.path.join(folder, page), dump().encode(page), SEPARATOR)
    for page in ["cp866", "cp1251", "koi8_r"]:
        write(os.path.join(folder, "rule_" + page), rule_dump(page), RULE_SEPARATOR)


main()
