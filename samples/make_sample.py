#!/usr/bin/env python3
"""Write samples/sample.msg, the small dump bundled with Tamrix.

Usage:
    make_sample.py [--out FILE]

The dump is the same, byte for byte, on every run: every text below is
fixed. It is CP866 with CR LF line ends: a lead line, then one message after
another, each a separator line (form feed and a box-drawing rule), the
"From:", "To:" and "Subj:" lines with their values from column 9, a date line
or a rule, and the body. The last line before each separator is an empty line
that the viewer counts but does not show, and the file ends with one more
such line, so every body shows whole.

What the messages show: threads whose "Re:" prefixes differ in case (Latin
and Cyrillic subjects), quotes in the ">" style and in the initials style
with and without a leading blank, a nodelist line longer than 255
characters, a FAQ of more than 60 lines to scroll, a sender written in three
cases, and texts worth marking and saving (rules, a FAQ, two config files).
"""
import argparse
import datetime
import os
import sys

RULE = "\u2500"          # CP866 0xC4
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
SEPARATOR = "\f" + RULE  # every separator line begins with 0x0C 0xC4
WIDTH = 79
AREA = "SAMPLE.TALK"
ADDRESS_COLUMN = 41      # past the 25 characters the sender is compared over

# name, network address, tear line, origin text
PEOPLE = {
    "oleg": ("Oleg Varlamov", "2:5095/17", "--- Feather/DOS 2.10",
             "Quiet Harbour, 2400-33600"),
    "irina": ("Ирина Белозёрова", "2:5095/17.3", "--- Пишущая машинка 1.3",
              "Кошка на клавиатуре - к опечаткам"),
    "pavel": ("Pavel Gromov", "2:5095/40", "--- Feather/DOS 2.10",
              "Nothing beats a good init string"),
    "andrey": ("Андрей Лисицын", "2:5095/8", "---",
               "Лис на проводе"),
    "nadia": ("Nadia Korneeva", "2:5095/40.12", "--- Inkpot 0.9",
              "Point of view, point of presence"),
    "viktor": ("Viktor Shein", "2:5095/61", "--- Feather/W32 2.10",
               "Old iron never dies"),
    "elena": ("Елена Сомова", "2:5095/23", "--- Пишущая машинка 1.3",
              "Сомовый омут"),
    "timur": ("Тимур Хасанов", "2:5095/61.5", "---",
              "Степь да степь кругом"),
    "mod": ("Moderator", "2:5095/1", "--- Feather/DOS 2.10",
            "SAMPLE.TALK moderator's desk"),
    "sysop": ("Sysop", "2:5095/1", "--- Feather/DOS 2.10",
              "Quiet Harbour, hub of the sample net"),
}
SYSOP_ADDRESS = PEOPLE["sysop"][1]

LONG_NODE_LINE = (
    ",61,Old_Iron_Station,Moscow,Viktor_Shein,-Unpublished-,33600,CM,XA,"
    "V34,V32T,V42B,VFC,ZYX,H16,X75,MNP,IBN:oldiron.example.org,"
    "ITN:oldiron.example.org,IFC:oldiron.example.org,IVM:oldiron.example.org,"
    "INA:oldiron.example.org,IEM:sysop@oldiron.example.org,U,ENC,NC,"
    "#02,#09,!03,T0,Tue,Thu,Sat,MO,LO,PING,RPK,NEC,REC,UNEC,UREC,"
    "IMI:sysop@oldiron.example.org,ISE:sysop@oldiron.example.org")


def quoted(prefix, lines):
    return [prefix + line for line in lines]


