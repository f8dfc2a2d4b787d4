/*
 * Checks the text that StoreRendering writes for messages, and how it stops. Most tests go through
 * fixtures::Render, which gives both the raw dump and the messages the viewer's loader reads back
 * from it, so a layout mistake shows as a lost, split or extra message. The last two build a
 * StoreRendering themselves, as they need a poll that aborts or a sink that refuses.
 */
#include "input/stores/store_rendering.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "input/viewed_dump.h"

namespace tamrix {
namespace {

using fixtures::Render;
using Lines = std::vector<std::string>;

// A complete heading, of which tests change only the fields they are about. An empty area leaves
// just the number on the separator line.
MessageHeading Heading(std::string_view area = "RU.MODEM", uint64_t number = 1) {
  MessageHeading heading;
  heading.area = area;
  heading.number = number;
  heading.from = "Sergey Petrov";
  heading.origin = "2:5020/1.3";
  heading.to = "All";
  heading.destination = "2:5020/2";
  heading.subject = "Modem";
  heading.date = "05 Mar 96  14:03:00";
  return heading;
}

TEST(StoreRenderingTest, MessageIsWrittenInTheDefaultLayout) {
  const fixtures::RenderedStore store = Render([](StoreRendering& out, StoreDamage&) {
    out.Begin(Heading());
    // Two kludges of 20 and 12 bytes in one run, with no line end between them: each \x01 has to
    // start a new line.
    out.Kludges(std::string_view("\x01MSGID: 2:5020/1 abc\x01PID: GoldED\0\0", 32));
    out.Kludge("CHRS: ", "CP866 2");
    out.Text("Hello\rWorld");
    out.Line("SEEN-BY: ", "5020/1 2");
    out.End();
  });
  // The text's own CR stays as it is, and only the missing final line end is added as CR LF. The
  // literal is split after \x01 before CHRS because C is a hex digit and would be read as part of
  // the escape.
  EXPECT_EQ(store.dump,
            "test store\r\n"
            "\x0C\xC4 RU.MODEM #1\r\n"
            "From:   Sergey Petrov                   2:5020/1.3\r\n"
            "To:     All                             2:5020/2\r\n"
            "Subj:   Modem\r\n"
            "Date:   05 Mar 96  14:03:00\r\n"
            "\x01MSGID: 2:5020/1 abc\r\n"
            "\x01PID: GoldED\r\n"
            "\x01"
            "CHRS: CP866 2\r\n"
            "Hello\rWorld\r\n"
            "SEEN-BY: 5020/1 2\r\n"
            "\r\n"
            "\r\n");
  ASSERT_EQ(store.messages.size(), 1u);
  // The two blank lines that close the message in the dump are not part of the body shown.
  EXPECT_EQ(store.messages[0].body, (Lines{"\x01MSGID: 2:5020/1 abc", "\x01PID: GoldED",
                                           "\x01"
                                           "CHRS: CP866 2",
                                           "Hello", "World", "SEEN-BY: 5020/1 2"}));
}

// Every line of every message is shown, the last message's too, whatever
// the text's line ends.
TEST(StoreRenderingTest, ViewerShowsEveryTextLine) {
  struct Case {
    const char* name;
    std::string text;
    Lines shown;
  };
  // Texts with a NUL inside are given with their length, or the literal would end there. A
  // separator at the start of a line gets a space before it, so the loader doesn't see a new
  // message. The case behind 0x1A shows that this test must follow the removal of 0x1A, which is
  // what brings \x0C and \xC4 together. Later in a line the same two bytes stay untouched.
  const std::vector<Case> cases = {
      {"CR", "one\rtwo\r", {"one", "two"}},
      {"no final line end", "one\rtwo", {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"empty lines kept", "one\r\r\rtwo\r", {"one", "", "", "two"}},
      {"NUL padding", std::string("one\rtwo\r\0\0\0\0", 12), {"one", "two"}},
      {"NUL ends the text", std::string("one\r\0junk\r", 10), {"one"}},
      {"0x1A left out", "one\x1A\rtwo\x1A\r\x1A", {"one", "two"}},
      {"0x8D is a letter", "\x8D\x80\rtwo", {"\x8D\x80", "two"}},
      {"separator in the text",
       "one\r\x0C\xC4 not a message\r",
       {"one", " \x0C\xC4 not a message"}},
      {"separator behind 0x1A", "\x1A\x0C\x1A\xC4x\r", {" \x0C\xC4x"}},
      {"form feed alone", "\x0C\rtwo\x0C\xC4\r", {"\x0C", "two\x0C\xC4"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    // The same text twice, once with a message after it and once at the end of the dump. A count
    // other than two means that a text was taken for a separator or hid one.
    const fixtures::RenderedStore store = Render([&c](StoreRendering& out, StoreDamage&) {
      for (uint64_t number = 1; number <= 2; ++number) {
        out.Begin(Heading("", number));
        out.Text(c.text);
        out.End();
      }
    });
    ASSERT_EQ(store.messages.size(), 2u) << c.name;
    EXPECT_EQ(store.messages[0].body, c.shown) << c.name;
    EXPECT_EQ(store.messages[1].body, c.shown) << c.name;
  }
}

TEST(StoreRenderingTest, HeaderFieldsStayOnTheirLines) {
  const fixtures::RenderedStore store = Render([](StoreRendering& out, StoreDamage&) {
    MessageHeading heading = Heading("");
    // The length of 40 takes in the NUL and "junk" behind the 35 characters of the name; the field
    // must end at the NUL.
    heading.from = std::string_view("A very long name of thirty-six byte\0junk", 40);
    heading.to = "Line\rbreak\n";
    heading.destination = "";
    heading.subject = "Sub\x1Aject";
    out.Begin(heading);
    out.Text("text");
    out.End();
  });
  ASSERT_EQ(store.messages.size(), 1u);
  // The long name is not cut, and one space still parts it from the address. CR and LF each become
  // a space, hence the blank after "break", while 0x1A vanishes. The date line is in the dump but
  // not among these three.
  EXPECT_EQ(store.messages[0].header,
            (Lines{"From:   A very long name of thirty-six byte 2:5020/1.3", "To:     Line break ",
                   "Subj:   Subject"}));
  EXPECT_EQ(store.messages[0].body, Lines{"text"});
  EXPECT_NE(store.dump.find("\x0C\xC4 #1\r\n"), std::string::npos) << "no area: the number alone";
}

TEST(StoreRenderingTest, PollStopsTheRendering) {
  int polls = 0;
  std::string dump;
  StoreRendering out(
      [&dump](std::string_view piece) -> Result<void> {
        dump += piece;
        return {};
      },
      [&polls] { return ++polls == 2; });
  uint64_t ended = 0;
  // Only the poll can end this loop. It answers true on its second call, and the count below shows
  // one call per kPollEvery messages.
  while (!out.Stopped()) {
    out.Begin(Heading("", ended + 1));
    out.End();
    ++ended;
  }
  EXPECT_TRUE(out.Aborted());
  EXPECT_EQ(ended, 2 * StoreRendering::kPollEvery);
}

TEST(StoreRenderingTest, RefusedPieceFailsTheRendering) {
  StoreRendering out(
      [](std::string_view) -> Result<void> {
        return Error{"disk full", ENOSPC};
      },
      {});
  out.Begin(Heading());
  // Large enough to reach the sink before Finish, so Stopped can already tell of the refusal.
  out.Text(std::string(100000, 'x'));  // handed on at once
  EXPECT_TRUE(out.Stopped());
  // Finish hands back the sink's own error, code included.
  const Result<void> finished = out.Finish();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error().code, ENOSPC);
}

}  // namespace
}  // namespace tamrix
