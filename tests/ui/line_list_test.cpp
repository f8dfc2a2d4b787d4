/*
 * Checks what LineList puts on a small screen filled with 'x', where a cell written outside the
 * list's window shows as a missing 'x'. The tests add lines, set top and bottom through Reset or
 * by hand, call Draw with a starting row of the window, and read the cells back.
 */
#include "ui/line_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::RowAttrs;
using testing::RowChars;
using testing::VirtualConsole;

// A 10 x 3 list at columns 11-20, rows 2-4, on a screen of 'x'.
struct ListFixture : VirtualConsole {
  // The base is complete before list is initialized, so MakeList can already use screen and
  // console. Its fill comes before the LineList is constructed, or it would cover anything the
  // list draws.
  ListFixture() : VirtualConsole(30, 6), list(MakeList()) {}
  LineList MakeList() {
    for (int row = 1; row <= 6; ++row) screen.FillCells(30, 'x', row, 1, 0x07);
    return LineList(console, 11, 2, 20, 4, 0x17, 4);
  }
  void Fill(int n) {
    for (int i = 1; i <= n; ++i) list.AddLine("line " + std::to_string(i), 0x20 + i);
  }
  LineList list;
};

TEST(LineListTest, LinesArePaddedOrCutAtTheWindowEdge) {
  ListFixture f;
  f.list.AddLine("short", 0x1E);
  f.list.AddLine("exactly 10", 0x1F);
  f.list.AddLine("a line longer than the window", 0x4F);
  f.list.Reset();
  f.list.Draw(1);
  // Columns 10 and 21 are the window's neighbours: their 'x' shows that neither the padding nor a
  // long text spills over.
  EXPECT_EQ(RowChars(f.screen, 2, 10, 21), "xshort     x");
  EXPECT_EQ(RowChars(f.screen, 3, 10, 21), "xexactly 10x");
  EXPECT_EQ(RowChars(f.screen, 4, 10, 21), "xa line lonx");
  EXPECT_EQ(RowAttrs(f.screen, 2, 11, 20), std::vector<uint8_t>(10, 0x1E));
  EXPECT_EQ(RowAttrs(f.screen, 4, 11, 20), std::vector<uint8_t>(10, 0x4F));
  EXPECT_EQ(f.screen.At(4, 21).attr, 0x07);
}

TEST(LineListTest, ResetFitsTheWindowAndDrawCorrectsTheRange) {
  struct Case {
    int lines;
    int32_t top, bottom;            // before Draw
    int32_t drawnTop, drawnBottom;  // stored after Draw
    std::string row2, row3, row4;   // columns 11-20
  };
  // Draw raises a top of 0 to 1 and lowers a bottom past the list to its last line: 4 and 9 with
  // five lines become 4 and 5, which fills two rows and leaves the third blank.
  const Case cases[] = {
      {5, 0, 2, 1, 2, "line 1    ", "line 2    ", "          "},
      {5, 4, 9, 4, 5, "line 4    ", "line 5    ", "          "},
      // bottom beyond the window's height: drawing stops at its last row
      {5, 1, 5, 1, 5, "line 1    ", "line 2    ", "line 3    "},
      {0, 1, 0, 1, 0, "          ", "          ", "          "},
  };
  for (const Case& c : cases) {
    ListFixture f;
    f.Fill(c.lines);
    // Clear wipes the window but keeps the lines, which the Draw below still shows.
    f.list.Clear();
    f.list.top = c.top;
    f.list.bottom = c.bottom;
    f.list.Draw(1);
    EXPECT_EQ(f.list.top, c.drawnTop);
    EXPECT_EQ(f.list.bottom, c.drawnBottom);
    EXPECT_EQ(RowChars(f.screen, 2, 11, 20), c.row2);
    EXPECT_EQ(RowChars(f.screen, 3, 11, 20), c.row3);
    EXPECT_EQ(RowChars(f.screen, 4, 11, 20), c.row4);
    EXPECT_EQ(RowChars(f.screen, 5), std::string(30, 'x'));
  }

  for (int n : {0, 2, 3, 7}) {
    ListFixture f;
    f.Fill(n);
    f.list.Reset();
    EXPECT_EQ(f.list.top, 1);
    // The smaller of the line count and the window's height of 3: no lines give 0, seven give 3.
    EXPECT_EQ(f.list.bottom, std::min(n, 3)) << n << " lines";
  }
}

TEST(LineListTest, DrawFromALaterRowLeavesTheRowsAbove) {
  ListFixture f;
  f.Fill(7);
  f.list.top = 2;
  f.list.bottom = 7;
  f.list.Draw(2);
  EXPECT_EQ(RowChars(f.screen, 2, 11, 20), std::string(10, ' '));
  EXPECT_EQ(RowChars(f.screen, 3, 11, 20), "line 2    ");
  EXPECT_EQ(RowChars(f.screen, 4, 11, 20), "line 3    ");
  EXPECT_EQ(RowChars(f.screen, 5), std::string(30, 'x'));
}

TEST(LineListTest, EmptyKeepsThePositionAndSetCharStaysInTheText) {
  ListFixture f;
  f.Fill(7);
  f.list.top = 3;
  f.list.bottom = 5;
  // Empty drops the lines but not top and bottom, so a list filled again can show the same place.
  f.list.Empty();
  EXPECT_EQ(f.list.Count(), 0);
  EXPECT_EQ(f.list.top, 3);
  EXPECT_EQ(f.list.bottom, 5);

  LineItem item("abc", 0x07);
  // Positions count from 1 and those outside the text are ignored: 1 and 3 turn "abc" into "XbZ",
  // while 0 and 4 change nothing.
  item.SetChar('X', 1);
  item.SetChar('Z', 3);
  item.SetChar('!', 0);
  item.SetChar('!', 4);
  EXPECT_EQ(item.text, "XbZ");

  const LineItem longItem(std::string(300, 'L'), 0x07);
  EXPECT_EQ(longItem.text.size(), LineItem::kMaxLength);
}

}  // namespace
}  // namespace tamrix
