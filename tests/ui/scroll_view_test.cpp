/*
 * Checks how a scrolling list view moves, redraws and reports its position on a virtual console. A
 * fixture fills the view with numbered lines, draws it once and forgets that draw, so a test sees
 * just what its own moves cause. Tests call a move directly or push keys and let GetKey run them,
 * then compare top, bottom, the recorded draws and the screen cells. GetKey reads on while keys
 * scroll, so its scripts end in a key that it returns. The fixture's view is 20 rows high, hence
 * the 19 in the expected positions.
 */
#include "ui/scroll_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::AllCells;
using testing::Padded;
using testing::RowAttrs;
using testing::RowChars;
using testing::RowGlyphs;
using testing::VirtualConsole;

constexpr uint8_t kBody = 0x07;
constexpr uint8_t kRule = 0x1E;
constexpr int kRuleRow = 4;

// The body band of an 80 x 25 layout: a 20-row view on rows 5-24 with its
// rule line on row 4. Records every Draw it is asked for.
class RecordingView : public ScrollView {
 public:
  struct DrawCall {
    int startRow;
    int32_t first, last;
    bool operator==(const DrawCall&) const = default;
  };
  explicit RecordingView(Console& host) : ScrollView(host, 1, 5, 80, 24, kBody, kRule, 20) {}
  // Records the call and then passes it on, so a test can check both the calls and the cells.
  void DrawLines(int32_t first, int32_t last, int startRow) override {
    calls.push_back({startRow, first, last});
    ScrollView::DrawLines(first, last, startRow);
  }
  // Answers without asking the base class. onReach runs before the answer, so whatever it changes
  // is in place when the move goes on.
  bool Reach(int32_t number) override {
    reached.push_back(number);
    if (onReach) onReach();
    return number <= reachable;
  }
  std::vector<DrawCall> calls;
  std::vector<int32_t> reached;  // the lines Reach was asked for
  // The highest line that can be reached. The default refuses none; 0 refuses them all, since
  // lines count from 1.
  int32_t reachable = INT32_MAX;
  std::function<void()> onReach;
};

struct ViewFixture : VirtualConsole {
  explicit ViewFixture(int lines) : view(console) {
    for (int i = 1; i <= lines; ++i) view.AddLine("line " + std::to_string(i), kBody);
    view.Reset();
    view.Draw(1);
    // Drops the setup's own draw, which the exact comparisons of calls would otherwise see.
    view.calls.clear();
    screen.SetWindow(console.screenRect);  // the tests write in absolute cells
  }
  // The screen row (5-24) of a view row's text, cut to its first 12 columns.
  std::string Shown(int viewRow) const { return RowChars(screen, 4 + viewRow, 1, 12); }
  std::string Indicator() const { return RowGlyphs(screen, kRuleRow, 67, 80); }
  RecordingView view;
};

std::string Line(int n) { return Padded("line " + std::to_string(n), 12); }

TEST(ScrollViewTest, ConstructionDrawsTheRuleLineAboveTheView) {
  VirtualConsole v;
  // Marks the full row to show how far the view clears: columns 1 to 60 become blank, 61 to 80
  // keep their x.
  v.screen.FillCells(80, 'x', 5, 1, 0x07);
  ScrollView view(v.console, 1, 5, 60, 24, kBody, kRule, 20);
  EXPECT_EQ(view.ruleRect, (ScreenRect{1, 4, 60, 4}));
  std::string rule;
  for (int i = 0; i < 60; ++i) rule += "─";
  EXPECT_EQ(RowGlyphs(v.screen, kRuleRow, 1, 61), rule + " ");
  EXPECT_EQ(RowAttrs(v.screen, kRuleRow, 1, 60), std::vector<uint8_t>(60, kRule));
  EXPECT_EQ(RowChars(v.screen, 5), std::string(60, ' ') + std::string(20, 'x'));
  EXPECT_EQ(v.screen.GetWindow(), view.rect);
}