def faq_body():
    """The init strings FAQ: long enough that it must be scrolled."""
    return [
        "Hello All!",
        "",
        "Third edition of the little init strings FAQ. Mark it with Space",
        "and save it with W if you keep such things.",
        "",
        RULE * 70,
        "  INIT STRINGS AND S-REGISTERS, A SHORT FAQ",
        RULE * 70,
        "",
        "Q1. Where do I start?",
        "    From the factory settings. AT&F loads them, ATZ loads the",
        "    profile stored with AT&W. Put AT&F first in your mailer's",
        "    init string and add only what you need after it.",
        "",
        "Q2. My modem answers the phone when I do not want it to.",
        "    S0 is the number of rings before it answers. ATS0=0 turns",
        "    auto-answer off; let the mailer answer with ATA instead.",
        "",
        "Q3. The modem hangs up before the other side has trained up.",
        "    S7 is how many seconds it waits for a carrier. The factory",
        "    value is often 50; ATS7=60 gives slow lines a chance.",
        "",
        "Q4. A short click on the line and the connection is gone.",
        "    S10 is how long the carrier may be lost before the modem",
        "    hangs up, in tenths of a second. ATS10=20 rides out a",
        "    two-second gap. Longer values keep dead lines up too long.",
        "",
        "Q5. Which flow control?",
        "    Hardware (RTS/CTS), always, at any speed above 2400. On most",
        "    modems that is AT&K3. Software flow control (XON/XOFF) breaks",
        "    binary transfers.",
        "",
        "Q6. The mailer does not notice that the call has ended.",
        "    AT&C1 makes the DCD line follow the carrier. With &C0 the",
        "    computer always sees a carrier, connected or not.",
        "",
        "Q7. And how does the mailer hang up?",
        "    By dropping DTR. AT&D2 tells the modem to hang up and go to",
        "    command mode when that happens.",
        "",
        "Q8. My neighbours hate the speaker.",
        "    M1 keeps the speaker on only until the connect, M0 turns it",
        "    off for good. L1 is the lowest volume, L3 the loudest.",
        "",
        "Q9. What speed should the port run at?",
        "    Lock the port at 57600 or 115200 and let the modem talk to the",
        "    line at whatever it can get. You need a 16550 UART for that;",
        "    an old 8250 loses characters above 9600.",
        "",
        "Q10. How do I see what the modem thinks it is set to?",
        "    AT&V lists the active and the stored profiles, ATI4 or ATI5",
        "    often the rest. Write the list down before you experiment.",
        "",
        "Q11. The result codes are too short for my mailer.",
        "    X4 gives the full set (BUSY, NO DIALTONE, CONNECT 33600).",
        "    V1 makes them words instead of digits.",
        "",
        "Q12. A string that works almost everywhere:",
        "",
        "        AT&F&C1&D2&K3S0=0S7=60S10=20M1L1X4V1",
        "",
        "    Then add what your own modem needs, one change at a time,",
        "    and test each change with a real call.",
        "",
        RULE * 70,
        "Corrections are welcome, in this echo or by netmail.",
        "",
        "Pavel",
    ]


