// The whole viewer on a virtual screen: layout, paging, threads, marks, the
// bookmark and leaving.
#include <gtest/gtest.h>

#include "app/body_view.h"
#include "platform/cp866.h"
#include "scenario/viewer_run.h"
#include "tamrix_version.h"
#include "support/screen_probe.h"

namespace tamrix::testing {
namespace {

std::string TwoMessages() {
  return Dump({Message("Sysop", "All", "Hello", {"First line", "> quoted", "", "last"}),
               Message("Ivan", "Sysop", "Re: hello", {"Second message"})});
}

TEST(BrowseTest, FirstScreenOfATwoMessageFile) {
  ViewerRun run(TwoMessages());
  run.Play("");
  EXPECT_EQ(run.Row(1), Padded(" TWO.MSG         Tamrix v" + std::string(kVersion)).substr(0, 72) + "123456  ");
  EXPECT_EQ(run.Row(2), Padded("From:   Sysop"));
  EXPECT_EQ(run.Row(3), Padded("To:     All"));
  EXPECT_EQ(run.Row(4), Padded("Subj:   Hello"));
  // Rule line: no bookmark, no mark, no previous, a next in the thread; 100%.
  EXPECT_EQ(run.Row(5), Cp866ToUtf8(std::string("\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x10") +
                                    std::string(65, '\xC4') + "100%\xC4\xC4\xC4"));
  EXPECT_EQ(run.Row(6), Padded("First line"));
  EXPECT_EQ(run.Row(7), Padded("> quoted"));
  EXPECT_EQ(run.Row(8), Padded(""));
  // The last line before the next separator is counted but not shown.
  EXPECT_EQ(run.Row(9), Padded(""));
  EXPECT_EQ(run.Row(25), Padded("View All - 1 of 2 (1 left)").substr(0, 72) + "F1-Help ");
  EXPECT_EQ(run.Attr(1, 1), 0x1F);
  EXPECT_EQ(run.Attr(2, 1), 0x07);
  EXPECT_EQ(run.Attr(5, 10), 0x09);
  EXPECT_EQ(run.Attr(6, 1), 0x07);
  EXPECT_EQ(run.Attr(7, 1), 0x0E);
  EXPECT_EQ(run.Attr(8, 1), 0x07);
  EXPECT_EQ(run.Attr(25, 40), 0x1F);
}

TEST(BrowseTest, MovesDoNotWrap) {
  struct Case {
    const char* keys;
    int32_t current;
  };
  const Case cases[] = {{"Left", 0},          {"Right", 1},       {"Right Right", 1},
                        {"C-End", 1},         {"C-End C-Home", 0}, {"Right C-End", 1},
                        {"Right Left Left", 0}};
  for (const Case& c : cases) {
    ViewerRun run(TwoMessages());
    run.Play(c.keys);
    EXPECT_EQ(run.current, c.current) << c.keys;
  }
  ViewerRun single(Dump({Message("A", "B", "C", {"x"})}));
  single.Play("Left Right C-Home C-End");
  EXPECT_EQ(single.current, 0);
}

TEST(BrowseTest, QuoteRule) {
  struct Case {
    const char* line;
    bool quoted;
  };
  const Case cases[] = {{">", true},          {"> text", true},       {"  > text", true},
                        {"AB> text", true},   {"AB>text", false},     {"a -> b", false},
                        {"\t> text", true},   {"", false},            {"    ", false},
                        {"text >", false},    {"AB>", true},          {"x>y> z", true}};
  for (const Case& c : cases) EXPECT_EQ(IsQuoted(c.line), c.quoted) << '"' << c.line << '"';
}

std::string Threads() {
  return Dump({Message("A", "B", "Alpha", {"m0"}), Message("A", "B", "Beta", {"m1"}),
               Message("A", "B", "Re: alpha", {"m2"}), Message("A", "B", "RE: Beta", {"m3"}),
               Message("A", "B", "re:ALPHA", {"m4"})});
}

TEST(BrowseTest, ThreadsAreWalkedAndShown) {
  struct Case {
    const char* keys;
    int32_t current;
    uint8_t previous, next;  // rule-line columns 6 and 8
  };
  const Case cases[] = {{"", 0, 0xC4, 0x10},
                        {"C-Right", 2, 0x11, 0x10},
                        {"C-Right C-Right", 4, 0x11, 0xC4},
                        {"C-Right C-Right C-Right", 4, 0x11, 0xC4},
                        {"C-Right C-Right C-Left", 2, 0x11, 0x10},
                        {"Right C-Right", 3, 0x11, 0xC4},
                        {"C-Left", 0, 0xC4, 0x10}};
  for (const Case& c : cases) {
    ViewerRun run(Threads());
    run.Play(c.keys);
    EXPECT_EQ(run.current, c.current) << c.keys;
    EXPECT_EQ(run.Char(5, 6), c.previous) << c.keys;
    EXPECT_EQ(run.Char(5, 8), c.next) << c.keys;
  }
}

TEST(BrowseTest, MarksAndBookmark) {
  struct Case {
    const char* keys;
    int32_t current, bookmark;
    uint8_t bookmarkCell, markCell;  // rule-line columns 2 and 4
  };
  const Case cases[] = {
      {"Space", 0, -1, 0xC4, 0x0F},
      {"Space Space", 0, -1, 0xC4, 0xC4},
      {"Tab", 0, 0, 0xFE, 0xC4},
      {"Tab Space", 0, 0, 0xFE, 0x0F},
      {"Tab Tab", 0, -1, 0xC4, 0xC4},
      {"Tab Right Right Tab", 2, 2, 0xFE, 0xC4},
      {"Tab Right Right Tab Left Left", 0, 2, 0xC4, 0xC4},  // the first lost its flag
      {"Tab Right Right BSpace", 0, 0, 0xFE, 0xC4},
      {"Tab Right BTab", 0, 0, 0xFE, 0xC4},
      {"Tab BSpace", 0, 0, 0xFE, 0xC4},  // on the bookmark: nothing
      {"BTab", 0, -1, 0xC4, 0xC4},
  };
  for (const Case& c : cases) {
    ViewerRun run(Threads());
    run.Play(c.keys);
    EXPECT_EQ(run.current, c.current) << c.keys;
    EXPECT_EQ(run.bookmark, c.bookmark) << c.keys;
    EXPECT_EQ(run.Char(5, 2), c.bookmarkCell) << c.keys;
    EXPECT_EQ(run.Char(5, 4), c.markCell) << c.keys;
  }
  ViewerRun counted(Threads());
  counted.Play("Space Right Space Right Space Left Space");
  EXPECT_EQ(counted.viewer().view().MarkedCount(), 2);
}

// A bookmark set beyond the end of a shorter selection is out of reach
// there: Shift-Tab does nothing, and Tab sets a new one, taking the old flag.
TEST(BrowseTest, BookmarkOutsideASelection) {
  ViewerRun run(Dump({Message("A", "B", "S1", {"hit", ""}), Message("A", "B", "S2", {"x", ""}),
                      Message("A", "B", "S3", {"hit", ""}), Message("A", "B", "S4", {"y", ""}),
                      Message("A", "B", "S5", {"z", ""})}));
  run.Play("C-End Tab S \"hit\" Enter BTab BSpace Right Tab Esc");
  EXPECT_EQ(run.viewMode, ViewMode::All);
  EXPECT_EQ(run.bookmark, 1);
  int flagged = 0;
  for (int i = 0; i < run.viewer().view().Messages().Count(); ++i) flagged += run.viewer().view().Messages().At(i).HasBookmark();
  EXPECT_EQ(flagged, 1);
  EXPECT_TRUE(run.viewer().view().Messages().At(2).HasBookmark());
}

TEST(BrowseTest, HeaderLinesMoveTheRuleLine) {
  Settings settings;
  settings.headerLines = 5;
  ViewerRun run(Dump({Message("A", "B", "S", {"b1", "b2", "b3", "b4", "b5"}),
                      Message("A", "B", "S", {"x"})}),
                80, 25, settings);
  run.Play("");
  EXPECT_EQ(run.Char(7, 1), 0xC4);
  EXPECT_EQ(run.Char(7, 8), 0x10);
  EXPECT_EQ(run.Row(5), Padded("Date:   22 Dec 26"));
  EXPECT_EQ(run.Row(6), Padded("b1"));  // the fifth header line
  EXPECT_EQ(run.Row(8), Padded("b3"));  // b2 closes the header block
  EXPECT_EQ(run.Row(9), Padded("b4"));
  EXPECT_EQ(run.Row(10), Padded(""));  // b5 is counted, not shown
}

TEST(BrowseTest, EscAndAltXEndTheRun) {
  for (const char* keys : {"Esc", "M-x", "Right M-x", "C-c", "Right C-c"}) {
    ViewerRun run(TwoMessages());
    run.Play(keys);
    // The loop ended on the script's own key: nothing was read past its end.
    EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u) << keys;
  }
}

// Esc is seen by the "Loading" box at its eighth poll: loading stops after
// the eighth message, the browse loop never starts and the screen is cleared.
TEST(BrowseTest, EscDuringLoadingEndsTheRun) {
  std::vector<std::string> messages;
  for (int i = 0; i < 20; ++i) messages.push_back(Message("A", "B", "S" + std::to_string(i), {"x"}));
  auto run = std::make_unique<ViewerRun>(Dump(messages));
  run->keyboard.Push(pc::kEsc);
  run->session->Run(run->console);
  EXPECT_EQ(run->viewer().view().Messages().Count(), 8);
  EXPECT_EQ(run->keyboard.ReadsPastEnd(), 0u);  // no key was read after the Esc
  run->session->End();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run->screen.RowText(row), Padded("")) << row;
}