// The figure is bottom * 100 / count, rounded down: 419 of 1000 gives 41%, 99999 of 100000 gives
// 99%. An up arrow means lines above the view, a down arrow lines below it. An empty list shows
// 100% without arrows, whatever top and bottom say.
TEST(ScrollViewTest, IndicatorShowsArrowsAndPercentage) {
  struct Case {
    const char* name;
    int lines;
    int32_t top, bottom;
    std::string indicator;  // columns 67 to 80
  };
  const Case cases[] = {
      {"first page of 1000", 1000, 1, 20, "───────2%──↓──"},
      {"last page of 1000", 1000, 981, 1000, "─────↑─100%───"},
      {"middle of 1000", 1000, 400, 419, "─────↑─41%─↓──"},
      {"half of 700", 700, 331, 350, "─────↑─50%─↓──"},
      {"end of 700", 700, 681, 700, "─────↑─100%───"},
      {"beyond 16-bit line numbers", 100000, 99980, 99999, "─────↑─99%─↓──"},
      {"list shorter than the view", 7, 1, 7, "───────100%───"},
      {"empty list", 0, 1, 0, "───────100%───"},
      {"emptied list, old position", 0, 12, 31, "───────100%───"},
  };
  for (const Case& c : cases) {
    ViewFixture f(c.lines);
    f.screen.WriteChars("######", kRuleRow, 60);    // left of the indicator: untouched
    // These five cells cover the widest figure, 100%, and the down arrow's column 78, so both
    // places must be rewritten.
    f.screen.WriteChars("9999%", kRuleRow, 74);     // old figures are wiped
    f.screen.SetAttributes(3, kRuleRow, 70, 0x4F);  // the whole indicator in ruleAttr
    f.view.top = c.top;
    f.view.bottom = c.bottom;
    f.view.ShowIndicator();
    EXPECT_EQ(f.Indicator(), c.indicator) << c.name;
    EXPECT_EQ(RowChars(f.screen, kRuleRow, 60, 66), "######\xC4") << c.name;
    EXPECT_EQ(RowAttrs(f.screen, kRuleRow, 67, 80), std::vector<uint8_t>(14, kRule)) << c.name;
  }
}

TEST(ScrollViewTest, EndAndHomeOnALongList) {
  ViewFixture f(1000);
  // End puts the last line on the bottom row: 1000 - 19 = 981. GetKey then reads on and returns at
  // the q.
  f.keyboard.Push(pc::kEnd);
  f.keyboard.Push('q');
  EXPECT_EQ(f.view.GetKey(), KeyCode::Of('Q'));
  EXPECT_EQ(f.view.top, 981);
  EXPECT_EQ(f.view.bottom, 1000);
  EXPECT_EQ(f.Shown(1), Line(981));
  EXPECT_EQ(f.Shown(20), Line(1000));
  EXPECT_EQ(f.Indicator(), "─────↑─100%───");

  f.keyboard.Push(pc::kHome);
  f.keyboard.Push(pc::kEsc);
  EXPECT_EQ(f.view.GetKey(), KeyCode::Of(pc::kEsc));
  EXPECT_EQ(f.view.top, 1);
  EXPECT_EQ(f.view.bottom, 20);
  EXPECT_EQ(f.Shown(1), Line(1));
  EXPECT_EQ(f.Indicator(), "───────2%──↓──");
}

// A move returns true just when top changed. A target past either end is clamped: PgDn from 1 in
// 30 lines aims at 21 but stops at 11, the last top that fills 20 rows, and PgUp from 8 stops at
// 1. With 100 lines PgDn gets its full 20.
TEST(ScrollViewTest, MovesStopAtTheEndsOfTheList) {
  using Move = bool (ScrollView::*)();
  struct Case {
    const char* name;
    int lines;
    int32_t top;  // the view is at lines top to top + 19 (or the list's end)
    Move move;
    int32_t newTop;
  };
  const Case cases[] = {
      {"Down on the last line", 30, 11, &ScrollView::LineDown, 11},
      {"Up on the first line", 30, 1, &ScrollView::LineUp, 1},
      {"PgDn on the last page", 30, 11, &ScrollView::PageDown, 11},
      {"PgUp on the first page", 30, 1, &ScrollView::PageUp, 1},
      {"End at the end", 30, 11, &ScrollView::GoEnd, 11},
      {"Home at the top", 30, 1, &ScrollView::GoHome, 1},
      {"any move on a short list", 7, 1, &ScrollView::PageDown, 1},
      {"any move on an empty list", 0, 1, &ScrollView::GoEnd, 1},
      {"PgDn with fewer than a page below", 30, 1, &ScrollView::PageDown, 11},
      {"PgUp with fewer than a page above", 30, 8, &ScrollView::PageUp, 1},
      {"PgDn with a page below", 100, 1, &ScrollView::PageDown, 21},
      {"PgUp with a page above", 100, 41, &ScrollView::PageUp, 21},
      {"Down", 30, 1, &ScrollView::LineDown, 2},
      {"Up", 30, 11, &ScrollView::LineUp, 10},
      {"End", 30, 4, &ScrollView::GoEnd, 11},
      {"Home", 30, 4, &ScrollView::GoHome, 1},
  };
  for (const Case& c : cases) {
    ViewFixture f(c.lines);
    f.view.top = c.top;
    f.view.bottom = std::min(c.top + 19, c.lines);
    // Brings the screen in line with the new position, because a one-line move shifts the rows
    // that are already shown.
    f.view.Draw(1);
    f.view.calls.clear();
    const auto before = AllCells(f.screen);
    const bool reported = (f.view.*c.move)();
    const bool moved = c.newTop != c.top;
    EXPECT_EQ(reported, moved) << c.name;
    EXPECT_EQ(f.view.top, c.newTop) << c.name;
    EXPECT_EQ(f.view.bottom, std::min(c.newTop + 19, c.lines)) << c.name;
    if (moved) {
      for (int row = 1; row <= 20; ++row)
        EXPECT_EQ(f.Shown(row), Line(c.newTop + row - 1)) << c.name;
    } else {
      EXPECT_EQ(AllCells(f.screen), before) << c.name;
      EXPECT_TRUE(f.view.calls.empty()) << c.name;
    }
  }
}

