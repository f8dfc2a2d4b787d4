/*
 * Checks which cells and which current window a TextWindow leaves behind, on a small screen filled
 * beforehand so that stray writes show. Construction blanks the rectangle and makes it current for
 * good, whereas an ActiveWindow guard, and Clear, make it current for a time and then put back the
 * one before. Tests that need another current window therefore set it after building their
 * windows.
 */
#include "ui/text_window.h"

#include <gtest/gtest.h>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::AllCells;
using testing::RowAttrs;
using testing::RowChars;
using testing::VirtualConsole;

// A screen of 'x' in 0x07, so that every write shows.
struct Filled : VirtualConsole {
  Filled() : VirtualConsole(30, 8) {
    for (int row = 1; row <= 8; ++row) screen.FillCells(30, 'x', row, 1, 0x07);
  }
};

TEST(TextWindowTest, ConstructionBlanksOnlyItsRectangleAndLeavesItCurrent) {
  Filled f;
  // Another window is current beforehand, so the new one must take its edges as screen positions
  // and replace this setting.
  f.screen.SetWindow({2, 2, 3, 3});
  TextWindow window(f.console, 11, 3, 20, 5, 0x1F);
  EXPECT_EQ(window.rect, (ScreenRect{11, 3, 20, 5}));
  // Both edges count: 20 - 11 + 1 = 10 columns, and 5 - 3 + 1 = 3 rows.
  EXPECT_EQ(window.width, 10);
  EXPECT_EQ(window.height, 3);
  EXPECT_EQ(f.screen.GetWindow(), window.rect);
  for (int row = 1; row <= 8; ++row) {
    const bool inside = row >= 3 && row <= 5;
    EXPECT_EQ(RowChars(f.screen, row),
              inside ? std::string(10, 'x') + std::string(10, ' ') + std::string(10, 'x')
                     : std::string(30, 'x'))
        << "row " << row;
  }
  EXPECT_EQ(RowAttrs(f.screen, 4, 11, 20), std::vector<uint8_t>(10, 0x1F));
  EXPECT_EQ(f.screen.At(4, 21).attr, 0x07);
}

TEST(TextWindowTest, AnActiveWindowGuardRestoresTheOuterAreaAndNests) {
  Filled f;
  TextWindow window(f.console, 5, 2, 9, 2, 0x1F);
  TextWindow other(f.console, 1, 3, 4, 3, 0x1F);
  const ScreenRect outer{3, 4, 12, 6};
  f.screen.SetWindow(outer);
  {
    // The guard needs a name: an unnamed one would be destroyed at the end of its statement and
    // restore the outer area at once.
    const ActiveWindow active(window);
    EXPECT_EQ(f.screen.GetWindow(), window.rect);
    {
      const ActiveWindow inner(other);
      EXPECT_EQ(f.screen.GetWindow(), other.rect);
      // Guards end in reverse order, so this one brings back other and inner then brings back
      // window, although window is active twice.
      const ActiveWindow again(window);
      EXPECT_EQ(f.screen.GetWindow(), window.rect);
    }
    EXPECT_EQ(f.screen.GetWindow(), window.rect);
  }
  EXPECT_EQ(f.screen.GetWindow(), outer);
  window.Clear();  // activates and deactivates too
  EXPECT_EQ(f.screen.GetWindow(), outer);
}

TEST(TextWindowTest, WriteTextBlanksAShorterFieldAndKeepsAttributes) {
  Filled f;
  TextWindow window(f.console, 11, 2, 20, 2, 0x1F);
  window.WriteText("abcdefgh", 1, 10);
  // Construction left the window current. The whole screen replaces it, as the calls below use
  // screen positions: column 13 is the window's column 3.
  f.screen.SetWindow(f.console.screenRect);
  f.screen.SetAttributes(1, 2, 13, 0x4E);

  window.WriteText("xyz", 2, 6);  // blanks columns 2-7, then the text
  EXPECT_EQ(RowChars(f.screen, 2, 11, 20), "axyz   h  ");
  EXPECT_EQ(f.screen.At(2, 13).attr, 0x1F) << "the blanked field takes the window's attribute";

  f.screen.SetAttributes(1, 2, 14, 0x4E);
  // Columns 3 to 7 are written although the field is 2 wide. Nothing is blanked, so the attribute
  // set in screen column 14, the window's column 4, survives.
  window.WriteText("LMNOP", 3, 2);  // longer than the field: written whole, characters only
  EXPECT_EQ(RowChars(f.screen, 2, 11, 20), "axLMNOPh  ");
  EXPECT_EQ(f.screen.At(2, 14).attr, 0x4E);

  // Only "012345" fits in columns 5 to 10; the 'x' in screen column 21 must remain.
  window.WriteText("0123456789", 5, 0);  // runs to the window's edge, not beyond
  EXPECT_EQ(RowChars(f.screen, 2, 11, 21), "axLM012345x");
}

TEST(TextWindowTest, DegenerateRectanglesWriteNothingOutside) {
  struct Case {
    ScreenRect rect;
  };
  // The first has its right edge before its left, the second its bottom above its top, and the
  // third is the single cell in the screen's last corner.
  const Case cases[] = {{{12, 3, 11, 3}}, {{12, 4, 12, 3}}, {{30, 8, 30, 8}}};
  for (const Case& c : cases) {
    Filled f;
    // Taken before the window is built, so that blanking by the constructor counts as well.
    const auto before = AllCells(f.screen);
    TextWindow window(f.console, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, 0x1F);
    window.WriteText("text", 2, 9);
    // In the 1 x 1 window, column 0 would be screen column 29, and column 2 above would lie past
    // the screen's edge.
    window.WriteText("text", 0, 9);
    window.Clear();
    auto after = AllCells(f.screen);
    if (c.rect.left <= c.rect.right && c.rect.top <= c.rect.bottom) {
      after.back() = before.back();  // the single cell of the 1 x 1 window
    }
    EXPECT_EQ(after, before) << int(c.rect.left) << "," << int(c.rect.top);
  }
}

}  // namespace
}  // namespace tamrix
