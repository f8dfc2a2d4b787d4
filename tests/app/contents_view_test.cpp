#include "app/contents_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_viewer.h"
#include "platform/scripted_keyboard.h"
#include "support/case_name.h"
#include "support/screen_probe.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::Padded;
using testing::RowChars;
using testing::TempDir;

constexpr uint8_t kContents = 0x07;  // Settings defaults
constexpr uint8_t kCursor = 0x1F;
constexpr int kRuleRow = 5;   // 80 x 25 with three header lines
constexpr int kFirstRow = 6;  // window row 1 of the list
constexpr int kRows = 19;     // R

// The three header lines of one message, exactly as they stand in the file.
struct Header {
  std::string from, to, subj;
};

Header Numbered(int i) {
  const std::string n = std::to_string(i);
  return {"From:   Sender " + n, "To:     Reader " + n, "Subj:   Topic " + n};
}

std::vector<Header> NumberedHeaders(int count) {
  std::vector<Header> headers;
  for (int i = 0; i < count; ++i) headers.push_back(Numbered(i));
  return headers;
}

// A dump: a lead line, then per message the separator, the header lines
// (after `extra` lines when the fields sit further down), a date line and
// one body line.
std::string DumpText(const std::vector<Header>& headers, const std::string& extra = "") {
  std::string text = "Lead line\r\n";
  for (const Header& h : headers) {
    text += "\x0C\xC4\xC4\xC4 separator\r\n" + extra + h.from + "\r\n" + h.to + "\r\n" + h.subj +
            "\r\nDate:   1 Mar 97\r\nBody text\r\n";
  }
  return text;
}

// Keys pressed once the list is built: the progress box's poll sees none of
// them, so every key of a script reaches the list.
class LateKeyboard : public ScriptedKeyboard {
 protected:
  bool KeyAvailable() override { return false; }
};

// The keyboard of a rig, made before the viewer that reads it.
struct RigKeys {
  LateKeyboard keyboard;
};

// A prepared viewer over a dump of numbered messages on a virtual screen.
struct Rig : RigKeys, HeadlessViewer {
  explicit Rig(int messages, int rows = 25, Keyboard* keys = nullptr)
      : Rig(NumberedHeaders(messages), rows, keys) {}
  explicit Rig(const std::vector<Header>& headers, int rows = 25, Keyboard* keys = nullptr)
      : HeadlessViewer(keys != nullptr ? *keys : keyboard, 80, rows,
                       [] { return uint64_t{654321}; }) {
    EXPECT_TRUE(Open(folder.Write("test.msg", DumpText(headers)), settings));
    EXPECT_EQ(Start(), Session::Started::Ready);
  }

  // A list of every message opened at line k, as the L command opens it.
  std::unique_ptr<ContentsView> OpenList(int k) {
    auto view = std::make_unique<ContentsView>(console, settings, file(), viewer().view());
    view->SetPosition(k);
    view->ShowIndicator();
    view->Draw(1);
    view->ShowBar();
    return view;
  }

  // Runs the L command with the script; the screen and current are taken
  // when the list asks for a key after the script (then Esc leaves it).
  void RunList(const std::vector<PcKey>& keys) {
    for (PcKey key : keys) keyboard.Push(key);
    keyboard.OnExhausted([this] {
      seen = screen;
      seenCurrent = viewer().view().Current();
    });
    ShowContents(viewer().ListContext());
  }

  TempDir folder;
  Settings settings;
  std::optional<Screen> seen;
  int seenCurrent = -1;
};