// A move towards the end asks Reach for its new top, already clamped, before it changes anything;
// a refusal leaves the view as it was and returns false. Moves towards the start ask nothing, and
// neither does End when it is already there.
TEST(ScrollViewTest, MovesDownFirstReachTheirNewTopAndStayWhenItCannotBe) {
  using Move = bool (ScrollView::*)();
  struct Case {
    const char* name;
    int lines;
    int32_t top;
    Move move;
    std::vector<int32_t> reached;  // what Reach is asked for
    bool moves;                    // when it can be reached
  };
  const Case cases[] = {
      {"Down", 100, 1, &ScrollView::LineDown, {2}, true},
      {"PgDn", 100, 1, &ScrollView::PageDown, {21}, true},
      {"PgDn with fewer than a page below", 30, 1, &ScrollView::PageDown, {11}, true},
      {"End", 100, 1, &ScrollView::GoEnd, {81}, true},
      {"End at the end", 30, 11, &ScrollView::GoEnd, {}, false},
      {"Up", 100, 21, &ScrollView::LineUp, {}, true},
      {"PgUp", 100, 21, &ScrollView::PageUp, {}, true},
      {"Home", 100, 21, &ScrollView::GoHome, {}, true},
  };
  for (const Case& c : cases) {
    for (const bool reachable : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (reachable ? "" : ", not reachable"));
      ViewFixture f(c.lines);
      f.view.top = c.top;
      f.view.bottom = std::min(c.top + 19, c.lines);
      if (!reachable) f.view.reachable = 0;
      const bool refused = !reachable && !c.reached.empty();
      EXPECT_EQ((f.view.*c.move)(), c.moves && !refused);
      EXPECT_EQ(f.view.reached, c.reached);
      if (refused) {
        EXPECT_EQ(f.view.top, c.top);
        EXPECT_TRUE(f.view.calls.empty());
      }
    }
  }
}

// A one-line move shifts the rows on screen and draws the single line that comes in: 21 on row 20
// going down, 1 on row 1 going up.
TEST(ScrollViewTest, OneLineMovesScrollAndDrawOnlyTheNewLine) {
  ViewFixture f(30);
  f.view.LineDown();
  EXPECT_EQ(f.view.calls, (std::vector<RecordingView::DrawCall>{{20, 21, 21}}));
  EXPECT_EQ(f.view.top, 2);
  EXPECT_EQ(f.view.bottom, 21);

  f.view.calls.clear();
  f.view.LineUp();
  EXPECT_EQ(f.view.calls, (std::vector<RecordingView::DrawCall>{{1, 1, 1}}));
  EXPECT_EQ(f.view.top, 1);
  EXPECT_EQ(f.view.bottom, 20);
  EXPECT_EQ(f.Shown(1), Line(1));
  EXPECT_EQ(f.Shown(20), Line(20));
}

// Letters come back as capitals, and extended keys keep their scan code in the high byte. In the
// last case six scrolling keys are used up inside one call and just the s reaches the caller.
TEST(ScrollViewTest, GetKeyScrollsByItselfAndReturnsOtherKeysAsKeyCodes) {
  struct Case {
    std::vector<PcKey> keys;
    KeyCode key;
  };
  const Case cases[] = {
      {{'a'}, KeyCode::Of('A')},
      {{'Z'}, KeyCode::Of('Z')},
      {{0xA0}, KeyCode::Of(0x80)},  // Cyrillic small a: its capital
      {{pc::kF1}, KeyCode::Of(0x3B00)},
      {{pc::kEnter}, KeyCode::Of(13)},
      {{pc::kCtrlLeft}, KeyCode::Of(0x7300)},
      {{pc::kDown, pc::kPgDn, pc::kUp, pc::kEnd, pc::kHome, pc::kPgUp, 's'}, KeyCode::Of('S')},
  };
  for (const Case& c : cases) {
    ViewFixture f(100);
    for (PcKey key : c.keys) f.keyboard.Push(key);
    EXPECT_EQ(f.view.GetKey(), c.key);
    EXPECT_EQ(f.keyboard.Remaining(), 0u);
  }

  ViewFixture f(100);
  for (PcKey key : {pc::kDown, pc::kPgDn, pc::kUp}) f.keyboard.Push(key);
  f.keyboard.Push('x');
  f.view.GetKey();
  // Down, PgDn and Up take top from 1 to 2, 22 and 21; bottom 40 of 100 then gives the 40%.
  EXPECT_EQ(f.view.top, 21);
  EXPECT_EQ(f.Shown(1), Line(21));
  EXPECT_EQ(f.Indicator(), "─────↑─40%─↓──");
}