TEST(BrowseTest, TeardownClearsTheScreenAndShowsTheCursor) {
  auto run = std::make_unique<ViewerRun>(TwoMessages());
  run->Play("Esc");
  run->session->End();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run->screen.RowText(row), Padded("")) << row;
  EXPECT_EQ(run->screen.At(1, 1).attr, 0x07);
  EXPECT_TRUE(run->screen.CursorVisible());
}

TEST(BrowseTest, HelpWindowAndExactRestore) {
  ViewerRun run(TwoMessages());
  run.Play("Space F1");
  // A framed row: left, width-2 fill cells, right.
  const auto framed = [](char left, char fill, char right, std::string_view title = "") {
    std::string row(80, fill);
    row.front() = left;
    row.back() = right;
    row.replace(37, title.size(), title);  // columns 38-43
    return Cp866ToUtf8(row);
  };
  EXPECT_EQ(run.Row(4), framed('\xD5', '\xCD', '\xB8', " Help "));
  EXPECT_EQ(run.Row(5), framed('\xB3', ' ', '\xB3'));
  EXPECT_EQ(
      run.Row(6),
      Cp866ToUtf8(Padded("\xB3 Up, Down, PgUp, PgDn, Home, End - scroll current message", 79) +
                  "\xB3"));
  EXPECT_EQ(run.Row(20), Cp866ToUtf8(Padded("\xB3 <Alt-X> - Exit", 79) + "\xB3"));
  EXPECT_EQ(run.Row(21), framed('\xB3', ' ', '\xB3'));
  EXPECT_EQ(run.Row(22), framed('\xD4', '\xCD', '\xBE'));
  EXPECT_EQ(run.Row(23), Padded(""));

  ViewerRun before(TwoMessages());
  before.Play("Space");
  ViewerRun after(TwoMessages());
  after.Play("Space F1 Esc");  // Esc closes the help and does not reach the loop
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(after.keyboard.ReadsPastEnd(), 1u);
}

