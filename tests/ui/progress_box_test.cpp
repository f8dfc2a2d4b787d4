#include "ui/progress_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::AllCells;
using testing::RowAttrs;
using testing::RowChars;
using testing::RowGlyphs;
using testing::VirtualConsole;

constexpr uint8_t kBox = 0x30;

// A screen where every cell differs from its neighbours, so that any cell
// the box forgets to restore shows.
struct Patterned : VirtualConsole {
  explicit Patterned(int columns = 80, int rows = 25) : VirtualConsole(columns, rows) {
    for (int row = 1; row <= rows; ++row) {
      for (int col = 1; col <= columns; ++col) {
        // Cells side by side differ in their letter: (1, 1) is 'C' and (1, 2) is 'D'. Going one
        // down and one left keeps the letter but adds 16 - 1 = 15 to the attribute, so those cells
        // differ too.
        screen.FillCells(1, static_cast<uint8_t>('A' + (row + col) % 26), row, col,
                         static_cast<uint8_t>(row * 16 + col));
      }
    }
  }
};

// The spinner cell of "Loading" on 80 x 25.
char Spinner(const Screen& screen) { return static_cast<char>(screen.At(13, 46).ch); }

TEST(ProgressBoxTest, LoadingBoxStandsInTheMiddleOfTheScreen) {
  Patterned p;
  ProgressBox box(p.console, "Loading", kBox);
  EXPECT_EQ(box.rect, (ScreenRect{31, 11, 49, 15}));
  // Counted from the box's left edge as 1, so the spinner stands at screen column 31 + 16 - 1 =
  // 46, the cell that Spinner reads.
  EXPECT_EQ(box.spinnerColumn, 16);
  EXPECT_EQ(RowGlyphs(p.screen, 11, 31, 49), "╒═════════════════╕");
  EXPECT_EQ(RowGlyphs(p.screen, 12, 31, 49), "│                 │");
  EXPECT_EQ(RowGlyphs(p.screen, 13, 31, 49), "│  Loading...     │");
  EXPECT_EQ(RowGlyphs(p.screen, 14, 31, 49), "│                 │");
  EXPECT_EQ(RowGlyphs(p.screen, 15, 31, 49), "╘═════════════════╛");
  for (int row = 11; row <= 15; ++row) {
    EXPECT_EQ(RowAttrs(p.screen, row, 31, 49), std::vector<uint8_t>(19, kBox)) << row;
  }
  // A second screen without a box serves as the reference: rows 11-15 are compared in columns 1-30
  // and 50-80, the other rows in full.
  const Patterned untouched;
  for (int row = 1; row <= 25; ++row) {
    const bool boxRow = row >= 11 && row <= 15;
    EXPECT_EQ(RowChars(p.screen, row, 1, boxRow ? 30 : 80),
              RowChars(untouched.screen, row, 1, boxRow ? 30 : 80));
    if (boxRow) {
      EXPECT_EQ(RowChars(p.screen, row, 50), RowChars(untouched.screen, row, 50));
    }
  }
}

TEST(ProgressBoxTest, BoxesAreCentredWithTheOddColumnOnTheRight) {
  struct Case {
    int columns, rows;
    std::string caption;
    ScreenRect rect;
  };
  // A box that fits is 12 columns wider than its caption and 5 rows high, and half the spare
  // space, rounded down, goes to its left and above it. "Linking" on 132 x 50 leaves 113 columns
  // and 45 rows, so 56 and 22 go before it and it starts at column 57, row 23.
  const Case cases[] = {
      {80, 25, "Loading", {31, 11, 49, 15}},    // 61 columns spare: 30 left, 31 right
      {80, 25, "Building", {31, 11, 50, 15}},   // 60 spare: 30 and 30
      {80, 25, "Searching", {30, 11, 50, 15}},  // 59 spare: 29 and 30
      {81, 24, "Loading", {32, 10, 50, 14}},    // 62 and 19 spare
      {132, 50, "Linking", {57, 23, 75, 27}},
      {12, 3, "Searching", {1, 1, 12, 3}},  // larger than the screen: cut at its edges
  };
  for (const Case& c : cases) {
    Patterned p(c.columns, c.rows);
    const auto before = AllCells(p.screen);
    {
      ProgressBox box(p.console, c.caption, kBox);
      EXPECT_EQ(box.rect, c.rect) << c.caption << " on " << c.columns;
      // Eight polls turn the spinner once, so the restore is also tested on a box that changed
      // after it was drawn.
      for (int i = 0; i < 8; ++i) box.Poll();
    }
    EXPECT_EQ(AllCells(p.screen), before) << c.caption << " on " << c.columns;
  }
}