def messages():
    """Each message: (sender, recipient, subject, body, sender as written).

    The recipient is a key of PEOPLE or a plain name; the last field, when
    given, replaces the sender's name on the From line.
    """
    return [
        ("mod", "All", "Echo rules (read before posting)", [
            "Hello All!",
            "",
            "These are the rules of SAMPLE.TALK. They are short; please read",
            "them once and keep them (Space marks this message, W saves it).",
            "",
            "1. The echo is about modems, mailers, points and the computers",
            "   they run on. Anything else goes to the offtopic echo.",
            "2. Write in Russian or in English, whichever you are easier in.",
            "3. Quote only what you answer. Two or three lines are usually",
            "   enough; a whole message quoted back is not.",
            "4. Put the name of the thing into the subject: \"Modem drops",
            "   carrier\" says more than \"Help!!!\".",
            "5. Keep \"Re:\" in the subject when you answer, so that readers",
            "   can follow the thread.",
            "6. No adverts except one \"for sale\" message per item. Answers",
            "   to it go by netmail.",
            "7. No flames. Disagree with the argument, not with the person.",
            "8. Tests go to the TEST echo, not here.",
            "",
            "Правила по-русски, коротко:",
            "",
            "1. Тема эхи - модемы, мейлеры, поинты и железо, на котором они",
            "   работают. Остальное - в оффтопик.",
            "2. Цитируйте только то, на что отвечаете.",
            "3. Пишите в теме письма, о чём оно.",
            "4. Реклама - одно письмо на одну вещь, ответы - нетмейлом.",
            "5. Без ругани.",
            "",
            "Moderator",
        ]),
        ("oleg", "All", "Modem drops carrier at 33600", [
            "Hello All!",
            "",
            "My modem connects at 33600 without trouble, but after five to",
            "ten minutes it drops the carrier, mostly in the middle of a",
            "file. At 28800 it holds for hours. The line is a long one, the",
            "exchange is old.",
            "",
            "Init string: AT&F&C1&D2S0=0",
            "",
            "Has anyone seen this? Is it the line or is it me?",
            "",
            "Oleg",
        ]),
        ("pavel", "oleg", "Re: Modem drops carrier at 33600", [
            "Hello Oleg!",
            "",
            " OV> My modem connects at 33600 without trouble, but after five to",
            " OV> ten minutes it drops the carrier, mostly in the middle of a",
            " OV> file. At 28800 it holds for hours.",
            "",
            "Classic. At 33600 the modem needs the line at its best, and an",
            "old exchange gives a click now and then. Two things to try:",
            "",
            "  ATS10=20   ride out short losses of carrier",
            "  AT&K3      hardware flow control, if you do not have it yet",
            "",
            "If that does not help, limit the speed to 31200 and see.",
            "",
            "Pavel",
        ]),
        ("irina", "All", "Продаю винчестер 1.2Gb", [
            "Привет всем!",
            "",
            "Продаю винчестер на 1.2 гигабайта, IDE, работал год в домашней",
            "машине, ни одного сбойного сектора. Отдам вместе с кабелем и",
            "винтами для крепления.",
            "",
            "Цена договорная, ответы нетмейлом на 2:5095/17.3.",
            "",
            "Ирина",
        ]),
        ("oleg", "pavel", "RE: Modem drops carrier at 33600", [
            "Hello Pavel!",
            "",
            " PG>   ATS10=20   ride out short losses of carrier",
            " PG>   AT&K3      hardware flow control, if you do not have it yet",
            "",
            "S10 helped a lot: two hours without a drop yesterday. Today it",
            "dropped twice again, though, both times when the neighbours'",
            "phone rang. I will look at the wiring.",
            "",
            "Oleg",
        ]),
        ("andrey", "All", "Настройка мейлера под DOS", [
            "Привет, All!",
            "",
            "Поставил мейлер под DOS, звонит, соединяется, но почту не",
            "принимает: пишет, что не знает пароля сессии. Кусок конфига:",
            "",
            "  Address    2:5095/8",
            "  Password   2:5095/1  secret",
            "  Inbound    C:\\FIDO\\IN",
            "  Outbound   C:\\FIDO\\OUT",
            "",
            "Пароль у босса такой же, проверял. Куда смотреть?",
            "",
            "Андрей",
        ]),
        ("nadia", "andrey", "Re: Настройка мейлера под DOS", [
            "Hello Андрей!",
            "",
            "АЛ>   Password   2:5095/1  secret",
            "АЛ> Пароль у босса такой же, проверял. Куда смотреть?",
            "",
            "Password lines are case-sensitive in most mailers, and your",
            "boss may have typed it in capitals. Ask him to read it to you",
            "letter by letter. And check that there is no second Password",
            "line further down in the config: the last one wins.",
            "",
            "Надя",
        ]),
        ("viktor", "oleg", "re: modem drops carrier at 33600", [
            "Hi Oleg,",
            "",
            "> Today it dropped twice again, though, both times when the",
            "> neighbours' phone rang.",
            "",
            "Then it is a parallel phone on your line, or a bad splitter.",
            "A modem at 33600 hears every phone on the pair. Unplug",
            "everything else for one evening and you will know.",
            "",
            "Viktor",
        ]),
        ("timur", "irina", "Re: Продаю винчестер 1.2Gb", [
            "Здравствуй, Ирина!",
            "",
            " ИБ> Продаю винчестер на 1.2 гигабайта, IDE, работал год в домашней",
            " ИБ> машине, ни одного сбойного сектора.",
            "",
            "Интересует. Какой у него кэш и сколько оборотов? И за сколько",
            "отдашь, если заберу в субботу на встрече?",
            "",
            "Тимур",
        ]),
        ("sysop", "All", "Node downtime on Saturday", [
            "Hello All!",
            "",
            "The hub will be down on Saturday from 10:00 to about 14:00: new",
            "disk, new power supply. Mail for the points will wait on the",
            "uplink and arrive in the evening.",
            "",
            "Если что-то пропадёт - пишите, разберёмся.",
            "",
            "Sysop",
        ]),
        ("elena", "All", "Кто пойдёт на встречу в субботу?", [
            "Всем привет!",
            "",
            "В субботу, как обычно, собираемся в шесть вечера у памятника, а",
            "потом в кафе. Кто придёт - отпишитесь, чтобы я знала, на сколько",
            "человек заказывать стол.",
            "",
            "Елена",
        ]),
        ("oleg", "elena", "Re: Кто пойдёт на встречу в субботу?", [
            "Hello Елена!",
            "",
            " ЕС> Кто придёт - отпишитесь, чтобы я знала, на сколько",
            " ЕС> человек заказывать стол.",
            "",
            "Я приду, и, наверное, с Павлом. Принесу кабели, кто просил.",
            "",
            "Олег",
        ]),
        ("pavel", "All", "Init strings FAQ, version 3", faq_body()),
        ("andrey", "nadia", "Re: Re: Настройка мейлера под DOS", [
            "Привет, Надя!",
            "",
            "NK> And check that there is no second Password line further down",
            "NK> in the config: the last one wins.",
            "",
            "Так и было: внизу остался пароль от старого босса. Убрал - всё",
            "заработало. Спасибо!",
            "",
            "Андрей",
        ]),
        ("irina", "timur", "RE: продаю винчестер 1.2gb", [
            "Здравствуй, Тимур!",
            "",
            " ТХ> Какой у него кэш и сколько оборотов?",
            "",
            "Кэш 128 килобайт, 5400 оборотов. В субботу отдам, договоримся",
            "на месте.",
            "",
            "Ирина",
        ]),
        ("viktor", "All", "Nodelist line cut in half?", [
            "Hello All!",
            "",
            "Here is my line from this week's nodelist segment, as it",
            "stands in the file:",
            "",
            LONG_NODE_LINE,
            "",
            "My editor shows it whole, but some readers show only the first",
            "part of it. Is the line too long for the nodelist format, or is",
            "it the readers?",
            "",
            "Viktor",
        ]),
        ("sysop", "viktor", "Re: Nodelist line cut in half?", [
            "Hello Viktor!",
            "",
            "> ,61,Old_Iron_Station,Moscow,Viktor_Shein,-Unpublished-,33600,CM,XA,",
            "",
            "It is the readers. Many of them keep at most 255 characters of",
            "a line and drop the rest, and your line has more than that:",
            "count the flags. Nothing is lost in the nodelist itself. Still,",
            "half of those flags say the same thing twice; a shorter line",
            "would be kinder to everyone.",
            "",
            "Sysop",
        ], "SYSOP"),
        ("nadia", "All", "Tosser config that works", [
            "Hello All!",
            "",
            "People keep asking for a tosser config for a point. This is",
            "mine, tested for a year. Mark it and save it if it is of use.",
            "",
            "  ; --- point setup ---",
            "  Address      2:5095/40.12",
            "  Boss         2:5095/40",
            "  Inbound      C:\\FIDO\\IN",
            "  Outbound     C:\\FIDO\\OUT",
            "  Netmail      C:\\FIDO\\MAIL\\NETMAIL",
            "  BadMail      C:\\FIDO\\MAIL\\BAD",
            "  Dupes        C:\\FIDO\\MAIL\\DUPES",
            "  ; --- echoes ---",
            "  EchoArea  SAMPLE.TALK   C:\\FIDO\\MAIL\\TALK    2:5095/40",
            "  EchoArea  TEST          C:\\FIDO\\MAIL\\TEST    2:5095/40",
            "",
            "The paths are examples; put your own disk and directories in.",
            "",
            "Nadia",
        ]),
        ("timur", "All", "Test, please ignore", [
            "test test test",
            "проверка связи",
        ]),
        ("mod", "timur", "Re: Test, please ignore", [
            "Hello Тимур!",
            "",
            ">test test test",
            "",
            "Rule 8: tests go to the TEST echo. Thank you.",
            "",
            "Moderator",
        ]),
        ("elena", "oleg", "Re: Re: Кто пойдёт на встречу в субботу?", [
            "Привет, Олег!",
            "",
            " OV> Я приду, и, наверное, с Павлом.",
            "",
            "Отлично, записала обоих. Уже восемь человек!",
            "",
            "Елена",
        ]),
        ("oleg", "All", "Pascal or C for a door game?", [
            "Hello All!",
            "",
            "I want to write a small door game for the BBS: a trading game",
            "with ten players at most, nothing fancy. Which language would",
            "you take, Pascal or C? I know a little of both.",
            "",
            "Oleg",
        ]),
        ("pavel", "oleg", "Re: Pascal or C for a door game?", [
            "Hello Oleg!",
            "",
            " OV> Which language would you take, Pascal or C?",
            "",
            "Pascal. The strings alone save you a week, and the compiler",
            "tells you where you went wrong. In C you write",
            "",
            "    p->next = NULL;",
            "",
            "and find out at two in the morning that p was never set.",
            "p -> next looks the same with blanks, and breaks the same way.",
            "",
            "Pavel",
        ]),
        ("andrey", "oleg", "Re: Pascal or C for a door game?", [
            "Привет, Олег!",
            "",
            "OV> Which language would you take, Pascal or C?",
            "",
            "Бери C: для дверей полно готовых библиотек, и они почти все на",
            "C. А строки - дело привычки.",
            "",
            "Андрей",
        ]),
        ("nadia", "pavel", "Re: Init strings FAQ, version 3", [
            "Hello Pavel!",
            "",
            " PG>     AT&F&C1&D2&K3S0=0S7=60S10=20M1L1X4V1",
            "",
            "Works here too, thanks. One note for Q9: on some internal",
            "modems the UART is built in, so the 16550 question does not",
            "arise. Maybe worth a line in version 4.",
            "",
            "Nadia",
        ]),
        ("irina", "All", "Вопрос про точку (поинт)", [
            "Привет всем!",
            "",
            "Хочу стать поинтом. Что для этого нужно, кроме модема? И к",
            "кому обращаться?",
            "",
            "Ирина",
        ]),
        ("sysop", "irina", "Re: Вопрос про точку (поинт)", [
            "Здравствуй, Ирина!",
            "",
            " ИБ> Хочу стать поинтом. Что для этого нужно, кроме модема?",
            "",
            "Немного:",
            "",
            "  1. Найти босса - узел, который согласен держать для тебя почту.",
            "     Спроси в эхе, кто берёт поинтов в твоём районе.",
            "  2. Получить от него номер поинта и пароль сессии.",
            "  3. Поставить мейлер, тоссер и редактор и прописать в них",
            "     адрес, босса и пароль (конфиг тоссера Надя выкладывала",
            "     здесь же).",
            "  4. Позвонить боссу и забрать первую почту.",
            "",
            "Sysop",
        ], "SysOp"),
        ("viktor", "All", "Windows 95 and the COM port FIFO", [
            "Hello All!",
            "",
            "Under Windows 95 my mailer loses characters at 57600, under",
            "plain DOS it does not. Same machine, same modem. Any ideas?",
            "",
            "Viktor",
        ]),
        ("timur", "viktor", "Re: Windows 95 and the COM port FIFO", [
            "Привет, Виктор!",
            "",
            " VS> Under Windows 95 my mailer loses characters at 57600",
            "",
            "Посмотри в свойствах порта, включён ли FIFO, и поставь буфер",
            "приёма на максимум. У меня помогло.",
            "",
            "Тимур",
        ]),
        ("elena", "All", "Нужен драйвер для сканера", [
            "Всем привет!",
            "",
            "Достался ручной сканер без дискеты с драйверами. На коробке",
            "написано только \"400 DPI\". Может, у кого-нибудь завалялся",
            "драйвер под DOS?",
            "",
            "Елена",
        ]),
        ("andrey", "elena", "Re: Нужен драйвер для сканера", [
            "Привет, Елена!",
            "",
            " ЕС> На коробке написано только \"400 DPI\".",
            "",
            "По одной надписи не найти. Открой корпус и перепиши, что",
            "написано на плате, особенно на самой большой микросхеме.",
            "",
            "Андрей",
        ]),
        ("oleg", "All", "Re: Re: Modem drops carrier at 33600", [
            "Hello All!",
            "",
            ">> Then it is a parallel phone on your line, or a bad splitter.",
            "",
            "Solved, and Viktor was right: the extension in the kitchen had",
            "a broken wire. Thanks to everyone who answered.",
            "",
            "Oleg",
        ]),
        ("mod", "All", "Offtopic reminder", [
            "Hello All!",
            "",
            "Three threads this week were about the Saturday meeting. That",
            "is fine once, but please move the planning to netmail or to the",
            "offtopic echo. Rule 1.",
            "",
            "Moderator",
        ]),
        ("pavel", "elena", "Re: Кто пойдёт на встречу в субботу?", [
            "Hello Елена!",
            "",
            "Олег уже сказал за меня: приду. Notebook with the FAQ printed",
            "out for whoever wants one.",
            "",
            "Pavel",
        ]),
        ("nadia", "All", "С днём рождения, эха!", [
            "Hello All!",
            "",
            "SAMPLE.TALK is five years old this week. Пять лет!",
            "Спасибо всем, кто пишет, и тем, кто читает молча.",
            "",
            "Nadia",
        ]),
        ("timur", "nadia", "Re: С днём рождения, эха!", [
            "Привет, Надя!",
            "",
            "NK> SAMPLE.TALK is five years old this week.",
            "",
            "Ура! Ещё столько же!",
            "",
            "Тимур",
        ]),
        ("irina", "sysop", "Re: Re: Вопрос про точку (поинт)", [
            "Здравствуй, Sysop!",
            "",
            "Спасибо, всё получилось: босс нашёлся, первая почта пришла.",
            "Это письмо - уже с поинта.",
            "",
            "Ирина",
        ]),
        ("viktor", "pavel", "Re: Init strings FAQ, version 3", [
            "Hello Pavel!",
            "",
            " PG> Q8. My neighbours hate the speaker.",
            "",
            "Mine love it: they say they always know when the hub is down.",
            "",
            "Viktor",
        ]),
        ("sysop", "All", "Monthly echo statistics", [
            "Hello All!",
            "",
            "SAMPLE.TALK, last month:",
            "",
            "  ┌────────────────────────┬──────────┬────────────┐",
            "  │ Author                 │ Messages │ Lines      │",
            "  ├────────────────────────┼──────────┼────────────┤",
            "  │ Oleg Varlamov          │       41 │       612  │",
            "  │ Pavel Gromov           │       33 │       958  │",
            "  │ Андрей Лисицын         │       27 │       301  │",
            "  │ Ирина Белозёрова       │       19 │       188  │",
            "  │ Nadia Korneeva         │       16 │       240  │",
            "  │ others                 │       52 │       733  │",
            "  ├────────────────────────┼──────────┼────────────┤",
            "  │ total                  │      188 │      3032  │",
            "  └────────────────────────┴──────────┴────────────┘",
            "",
            "Sysop",
        ]),
        ("oleg", "All", "Bye for now", [
            "Hello All!",
            "",
            "Off to the country for two weeks, no phone there. Read you all",
            "when I am back.",
            "",
            "Oleg",
        ]),
    ]