TEST(BrowseTest, HelpWindowOnFiftyRows) {
  ViewerRun run(TwoMessages(), 80, 50);
  run.Play("F1");
  EXPECT_EQ(run.Char(16, 1), 0xD5);
  EXPECT_EQ(run.Char(34, 80), 0xBE);
  EXPECT_EQ(
      run.Row(18),
      Cp866ToUtf8(Padded("\xB3 Up, Down, PgUp, PgDn, Home, End - scroll current message", 79) +
                  "\xB3"));
}

TEST(BrowseTest, HelpWindowFillsTheSmallestScreen) {
  ViewerRun run(TwoMessages(), 48, 19);
  run.Play("F1");
  EXPECT_EQ(run.Char(1, 1), 0xD5);
  EXPECT_EQ(run.Char(19, 48), 0xBE);
  EXPECT_EQ(run.Row(17), Cp866ToUtf8(Padded("\xB3 <Alt-X> - Exit", 47) + "\xB3"));
}

TEST(BrowseTest, CommandLettersInEitherCaseAndLayout) {
  ViewerRun latin(TwoMessages());
  latin.Play("Right L");
  for (const char* key : {"l", "Д", "д"}) {
    ViewerRun other(TwoMessages());
    other.Play(std::string("Right ") + key);
    EXPECT_EQ(other.cells, latin.cells) << key;
  }
}