TEST(ProgressBoxTest, SpinnerTurnsOnEveryEighthPoll) {
  Patterned p;
  ProgressBox box(p.console, "Loading", kBox);
  std::string seen;
  bool aborted = false;
  for (int poll = 1; poll <= 40; ++poll) {
    aborted = box.Poll();
    seen += Spinner(p.screen);
  }
  // The spinner's cell stays blank for seven polls and changes at polls 8, 16, 24, 32 and 40; the
  // last change is seen once, hence the single '|' at the end.
  const std::string expected = std::string(7, ' ') + std::string(8, '|') + std::string(8, '/') +
                               std::string(8, '-') + std::string(8, '\\') + '|';
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(p.screen.At(13, 46).attr, kBox);
}

TEST(ProgressBoxTest, EscIsSeenOnlyAtAMultipleOfEightPolls) {
  Patterned p;
  ProgressBox box(p.console, "Loading", kBox);
  bool aborted = false;
  // Pushed before the first poll, the key still waits for the eighth, so work under a box may
  // learn of an Esc up to seven polls late.
  p.keyboard.Push(pc::kEsc);
  for (int poll = 1; poll <= 7; ++poll) aborted = box.Poll();
  EXPECT_FALSE(aborted);
  EXPECT_EQ(p.keyboard.Remaining(), 1u) << "the keyboard is not looked at before the 8th poll";
  aborted = box.Poll();
  EXPECT_TRUE(aborted);
  EXPECT_EQ(p.keyboard.Remaining(), 0u);
  EXPECT_EQ(Spinner(p.screen), ' ') << "an abort does not turn the spinner";
  EXPECT_EQ(box.pollCount, 8);
}

// Polls by bytes and polls by message are counted apart: seven of each
// do not look at the keys; the eighth of either kind does.
TEST(ProgressBoxTest, BytePollsKeepACountOfTheirOwn) {
  for (const bool byBytes : {false, true}) {
    Patterned p;
    ProgressBox box(p.console, "Searching", kBox);
    p.keyboard.Push(pc::kEsc);
    for (int poll = 1; poll <= 7; ++poll) {
      EXPECT_FALSE(box.Poll());
      EXPECT_FALSE(box.PollBytes());
    }
    EXPECT_EQ(p.keyboard.Remaining(), 1u);
    EXPECT_EQ(box.pollCount, 7);
    EXPECT_TRUE(byBytes ? box.PollBytes() : box.Poll()) << byBytes;
    EXPECT_TRUE(box.Poll() && box.PollBytes()) << "both stay true after the abort";
  }
}

TEST(ProgressBoxTest, OtherKeysAreReadOneAtATimeAndDropped) {
  Patterned p;
  ProgressBox box(p.console, "Loading", kBox);
  bool aborted = false;
  p.keyboard.Push('x');
  p.keyboard.Push(pc::kF1);  // an extended key: its 0 at one check, its scan code at the next
  p.keyboard.Push(pc::kEsc);
  // Polls 8, 16 and 24 take 'x', the 0 of F1 and its scan code. Each is dropped and turns the
  // spinner, which then shows its third sign, and the Esc is left for the eighth poll of the next
  // loop.
  for (int poll = 1; poll <= 24; ++poll) aborted = box.Poll();
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Spinner(p.screen), '-');
  EXPECT_EQ(p.keyboard.Remaining(), 1u);
  for (int poll = 1; poll <= 8; ++poll) aborted = box.Poll();
  EXPECT_TRUE(aborted);
  EXPECT_EQ(p.keyboard.ReadsPastEnd(), 0u);
}