// The window shows lines top to bottom of the whole list (every message's
// line read afresh) on consecutive rows, blank rows below them, the bar
// alone on barRow and the indicator's figure.
void ExpectListShows(const Screen& screen, ContentsView& view, const ViewState& state, int top,
                     int barLine) {
  const int n = view.Count();
  const int shown = std::min(n - top + 1, static_cast<int>(view.height));
  for (int r = 1; r <= view.height; ++r) {
    const int row = view.rect.top + r - 1;
    const std::string expected =
        r <= shown ? view.MessageLine(state.EntryAt(top + r - 2)) : std::string();
    EXPECT_EQ(RowChars(screen, row), Padded(expected, screen.Columns())) << "window row " << r;
    const uint8_t attr = r == barLine - top + 1 ? view.cursorAttr : view.attr;
    for (int col = 1; col <= screen.Columns(); ++col) {
      ASSERT_EQ(screen.At(row, col).attr, attr) << "window row " << r << " column " << col;
    }
  }
  const std::string figure = std::to_string((top + shown - 1) * 100 / n) + "%";
  EXPECT_EQ(RowChars(screen, view.rect.top - 1).substr(73, figure.size()), figure);
}

struct MoveCase {
  const char* name;
  int messages;
  int openLine;
  std::vector<PcKey> keys;
  int top, bottom, barLine;
  int screenRows = 25;
};

std::vector<PcKey> Repeat(PcKey key, int times) { return std::vector<PcKey>(times, key); }

std::vector<PcKey> Concat(std::vector<PcKey> keys, const std::vector<PcKey>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

class BarMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BarMoves, ShowsTheExpectedLinesAndBar) {
  const MoveCase& c = GetParam();
  Rig rig(c.messages, c.screenRows);
  auto view = rig.OpenList(c.openLine);
  for (PcKey key : c.keys) {
    rig.keyboard.Push(key);
    EXPECT_EQ(view->ReadListKey(), KeyCode::Of(key));
  }
  EXPECT_EQ(view->top, c.top);
  EXPECT_EQ(view->bottom, c.bottom);
  EXPECT_EQ(view->BarLine(), c.barLine);
  ExpectListShows(rig.screen, *view, rig.viewer().view(), c.top, c.barLine);
  EXPECT_LE(view->HeldLines(), static_cast<size_t>(ContentsView::kHeldScreens * view->height));
}

using namespace pc;

INSTANTIATE_TEST_SUITE_P(
    ContentsView, BarMoves,
    ::testing::Values(
        MoveCase{"ShortListDownStopsOnLastLine", 10, 1, Repeat(kDown, 12), 1, 10, 10},
        MoveCase{"ShortListPgDnGoesToLastLine", 10, 1, {kPgDn}, 1, 10, 10},
        MoveCase{"ShortListEndGoesToLastLine", 10, 4, {kEnd}, 1, 10, 10},
        MoveCase{"ShortListPgUpGoesToFirstLine", 10, 7, {kPgUp}, 1, 10, 1},
        MoveCase{"ShortListHomeGoesToFirstLine", 10, 7, {kHome}, 1, 10, 1},
        MoveCase{"OpenedNearTheEndShowsTheLastPage", 100, 90, {}, 82, 100, 90},
        MoveCase{"OpenedInTheMiddleShowsItOnTop", 100, 50, {}, 50, 68, 50},
        MoveCase{"PgUpMovesAPageKeepingTheRow", 100, 30, Concat(Repeat(kDown, 4), {kPgUp}), 11, 29,
                 15},
        MoveCase{"PgUpWithLessThanAPageGoesHome", 100, 30, Concat(Repeat(kDown, 4), {kPgUp, kPgUp}),
                 1, 19, 1},
        MoveCase{"PgUpWithAPageLeftKeepsTheRow", 100, 19, Concat(Repeat(kDown, 4), {kPgUp}), 1, 19,
                 5},
        MoveCase{"PgDnWithAPageLeftKeepsTheRow", 100, 64, {kPgDn}, 82, 100, 82},
        MoveCase{"PgDnWithLessThanAPageGoesToEnd", 100, 68, {kPgDn}, 82, 100, 100},
        MoveCase{"UpOnTheFirstRowScrolls", 100, 50, {kUp}, 49, 67, 49},
        MoveCase{"UpOnTheFirstLineStays", 100, 1, {kUp}, 1, 19, 1},
        MoveCase{"DownOnTheLastRowScrolls", 100, 1, Repeat(kDown, 19), 2, 20, 20},
        MoveCase{"DownOnTheLastLineStays", 100, 100, {kDown}, 82, 100, 100},
        MoveCase{"EndThenUp", 100, 50, {kEnd, kUp}, 82, 100, 99},
        MoveCase{"HomeThenDown", 100, 50, {kHome, kDown}, 1, 19, 2},
        MoveCase{"OtherKeysLeaveTheBar", 100, 50, {kDown, 'X', kF6, kLeft}, 50, 68, 51},
        MoveCase{"SingleLine", 1, 1, {kDown, kPgDn, kEnd, kUp, kPgUp, kHome}, 1, 1, 1},
        MoveCase{"OneRowWindowDown", 3, 1, {kDown, kDown, kDown}, 3, 3, 3, 7},
        MoveCase{"OneRowWindowPgUp", 3, 3, {kPgUp}, 2, 2, 2, 7},
        MoveCase{"LongListEnd", 3000, 1, {kEnd}, 2982, 3000, 3000},
        MoveCase{"LongListPagesThenScrollsBack", 3000, 1500, {kPgDn, kPgDn, kUp}, 1537, 1555,
                 1537},
        MoveCase{"LongListEndThenHomeThenDown", 3000, 2000, Concat({kEnd, kHome}, Repeat(kDown, 20)),
                 3, 21, 21},
        MoveCase{"WheelDownMovesTheBarThreeLines", 100, 1, {kWheelDown}, 1, 19, 4},
        MoveCase{"WheelDownAtTheLastRowsScrolls", 100, 1, Concat(Repeat(kDown, 17), {kWheelDown}),
                 3, 21, 21},
        MoveCase{"WheelUpOnTheFirstRowScrolls", 100, 50, {kWheelUp}, 47, 65, 47},
        MoveCase{"WheelStopsAtTheEnds", 10, 9, {kWheelDown, kWheelUp, kWheelUp, kWheelUp}, 1, 10,
                 1}),
    testing::CaseName());