def when(number):
    """Date of message number (1-based): a few hours apart, from 2 Mar 98."""
    start = datetime.datetime(1998, 3, 2, 9, 14, 5)
    return start + datetime.timedelta(minutes=number * 311 + (number * number * 37) % 97)


def separator(number, total):
    left = SEPARATOR + RULE * 2 + " " + AREA + " "
    right = " %d of %d " % (number, total) + RULE * 2
    return left + RULE * (WIDTH - len(left) - len(right)) + right


def header_name(key):
    return PEOPLE[key][0] if key in PEOPLE else key


def message_lines(number, total, item):
    sender, recipient, subject, body = item[:4]
    name, address, tear, origin = PEOPLE[sender]
    if len(item) > 4:
        name = item[4]
    d = when(number)
    fourth = RULE * WIDTH if number % 4 == 0 else "Date:   %02d %s %02d  %s" % (
        d.day, MONTHS[d.month - 1], d.year % 100, d.strftime("%H:%M:%S"))
    footer = ["", tear, " * Origin: %s (%s)" % (origin, address)]
    return [
        separator(number, total),
        "From:   " + name.ljust(ADDRESS_COLUMN - 9) + address,
        "To:     " + header_name(recipient),
        "Subj:   " + subject,
        fourth,
    ] + body + footer + [""]  # the last line before a separator is not shown