// A move whose box took a change of the terminal's size ends the reading:
// the caller lays the screen out before any further key.
TEST(ScrollViewTest, GetKeyReturnsTheResizeABoxOwed) {
  ViewFixture f(100);
  for (PcKey key : {pc::kDown, pc::kDown, PcKey{'x'}}) f.keyboard.Push(key);
  f.view.onReach = [&f] { f.console.layoutOwed = true; };  // as its box would
  EXPECT_EQ(f.view.GetKey(), KeyCode::Of(pc::kResize));
  // Reach agreed, so the move is still carried out; the second Down and the x stay queued.
  EXPECT_EQ(f.view.top, 2) << "the first Down moved";
  EXPECT_EQ(f.keyboard.Remaining(), 2u) << "no key read while the layout is owed";
}

TEST(ScrollViewTest, IndicatorIsRedrawnOnlyAfterAMove) {
  ViewFixture f(30);
  f.view.ShowIndicator();
  f.screen.WriteChars("X", kRuleRow, 70);  // a mark that a redraw would wipe
  // At the top of the list these three keys change nothing, so the mark survives.
  for (PcKey key : {pc::kUp, pc::kHome, pc::kPgUp}) f.keyboard.Push(key);
  f.keyboard.Push('q');
  f.view.GetKey();
  EXPECT_EQ(RowChars(f.screen, kRuleRow, 70, 70), "X");

  f.keyboard.Push(pc::kDown);
  f.keyboard.Push('q');
  f.view.GetKey();
  // Bottom is now 21 of 30, which is 70%, and the mark is a rule again.
  EXPECT_EQ(f.Indicator(), "─────↑─70%─↓──");
}

// The indicator is 14 columns wide, so the widths run from 1 up to the exact fit. The screen is
// filled with x beforehand, and a write that strays shows as a lost x.
TEST(ScrollViewTest, NarrowViewsKeepTheIndicatorInsideTheRuleLine) {
  for (int right : {1, 2, 5, 9, 13, 14}) {
    VirtualConsole v(20, 6);
    for (int row = 1; row <= 6; ++row) v.screen.FillCells(20, 'x', row, 1, 0x07);
    ScrollView view(v.console, 1, 3, right, 4, kBody, kRule, 4);
    for (int i = 0; i < 5; ++i) view.AddLine("0123456789abcdefghij", kBody);
    view.Reset();
    view.top = 2;
    view.bottom = 3;
    view.ShowIndicator();
    view.GoEnd();
    view.LineUp();
    view.ShowIndicator();
    for (int row = 1; row <= 6; ++row) {
      const bool band = row == 2 || row == 3 || row == 4;
      EXPECT_EQ(RowChars(v.screen, row, band ? right + 1 : 1),
                std::string(band ? 20 - right : 20, 'x'))
          << "width " << right << ", row " << row;
    }
  }
}

// The fixed seed gives the same keys on each run, so a failure can be repeated. The list lengths
// lie around one page of 20 lines and just past two.
TEST(ScrollViewTest, RandomScrollingKeepsThePositionValid) {
  const PcKey scrollKeys[] = {pc::kHome, pc::kUp, pc::kPgUp, pc::kEnd, pc::kDown, pc::kPgDn};
  std::mt19937 random(866);
  for (int lines : {0, 1, 19, 20, 21, 41, 1000}) {
    ViewFixture f(lines);
    for (int step = 0; step < 300; ++step) {
      f.keyboard.Push(scrollKeys[random() % 6]);
      f.keyboard.Push('q');
      f.view.GetKey();
      const int32_t top = f.view.top, bottom = f.view.bottom;
      // Clamping top to its allowed range must not change it: with 21 lines that range is 1 to 2,
      // with 19 it is 1 alone. An empty list has top 1 and bottom 0.
      ASSERT_EQ(top, lines == 0 ? 1 : std::clamp(top, 1, std::max(1, lines - 19))) << lines;
      ASSERT_EQ(bottom, std::min(top + 19, lines)) << lines;
      ASSERT_EQ(f.Shown(1), lines == 0 ? std::string(12, ' ') : Line(top)) << lines;
    }
  }
}

}  // namespace
}  // namespace tamrix