TEST(ContentsView, BarMoveRewritesOnlyTheTwoRows) {
  Rig rig(100);
  auto view = rig.OpenList(50);
  for (PcKey key : {kDown, kDown, kUp}) {
    const int from = view->barRow;
    rig.screen.ClearDirty();
    rig.keyboard.Push(key);
    view->ReadListKey();
    for (int row = 1; row <= rig.screen.Rows(); ++row) {
      const int windowRow = row - kFirstRow + 1;
      EXPECT_EQ(rig.screen.RowDirty(row), windowRow == from || windowRow == view->barRow)
          << "screen row " << row;
    }
  }
}

struct FormatCase {
  const char* name;
  int columns;
  Header header;
  uint16_t flags;
  std::string expected;  // the stored line
  uint8_t fieldOffset = 0;
};

class LineFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LineFormat, StoresAndDrawsTheColumns) {
  const FormatCase& c = GetParam();
  const std::string extra = c.fieldOffset > 0 ? "Area:   TEST.ECHO\r\n" : "";
  const TempDir folder;
  MessageFile file;
  ASSERT_TRUE(file.Open(folder.Write("dump.msg", DumpText({c.header}, extra))));
  file.ReadLine();
  file.ReadLine();
  MessageList messages;
  MessageEntry entry;
  entry.headerPos = file.Tell();
  entry.flags = c.flags;
  messages.Append(entry);
  ViewState state(messages);
  state.ShowAll();

  Screen screen(c.columns, 25);
  ScriptedKeyboard keyboard;
  Console console{screen, keyboard, {}, [] { return uint64_t{0}; }};
  console.RecordScreenRect();
  Settings settings;
  settings.fieldOffset = c.fieldOffset;
  ContentsView view(console, settings, file, state);
  ASSERT_EQ(view.Count(), 1);
  EXPECT_EQ(view.MessageLine(entry), c.expected);

  view.Reset();
  view.Draw(1);
  EXPECT_EQ(RowChars(screen, kFirstRow), Padded(c.expected, c.columns));
  for (int col = 1; col <= c.columns; ++col) EXPECT_EQ(screen.At(kFirstRow, col).attr, kContents);
}

const std::string kBar = "\xB3";
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

