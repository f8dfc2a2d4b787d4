#!/usr/bin/env python3
"""Writes the dumps of the viewer's end-to-end tests (CP866, CR LF).

    make_fixture.py browse FILE    threads, quotes, Cyrillic, a long message
    make_fixture.py hostile FILE   terminal control sequences in every header and body line
"""
import sys

SEPARATOR = "\f" + "\u2500" * 40


def message(sender, to, subject, body):
    lines = [SEPARATOR, "From:   " + sender, "To:     " + to, "Subj:   " + subject,
             "Date:   22 Dec 26"] + body
    return "".join(line + "\r\n" for line in lines)


def browse():
    long_body = ["Line %d of a long message" % i for i in range(1, 61)]
    return "Lead line\r\n" + "".join([
        message("Sysop", "All", "Welcome", ["Привет, мир!", "> quoted line", "", "end"]),
        message("Андрей Кузнецов", "Sysop", "Modems", long_body + [""]),
        message("Ivan", "Sysop", "Re: welcome", ["A reply", "IV> quoted by initials", ""]),
        message("Sysop", "Ivan", "RE: Re: WELCOME", ["Second reply", ""]),
    ])


def hostile():
    evil = ("\x1b]0;PWNED\x07 \x1b]2;PWNED\x1b\\ \x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\ "
            "\x1b]52;c;SGVsbG8=\x07 \x1bP+q544e\x1b\\ \x1b[6n \x9b31m \x9d0;PWNED\x07 "
            "bell\x07 back\x08 cr\rX")
    body = [evil] * 5
    return "Lead\r\n" + message(evil, evil, evil, body) + message("A", "B", "C", ["plain", ""])


def main():
    kind, path = sys.argv[1], sys.argv[2]
    text = browse() if kind == "browse" else hostile()
    # Control characters other than CR LF pass through; CR inside a line
    # ends it, as the format says.
    data = b"".join(ch.encode("cp866") if ord(ch) >= 0x80 and ord(ch) not in (0x9b, 0x9d)
                    else bytes([ord(ch)]) for ch in text)
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