def build():
    items = messages()
    lines = ["Area %s: примеры писем для Tamrix, %d messages" % (AREA, len(items))]
    for number, item in enumerate(items, 1):
        lines += message_lines(number, len(items), item)
    lines.append("")  # at the end of the file the last two lines are not shown
    return "".join(line + "\r\n" for line in lines).encode("cp866"), items


def check(data, items):
    """Refuse to write a dump that the viewer would read differently."""
    lines = data.split(b"\r\n")
    assert lines.pop() == b"", "the file ends with CR LF"
    assert all(b"\r" not in l and b"\n" not in l and b"\x1a" not in l for l in lines)
    starts = [i for i, l in enumerate(lines) if l.startswith(b"\x0c\xc4")]
    assert len(starts) == len(items) and starts[0] == 1, "one separator per message"
    for number, start in enumerate(starts):
        head = lines[start + 1:start + 4]
        assert [l[:8] for l in head] == [b"From:   ", b"To:     ", b"Subj:   "]
        nxt = starts[number + 1] if number + 1 < len(starts) else len(lines) - 1
        assert lines[nxt - 1] == b"", "each message ends with a line not shown"
    assert any(len(l) > 255 for l in lines), "a line longer than 255 characters"
    assert max(len(item[3]) for item in items) >= 60, "a message to scroll"
    assert 30 <= len(items) <= 50


def main(argv=None):
    ap = argparse.ArgumentParser(
        usage=argparse.SUPPRESS, description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "sample.msg"), metavar="FILE")
    args = ap.parse_args(argv)
    data, items = build()
    check(data, items)
    with open(args.out, "wb") as out:
        out.write(data)
    print("%s: %d messages, %d bytes" % (args.out, len(items), len(data)), file=sys.stderr)


if __name__ == "__main__":
    main()