INSTANTIATE_TEST_SUITE_P(
    ContentsView, LineFormat,
    ::testing::Values(
        FormatCase{"LongFromFillsItsColumns",
                   80,
                   {"From:   ABCDEFGHIJKLMNOPQRSTUVWXYZ", "To:     All", "Subj:   Hello"},
                   0,
                   "  ABCDEFGHIJKLMNOPQRSTUVW" + kBar + "All" + Blanks(17) + kBar + "Hello"},
        FormatCase{"ShortAndEmptyFields",
                   80,
                   {"From:   Al", "To:", ""},
                   0,
                   "  Al" + Blanks(21) + kBar + Blanks(20) + kBar},
        FormatCase{"MarksAndTextAsInTheFile",
                   80,
                   {"From:   sysop  ", "To:     Re: \x8F\xE0\xA8\xA2\xA5\xE2", "Subj:   RE:  x "},
                   kBookmarkFlag | kMarkFlag,
                   "\xFE\x0Fsysop  " + Blanks(16) + kBar + "Re: \x8F\xE0\xA8\xA2\xA5\xE2" +
                       Blanks(10) + kBar + "RE:  x "},
        FormatCase{"GroupBitsCountAsMarks",
                   80,
                   {"From:   A", "To:     B", "Subj:   C"},
                   0x8400,
                   "\xFE\x0F"
                   "A" +
                       Blanks(22) + kBar + "B" + Blanks(19) + kBar + "C"},
        FormatCase{"SubjectCutAt33On80Columns",
                   80,
                   {"From:   A", "To:     B", "Subj:   " + std::string(40, 's')},
                   0,
                   "  A" + Blanks(22) + kBar + "B" + Blanks(19) + kBar + std::string(33, 's')},
        FormatCase{"WiderScreenLongerSubject",
                   100,
                   {"From:   A", "To:     B", "Subj:   " + std::string(60, 's')},
                   0,
                   "  A" + Blanks(22) + kBar + "B" + Blanks(19) + kBar + std::string(53, 's')},
        FormatCase{"NoSubjectOnANarrowScreen",
                   46,
                   {"From:   A", "To:     B", "Subj:   Hello"},
                   0,
                   "  A" + Blanks(22) + kBar + "B" + Blanks(19) + kBar},
        FormatCase{"FieldsAfterTheOffset",
                   80,
                   {"From:   A", "To:     B", "Subj:   C"},
                   0,
                   "  A" + Blanks(22) + kBar + "B" + Blanks(19) + kBar + "C",
                   1}),
    testing::CaseName());

// A click on a list line moves the bar there, a click on the bar stands for
// Enter, and a click anywhere else does nothing. The list of 100 lines is
// opened at line 50 (rows 6-24 show lines 50-68, the bar on row 6); the
// short one of 10 lines fills rows 6-15.
TEST(ContentsView, ClicksMoveTheBarOrOpen) {
  struct Case {
    const char* name;
    int messages;
    int row, column;
    PcKey key;
    int barLine;
  };
  const Case cases[] = {
      {"a line", 100, 10, 5, kClick, 54},
      {"the last row", 100, 24, 80, kClick, 68},
      {"the bar", 100, 6, 40, kEnter, 50},
      {"the rule line", 100, 5, 5, kClick, 50},
      {"the header", 100, 2, 5, kClick, 50},
      {"the status bar", 100, 25, 5, kClick, 50},
      {"below a short list", 10, 16, 5, kClick, 1},
      {"the last line of a short list", 10, 15, 5, kClick, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.messages);
    auto view = rig.OpenList(c.messages == 100 ? 50 : 1);
    rig.keyboard.PushClick(c.row, c.column);
    EXPECT_EQ(view->ReadListKey(), KeyCode::Of(c.key));
    EXPECT_EQ(view->BarLine(), c.barLine);
    ExpectListShows(rig.screen, *view, rig.viewer().view(), c.messages == 100 ? 50 : 1, c.barLine);
  }
}

