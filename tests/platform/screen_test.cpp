/*
 * Draws on small character grids and compares the outcome with screens written out as text. Rows
 * gives the characters and Attrs the attributes of one row, while FillLetters and Scribble prepare
 * cells whose movement or loss is easy to see. Rows and columns count from 1, a write names its
 * row before its column, and a rectangle is given as left, top, right, bottom. The cases in a
 * table each start from a new screen, so their order does not matter.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tamrix {
namespace {

// The characters of every row, '.' for a blank.
std::vector<std::string> Rows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string text;
    for (int col = 1; col <= screen.Columns(); ++col) {
      const uint8_t ch = screen.At(row, col).ch;
      // A written '.' looks the same as a blank here, so a test that needs to tell them apart has
      // to use another character.
      text += ch == ' ' ? '.' : static_cast<char>(ch);
    }
    rows.push_back(text);
  }
  return rows;
}

// The attribute of every cell of a row as hex digits of its low nibble.
std::string Attrs(const Screen& screen, int row) {
  std::string text;
  for (int col = 1; col <= screen.Columns(); ++col) {
    // The high nibble is dropped: 0x1E and 0x4E both show as E.
    text += "0123456789ABCDEF"[screen.At(row, col).attr & 0x0F];
  }
  return text;
}

// Fills every row with its own letters: row 1 "abcd...", row 2 "bcde...".
void FillLetters(Screen& screen) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int col = 1; col <= screen.Columns(); ++col) {
      // The letter depends on row plus column, so neighbouring cells differ and a shift by one row
      // or one column shows up.
      screen.FillCells(1, static_cast<uint8_t>('a' + row - 1 + col - 1), row, col, 0x07);
    }
  }
}

void Scribble(Screen& screen, uint8_t ch) {
  for (int row = 1; row <= screen.Rows(); ++row)
    screen.FillCells(screen.Columns(), ch, row, 1, 0x07);
}

TEST(Screen, WritesStopAtTheGridEdge) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> write;
    std::vector<std::string> rows;
  };
  // Characters that fall off the grid are dropped and the rest keep their places. "ABCD" written
  // from column -1 has A and B at columns -1 and 0, so C and D land on columns 1 and 2.
  const Case cases[] = {
      {"past the right edge",
       [](Screen& s) { s.WriteCells("ABCDEF", 1, 4, 0x07); },
       {"...ABC", "......", "......"}},
      {"from left of the grid",
       [](Screen& s) { s.WriteCells("ABCD", 2, -1, 0x07); },
       {"......", "CD....", "......"}},
      {"chars only, past the edge",
       [](Screen& s) { s.WriteChars("XYZ", 3, 5); },
       {"......", "......", "....XY"}},
      {"fill past the edge",
       [](Screen& s) { s.FillCells(1000, '#', 2, 3, 0x07); },
       {"......", "..####", "......"}},
      {"rows outside the grid",
       [](Screen& s) {
         // Rows 0, 4 and -5 and column 7 all lie outside the 6 by 3 grid, so none of these calls
         // may change a cell.
         s.WriteCells("ABC", 0, 1, 0x07);
         s.WriteCells("ABC", 4, 1, 0x07);
         s.FillCells(3, '#', -5, 1, 0x07);
         s.FillCells(3, '#', 1, 7, 0x07);
       },
       {"......", "......", "......"}},
      {"no count",
       [](Screen& s) { s.FillCells(-3, '#', 1, 1, 0x07); },
       {"......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Screen screen(6, 3);
    c.write(screen);
    EXPECT_EQ(Rows(screen), c.rows) << c.name;
  }
  Screen screen(6, 3);
  screen.WriteCells("ABCDEF", 1, 1, 0x07);
  EXPECT_EQ(screen.ReadChars(10, 1, 4), "DEF");
  // Columns -1, 0 and 1 are asked for and only the last exists, so the answer is shorter than the
  // count.
  EXPECT_EQ(screen.ReadChars(3, 1, -1), "A");
  EXPECT_EQ(screen.ReadChars(3, 5, 1), "");
  screen.SetAttributes(100, 1, 5, 0x0E);
  EXPECT_EQ(Attrs(screen, 1), "7777EE");
}

TEST(Screen, CountsFromTheOutputAreaButDoesNotClipAtIt) {
  Screen screen(8, 4);
  // From here on positions count from column 3, row 2 of the grid. "cdefgh" at row 2, column 2
  // starts at grid row 3, column 4 and loses only its h, at the edge of the grid.
  screen.SetWindow({3, 2, 5, 3});
  screen.ClearArea(0x1E);
  screen.WriteCells("ab", 1, 1, 0x07);
  screen.WriteCells("cdefgh", 2, 2, 0x07);  // runs on past the area's right edge
  screen.WriteChars("x", 3, 3);             // below the area
  EXPECT_EQ(Rows(screen),
            (std::vector<std::string>{"........", "..ab....", "...cdefg", "....x..."}));
  // The E is column 5, the one cell of this row that ClearArea coloured and "ab" did not cover.
  // Columns outside the area keep the 7 they started with.
  EXPECT_EQ(Attrs(screen, 2), "7777E777");
  EXPECT_EQ(Attrs(screen, 3), "77E77777");
  EXPECT_EQ(screen.ReadChars(2, 2, 2), "cd");
  EXPECT_EQ(screen.GetWindow(), (ScreenRect{3, 2, 5, 3}));
}

TEST(Screen, RestoreAreaPutsBackExactlyTheSavedCells) {
  Screen screen(6, 4);
  FillLetters(screen);
  // Changed before the save, so that the check of row 2 shows attributes coming back together with
  // characters.
  screen.SetAttributes(6, 2, 1, 0x1F);
  const SavedArea saved = screen.SaveArea({2, 2, 4, 3});
  Scribble(screen, '#');
  screen.RestoreArea(saved);
  EXPECT_EQ(Rows(screen), (std::vector<std::string>{"######", "#cde##", "#def##", "######"}));
  EXPECT_EQ(Attrs(screen, 2), "7FFF77");

  // A rectangle reaching outside the grid keeps the part inside.
  const SavedArea edge = screen.SaveArea({5, 3, 9, 7});
  Scribble(screen, '.');
  screen.RestoreArea(edge);
  EXPECT_EQ(Rows(screen)[2], "....##");
  EXPECT_EQ(Rows(screen)[3], "....##");

  // A saved area whose cells do not fill its rectangle changes nothing.
  SavedArea broken{{1, 1, 3, 3}, {Cell{'X', 0x07}}};
  screen.RestoreArea(broken);
  EXPECT_EQ(Rows(screen)[0], "......");
}

TEST(Screen, ScrollMovesRowsInsideTheRectangleAndBlanksTheFreedOnes) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> scroll;
    std::vector<std::string> rows;
  };
  const ScreenRect rect{2, 2, 4, 4};
  // Only columns 2 to 4 of rows 2 to 4 take part. Scrolling up by 1 puts "def" from row 3 between
  // the b and f of row 2, which gives "bdeff". A count beyond the height blanks the whole
  // rectangle, and a negative one does nothing.
  const Case cases[] = {
      {"up 1",
       [&](Screen& s) { s.ScrollUp(rect, 1); },
       {"abcde", "bdef f", "cefg g", "d...h", "efghi"}},
      {"up 2",
       [&](Screen& s) { s.ScrollUp(rect, 2); },
       {"abcde", "befgf", "c...g", "d...h", "efghi"}},
      {"down 1",
       [&](Screen& s) { s.ScrollDown(rect, 1); },
       {"abcde", "b...f", "ccdeg", "ddefh", "efghi"}},
      {"down past the height",
       [&](Screen& s) { s.ScrollDown(rect, 9); },
       {"abcde", "b...f", "c...g", "d...h", "efghi"}},
      {"negative count",
       [&](Screen& s) { s.ScrollUp(rect, -1); },
       {"abcde", "bcdef", "cdefg", "defgh", "efghi"}},
      {"rectangle partly off the grid",
       [](Screen& s) {
         // Cut to the grid this is columns 4 and 5 of rows 4 and 5: "hi" moves up behind "def" and
         // leaves two blanks below.
         s.ScrollUp({4, 4, 9, 9}, 1);
       },
       {"abcde", "bcdef", "cdefg", "defhi", "efg.."}},
  };
  for (const Case& c : cases) {
    Screen screen(5, 5);
    FillLetters(screen);
    c.scroll(screen);
    std::vector<std::string> want = c.rows;
    // Spaces in the expected rows are there only for reading. Rows shows a blank as '.', so
    // removing them loses nothing.
    for (std::string& row : want) std::erase(row, ' ');
    EXPECT_EQ(Rows(screen), want) << c.name;
  }
  Screen screen(5, 3);
  screen.FillCells(5, 'x', 3, 1, 0x4E);
  screen.ScrollUp({1, 1, 5, 3}, 1);
  EXPECT_EQ(Attrs(screen, 3), "EEEEE");  // the freed row keeps its attribute
}

TEST(Screen, DrawFrameCentresAndCutsTheTitle) {
  struct Case {
    const char* title;
    // The literals for this are split ahead of a title because a hex escape takes in every hex
    // digit that follows: "\xCDab" would be read as one escape.
    std::string top;
  };
  // Frame on columns 2-11 (width 10) of a 12-column screen.
  const Case cases[] = {
      {"", ".\xD5\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8."},
      {"ab",
       ".\xD5\xCD\xCD\xCD"
       "ab\xCD\xCD\xCD\xB8."},
      {"abc",
       ".\xD5\xCD\xCD"
       "abc\xCD\xCD\xCD\xB8."},
      {"12345678",
       ".\xD5"
       "12345678\xB8."},
      {"123456789AB",
       ".\xD5"
       "12345678\xB8."},
  };
  for (const Case& c : cases) {
    Screen screen(12, 4);
    screen.DrawFrame({2, 1, 11, 4}, 0x1F, 0x1E, c.title);
    EXPECT_EQ(Rows(screen)[0], c.top) << c.title;
    // The two corners take 2 of the 10 columns, so a title is cut to 8 characters.
    const size_t length = std::min<size_t>(std::string(c.title).size(), 8);
    // An odd column left over goes to the right. "abc" leaves 7, so it starts at 2 + 3 = 5, with
    // two line cells before it and three after.
    const int start = 2 + (10 - static_cast<int>(length)) / 2;
    for (int col = 2; col <= 11; ++col) {
      const bool inTitle = col >= start && col < start + static_cast<int>(length);
      EXPECT_EQ(screen.At(1, col).attr, inTitle ? 0x1E : 0x1F) << c.title << " column " << col;
    }
  }
  Screen screen(12, 4);
  screen.DrawFrame({2, 1, 11, 4}, 0x1F, 0x1E, "");
  EXPECT_EQ(screen.At(2, 2), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(screen.At(3, 11), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(screen.At(4, 2), (Cell{0xD4, 0x1F}));
  EXPECT_EQ(screen.At(4, 11), (Cell{0xBE, 0x1F}));
  EXPECT_EQ(screen.At(4, 5), (Cell{0xCD, 0x1F}));
  EXPECT_EQ(screen.At(2, 5), Cell{});  // the inside is left alone
}

TEST(Screen, TracksWrittenRowsAndKeepsTheCursorOnTheGrid) {
  Screen screen(5, 4);
  screen.ClearDirty();
  screen.WriteChars("a", 2, 1);
  screen.ScrollDown({1, 3, 5, 4}, 1);
  EXPECT_FALSE(screen.RowDirty(1));
  EXPECT_TRUE(screen.RowDirty(2));
  EXPECT_TRUE(screen.RowDirty(4));
  // Rows 0 and 5 are off the grid and count as unwritten; asking about them is allowed.
  EXPECT_FALSE(screen.RowDirty(0));
  EXPECT_FALSE(screen.RowDirty(5));
  screen.ClearDirty();
  EXPECT_FALSE(screen.RowDirty(2));

  // Each coordinate is brought to the nearest one on the grid: row 9 to 4, column -2 to 1.
  screen.SetCursor(9, -2);
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // The cursor stood on row 4, which is gone, so it moves to the new last row. Both remaining rows
  // count as written, though nothing was drawn.
  screen.Resize(1000, 2);
  EXPECT_EQ(screen.Columns(), 1000);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_TRUE(screen.RowDirty(1) && screen.RowDirty(2));
}

}  // namespace
}  // namespace tamrix