TEST(BrowseTest, ScrollingALongMessageReachesTheEnd) {
  std::vector<std::string> body;
  for (int i = 1; i <= 100000; ++i) body.push_back("line " + std::to_string(i));
  ViewerRun run(Dump({Message("A", "B", "Long", body), Message("A", "B", "Next", {"x"})}));
  run.Play("End");
  // 100000 body lines before the separator: the last one is counted, not shown.
  EXPECT_EQ(run.Row(24), Padded("line 99999"));
  EXPECT_EQ(run.Char(5, 72), 0x18);
  const std::string indicator = {static_cast<char>(run.Char(5, 74)), static_cast<char>(run.Char(5, 75)),
                                 static_cast<char>(run.Char(5, 76)), static_cast<char>(run.Char(5, 77))};
  EXPECT_EQ(indicator, "100%");
  EXPECT_EQ(run.Char(5, 78), 0xC4);
}

// Each pair gives the same screen: a notch of the wheel scrolls the text
// three lines (indicator included); Ctrl-C ends a prompt or a question as
// Esc does; the wheel does nothing outside the browse loop's text (the help
// window stays open).
TEST(BrowseTest, WheelAndCtrlCDoWhatTheirKeysDo) {
  std::vector<std::string> body;
  for (int i = 1; i <= 60; ++i) body.push_back("line " + std::to_string(i));
  const std::string dump = Dump({Message("A", "B", "Long", body), Message("A", "B", "Next", {"x"})});
  struct Case {
    const char* keys;
    const char* same;
  };
  const Case cases[] = {
      {"WheelDown", "Down*3"},
      {"WheelDown*3 WheelUp", "Down*6"},
      {"End WheelDown", "End"},
      {"WheelUp", ""},
      {"S \"line\" C-c", "S \"line\" Esc"},
      {"Space W C-c", "Space W Esc"},
      {"F1 WheelDown WheelUp", "F1"},
  };
  for (const Case& c : cases) {
    ViewerRun run(dump);
    run.Play(c.keys);
    ViewerRun same(dump);
    same.Play(c.same);
    EXPECT_EQ(run.rows, same.rows) << c.keys;
    EXPECT_EQ(run.cells, same.cells) << c.keys;
  }
}

TEST(BrowseTest, RandomBytesDumpBrowses) {
  std::string dump;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    dump += static_cast<char>(seed >> 24);
  }
  ViewerRun run(dump);
  run.Play("Right*50 End PgUp Down C-End C-Right Space Tab F1 Esc C-Home");
  EXPECT_GE(run.count, 1);
  EXPECT_GE(run.current, 0);
  EXPECT_LT(run.current, run.count);
}

}  // namespace
}  // namespace tamrix::testing