// Two clicks on a line open its message; Ctrl-C leaves the list asking the
// program to end.
TEST(ShowContents, ASecondClickOpensAndCtrlCQuits) {
  Rig rig(10);
  rig.keyboard.PushClick(9, 3);
  rig.keyboard.PushClick(9, 3);
  EXPECT_FALSE(ShowContents(rig.viewer().ListContext()));
  EXPECT_EQ(rig.viewer().view().Current(), 3);
  EXPECT_FALSE(rig.keyboard.ReadsPastEnd());

  rig.keyboard.Push(kDown);
  rig.keyboard.Push(kCtrlC);
  EXPECT_TRUE(ShowContents(rig.viewer().ListContext()));
  EXPECT_FALSE(rig.keyboard.ReadsPastEnd());
}

// A file cut short under the viewer is reported once the list is shown;
// an intact one is not.
TEST(ShowContents, AFileCutShortIsReportedOnceTheListIsShown) {
  for (const bool cut : {false, true}) {
    Rig rig(10);
    if (cut) {
      const int64_t end = rig.viewer().view().Messages().At(6).startPos;
      ASSERT_EQ(truncate(rig.folder.Path("test.msg").c_str(), end), 0);
    }
    rig.RunList({});
    ASSERT_TRUE(rig.seen.has_value());
    const std::string note = "The file has changed :-( Press key...";
    EXPECT_EQ(RowChars(*rig.seen, 25).substr(0, note.size()) == note, cut);
  }
}

// The header band and the status bar describe the message under the bar;
// Enter keeps it, Esc returns to where the list was opened.
TEST(ShowContents, LeavesWithEnterOnTheBarOrWithEscWhereItStarted) {
  struct Case {
    PcKey leave;
    int32_t current;
  };
  for (const Case c : {Case{kEnter, 5}, Case{kEsc, 3}}) {
    Rig rig(10);
    rig.viewer().view().MoveTo(3);
    rig.RunList({kDown, kDown, c.leave});
    EXPECT_EQ(rig.viewer().view().Current(), c.current);
    EXPECT_FALSE(rig.seen) << "the list read past its keys";
    EXPECT_EQ(RowChars(rig.screen, 2), Padded("From:   Sender 5", 80));
    EXPECT_EQ(RowChars(rig.screen, 25).substr(0, 29), "View All - 6 of 10 (4 left)  ");
  }
}

// Space toggles the mark of the bar's line; Tab on another line moves the
// 0xFE to it, on the line that has it removes the bookmark. The list starts
// with the bookmark on line 3.
TEST(ShowContents, SpaceAndTabRewriteTheMarkColumns) {
  struct Case {
    std::vector<PcKey> keys;
    std::vector<std::string> columns;  // columns 1 and 2 of lines 1 to 4
    int32_t markedCount;
    int32_t bookmark;
    int barLine;
  };
  const std::string none = "  ", mark = " \x0F", bookmark = "\xFE ";
  const Case cases[] = {
      {{kSpace}, {mark, none, bookmark, none}, 1, 2, 1},
      {{kDown, kSpace, kSpace}, {none, none, bookmark, none}, 0, 2, 2},
      {{kTab}, {bookmark, none, none, none}, 0, 0, 1},
      {{kTab, kTab}, {none, none, none, none}, 0, -1, 1},
      {{kDown, kDown, kDown, kTab}, {none, none, none, bookmark}, 0, 3, 4},
      {{kDown, kTab, kDown, kSpace}, {none, bookmark, mark, none}, 1, 1, 3},
      {{kSpace, kDown, kTab}, {mark, bookmark, none, none}, 1, 1, 2},
  };
  for (const Case& c : cases) {
    Rig rig(10);
    rig.viewer().view().MoveTo(2);
    rig.viewer().view().ToggleBookmark();
    rig.viewer().view().MoveTo(0);
    rig.RunList(c.keys);
    ASSERT_TRUE(rig.seen);
    std::vector<std::string> columns;
    for (int row = kFirstRow; row < kFirstRow + 4; ++row) {
      columns.push_back(RowChars(*rig.seen, row).substr(0, 2));
    }
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rig.seen->At(kFirstRow + c.barLine - 1, 1).attr, kCursor) << "the bar moved";
    EXPECT_EQ(rig.viewer().view().MarkedCount(), c.markedCount);
    EXPECT_EQ(rig.viewer().view().Bookmark(), c.bookmark);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rig.viewer().view().Messages().At(i).HasBookmark(), i == c.bookmark) << "message " << i;
    }
  }
}