// A change of size read at a check re-sizes the screen and centres the box
// on it, cut at its edges; nothing of the old screen comes back when the
// box goes, and the layout of the rest is owed to the next key read.
TEST(ProgressBoxTest, AResizeCentresTheBoxOnTheNewScreen) {
  struct Case {
    int columns, rows;
    ScreenRect rect;
    const char* captionRow;
  };
  const Case cases[] = {{100, 31, {41, 14, 59, 18}, "│  Loading...  |  │"},
                        {10, 3, {1, 1, 10, 3}, "╘══Loading"}};  // over the bottom edge
  for (const Case& c : cases) {
    Patterned p;
    {
      ProgressBox box(p.console, "Loading", kBox);
      p.keyboard.PushResize(c.columns, c.rows);
      for (int poll = 1; poll <= 8; ++poll) EXPECT_FALSE(box.Poll());
      ASSERT_EQ(p.screen.Columns(), c.columns);
      EXPECT_EQ(p.console.screenRect, (ScreenRect{1, 1, c.columns, c.rows}));
      EXPECT_EQ(box.rect, c.rect);
      const int captionRow = std::min(c.rect.top + 2, c.rows);
      EXPECT_EQ(RowGlyphs(p.screen, captionRow, c.rect.left, c.rect.right), c.captionRow);
      EXPECT_TRUE(p.console.layoutOwed);
    }
    for (int row = 1; row <= c.rows; ++row) {
      EXPECT_EQ(RowChars(p.screen, row), std::string(static_cast<size_t>(c.columns), ' ')) << row;
    }
  }
}

// The amount shows in the box's own row once there is one: the box widens
// by eight columns for it (27 on 80 columns), the spinner moves with it, and everything under
// the box comes back when it goes.
TEST(ProgressBoxTest, AnAmountWidensTheBoxAndShowsAfterTheDots) {
  Patterned p;
  const auto before = AllCells(p.screen);
  {
    uint64_t bytes = 0;
    ProgressBox box(p.console, "Loading", kBox, [&bytes] { return bytes; });
    for (int i = 0; i < 8; ++i) box.Poll();
    EXPECT_EQ(box.rect, (ScreenRect{31, 11, 49, 15})) << "no amount yet";
    EXPECT_EQ(RowGlyphs(p.screen, 13, 31, 49), "│  Loading...  |  │");
    bytes = uint64_t{1717986919};
    for (int i = 0; i < 8; ++i) box.Poll();
    EXPECT_EQ(box.rect, (ScreenRect{27, 11, 53, 15}));
    EXPECT_EQ(box.spinnerColumn, 24);
    EXPECT_EQ(RowGlyphs(p.screen, 11, 27, 53), "╒═════════════════════════╕");
    EXPECT_EQ(RowGlyphs(p.screen, 13, 27, 53), "│  Loading... 1.6 GB   /  │");
    EXPECT_EQ(RowGlyphs(p.screen, 15, 27, 53), "╘═════════════════════════╛");
    for (int row = 11; row <= 15; ++row) {
      EXPECT_EQ(RowAttrs(p.screen, row, 27, 53), std::vector<uint8_t>(27, kBox)) << row;
    }
    bytes = uint64_t{330} << 20;
    for (int i = 0; i < 8; ++i) box.Poll();
    EXPECT_EQ(RowGlyphs(p.screen, 13, 27, 53), "│  Loading... 330 MB   -  │");
    EXPECT_EQ(box.rect, (ScreenRect{27, 11, 53, 15}));
  }
  EXPECT_EQ(AllCells(p.screen), before);
}

TEST(ProgressBoxTest, NestedBoxesRestoreInTurn) {
  Patterned p;
  const auto before = AllCells(p.screen);
  auto outer = std::make_unique<ProgressBox>(p.console, "Linking", kBox);
  const auto withOuter = AllCells(p.screen);
  { ProgressBox inner(p.console, "Searching", 0x4F); }
  // The inner box saved cells that already showed the outer one, so its end brings back the outer
  // box and not the bare pattern.
  EXPECT_EQ(AllCells(p.screen), withOuter);
  outer.reset();
  EXPECT_EQ(AllCells(p.screen), before);
}

}  // namespace
}  // namespace tamrix