TEST(ShowContents, MarksMadeInTheListShowInTheBrowseView) {
  Rig rig(10);
  rig.RunList({kDown, kTab, kDown, kSpace});
  EXPECT_EQ(rig.viewer().view().Current(), 0) << "Esc returns to the start";
  struct Case {
    int32_t position;
    uint8_t bookmarkCell, markCell;
  };
  for (const Case c : {Case{0, 0xC4, 0xC4}, Case{1, 0xFE, 0xC4}, Case{2, 0xC4, 0x0F}}) {
    rig.viewer().view().MoveTo(c.position);
    rig.viewer().RedrawMessage();
    EXPECT_EQ(rig.screen.At(kRuleRow, 2).ch, c.bookmarkCell) << "position " << c.position;
    EXPECT_EQ(rig.screen.At(kRuleRow, 4).ch, c.markCell) << "position " << c.position;
  }
}

// Lines far from the window are dropped and read again when they come back
// into view, with the marks set meanwhile.
TEST(ShowContents, LinesReadAgainKeepTheirMarks) {
  Rig rig(3000);
  rig.RunList(Concat(Concat({kSpace, kDown, kTab}, Repeat(kPgDn, 100)), {kHome}));
  ASSERT_TRUE(rig.seen);
  EXPECT_EQ(RowChars(*rig.seen, kFirstRow).substr(0, 12), " \x0FSender 0  ");
  EXPECT_EQ(RowChars(*rig.seen, kFirstRow + 1).substr(0, 12), "\xFE Sender 1  ");
  EXPECT_EQ(RowChars(*rig.seen, kFirstRow + 2).substr(0, 12), "  Sender 2  ");
}

TEST(ShowContents, ShiftTabAndBackspaceJumpToTheBookmark) {
  struct Case {
    std::vector<PcKey> keys;
    int current;
  };
  for (const Case& c : {Case{{kShiftTab}, 94}, Case{{kBackspace}, 94},
                        Case{Concat(Repeat(kDown, 10), {kShiftTab}), 94},
                        Case{Concat({kShiftTab}, Repeat(kDown, 10)), 99}}) {
    Rig rig(100);
    rig.viewer().view().MoveTo(94);
    rig.viewer().view().ToggleBookmark();
    rig.viewer().view().MoveTo(0);
    rig.RunList(c.keys);
    ASSERT_TRUE(rig.seen);
    EXPECT_EQ(rig.seenCurrent, c.current);
    EXPECT_EQ(RowChars(*rig.seen, kFirstRow).substr(0, 12), "  Sender 81 ") << "top 82";
    EXPECT_EQ(RowChars(*rig.seen, kRuleRow).substr(71, 6),
              "\x18\xC4"
              "100%");
    const int barRow = kFirstRow + c.current - 81;
    EXPECT_EQ(rig.seen->At(barRow, 40).attr, kCursor);
    EXPECT_EQ(RowChars(*rig.seen, 2), Padded("From:   Sender " + std::to_string(c.current), 80));
  }
}

// In reply order (here the subject threads, the dump having no REPLY
// kludges) the bar, the marks, the bookmark and Esc work on the message
// under the bar, and R again gives file order with the bar on it.
TEST(ShowContents, ReplyOrderKeepsTheMeaningOfTheListKeys) {
  std::vector<Header> headers;
  for (const char* subject : {"A", "B", "Re: A", "B", "A"}) {
    headers.push_back({"From:   S", "To:     R", std::string("Subj:   ") + subject});
  }
  const auto subjects = [](const Screen& screen) {
    std::vector<std::string> lines;
    for (int row = kFirstRow; row < kFirstRow + 5; ++row) {
      const std::string text = RowChars(screen, row);
      lines.push_back(text.substr(0, 2) + text.substr(47, 6));
    }
    return lines;
  };
  {
    Rig rig(headers);
    rig.RunList({PcKey{'r'}, kDown, kSpace, kDown, kDown, kTab});
    ASSERT_TRUE(rig.seen);
    EXPECT_EQ(subjects(*rig.seen), (std::vector<std::string>{"  A     ", " \x0F Re: A", "   A    ",
                                                             "\xFE B     ", "   B    "}));
    EXPECT_EQ(rig.seenCurrent, 1);
    EXPECT_EQ(rig.seen->At(kFirstRow + 3, 1).attr, kCursor);
    EXPECT_TRUE(rig.viewer().view().Messages().At(2).IsMarked());
    EXPECT_EQ(rig.viewer().view().Bookmark(), 1);
    EXPECT_EQ(rig.viewer().view().Current(), 0) << "Esc returns to the start";
  }
  {
    Rig rig(headers);
    rig.RunList({kDown, PcKey{'r'}, kDown, PcKey{'r'}});
    ASSERT_TRUE(rig.seen);
    EXPECT_EQ(rig.seenCurrent, 3) << "line 5 of reply order";
    EXPECT_EQ(subjects(*rig.seen)[2], "  Re: A ") << "file order again";
    EXPECT_EQ(rig.seen->At(kFirstRow + 3, 1).attr, kCursor);
  }
}

TEST(ShowContents, EscWhileBuildingAbandonsTheList) {
  ScriptedKeyboard keys;
  Rig rig(100, 25, &keys);
  rig.viewer().view().MoveTo(7);
  rig.viewer().RedrawMessage();
  const Screen before = rig.screen;
  keys.Push(kEsc);
  keys.Push('X');
  ShowContents(rig.viewer().ListContext());
  EXPECT_EQ(keys.Remaining(), 1u) << "the list read keys after the abort";
  EXPECT_EQ(rig.viewer().view().Current(), 7);
  for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
    EXPECT_EQ(RowChars(rig.screen, row), Blanks(80)) << "row " << row;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(rig.screen.At(row, col).attr, kContents);
  }
  EXPECT_EQ(RowChars(rig.screen, 2), RowChars(before, 2));
}

// The help window restores the list exactly, bar included, and its closing
// key (Esc here) does not reach the list.
TEST(ShowContents, HelpLeavesTheListAsItWas) {
  Rig plain(10);
  plain.RunList({kDown});
  Rig helped(10);
  helped.RunList({kDown, kF1, kEsc});
  ASSERT_TRUE(plain.seen);
  ASSERT_TRUE(helped.seen) << "the key that closed the help left the list";
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(helped.seen->At(row, col), plain.seen->At(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(helped.seen->At(kFirstRow + 1, 1).attr, kCursor);
}

// In a selection the list holds its messages only, and a bookmark set in the
// full view beyond the selection's end is not reached.
TEST(ShowContents, ListsTheSelection) {
  Rig rig(10);
  rig.viewer().view().MoveTo(8);
  rig.viewer().view().ToggleBookmark();
  for (int number : {2, 5, 7}) rig.viewer().view().Messages().At(number).flags |= kHitFlag;
  rig.viewer().view().EnterSelection(ViewMode::Searched, 0);
  rig.RunList({kShiftTab, kDown, kBackspace});
  ASSERT_TRUE(rig.seen);
  const Screen& seen = *rig.seen;
  EXPECT_EQ(rig.seenCurrent, 1);
  const int numbers[] = {2, 5, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RowChars(seen, kFirstRow + i).substr(0, 10),
              "  Sender " + std::to_string(numbers[i]));
  }
  EXPECT_EQ(RowChars(seen, kFirstRow + 3), Blanks(80));
  EXPECT_EQ(seen.At(kFirstRow + 1, 1).attr, kCursor);
  EXPECT_EQ(RowChars(seen, 2), Padded("From:   Sender 5", 80));
  EXPECT_EQ(RowChars(seen, 25).substr(0, 35), "View searched - 2 of 3 (1 left)    ");
  EXPECT_EQ(rig.viewer().view().Current(), 0);
}

}  // namespace
}  // namespace tamrix
