/*
 * Edits a Screen, has a FrameEncoder turn the change into terminal bytes, feeds these to a
 * VtEmulator and compares what it shows with the screen. Harness ties the three together: an edit
 * must be followed by Frame before ExpectShown, which only looks at what the emulator was fed so
 * far. Random edits on several kinds of terminal look for wrong pictures, while the fixed cases
 * pin the exact bytes or a limit on their number. The size test builds its own parts, since there
 * screen and terminal differ in size.
 */
#include "platform/frame_encoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

#include "platform/cp866.h"
#include "platform/vt_emulator.h"

namespace tamrix {
namespace {

using testing::AnsiStrings;
using testing::VtEmulator;

GlyphTable Utf8Glyphs() {
  GlyphTable table{};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    std::string bytes;
    AppendUtf8(bytes, Cp866Glyph(static_cast<uint8_t>(byte)));
    TerminalGlyph& glyph = table[static_cast<size_t>(byte)];
    std::copy(bytes.begin(), bytes.end(), glyph.bytes.begin());
    glyph.length = static_cast<uint8_t>(bytes.size());
  }
  return table;
}

// A terminal of another character set that has VT100 line drawing.
GlyphTable NarrowGlyphs() {
  // The locale belongs to the whole process and has to be set before the table is built. Each
  // letter in the string stands twice, a VT100 line drawing letter and the terminal's own
  // character for it, here the same one.
  std::setlocale(LC_CTYPE, "C");
  return TerminalGlyphs("aaxxqqlluukkjjmmttvvwwnn00");
}

// The screen and a terminal showing it through an encoder.
struct Harness {
  // Screen and terminal get the same size, so ExpectShown can use one pair of coordinates for
  // both.
  Harness(int columns, int rows, TerminalStrings strings = AnsiStrings(),
          ColourDepth colourDepth = ColourDepth::Sixteen, const GlyphTable& table = Utf8Glyphs())
      : screen(columns, rows),
        encoder(std::move(strings), colourDepth, table),
        terminal(columns, rows),
        depth(colourDepth),
        glyphs(table) {
    // The terminal's size reaches the encoder only here, so this must come before the first
    // Encode.
    encoder.Reset(columns, rows);
  }

  // One frame; the bytes it took.
  std::string Frame() {
    std::string bytes;
    encoder.Encode(screen, bytes);
    // Cleared only after the encoding, so that the next frame starts with the marks of later edits
    // alone.
    screen.ClearDirty();
    // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(terminal.Feed(bytes)) << terminal.error();
    return bytes;
  }

  // What the terminal shows is the screen, cell by cell, and its cursor;
  // skipCorner for a terminal whose last cell cannot be written.
  void ExpectShown(const std::string& label, bool skipCorner = false) const {
    for (int row = 1; row <= screen.Rows(); ++row) {
      for (int column = 1; column <= screen.Columns(); ++column) {
        if (skipCorner && row == screen.Rows() && column == screen.Columns()) continue;
        const Cell& cell = screen.At(row, column);
        const testing::VtCell& shown = terminal.At(row, column);
        // The style is worked out for the same depth as the encoder's, so colours are compared as
        // the terminal can show them. In mono both must be -1, which means that no colour was ever
        // set.
        const CellStyle style = StyleOf(cell.attr, depth);
        const bool colours = depth != ColourDepth::Mono;
        const TerminalGlyph& glyph = glyphs[cell.ch];
        const bool same = shown.glyph == glyph.Bytes() && shown.lineDrawing == glyph.lineDrawing &&
                          shown.foreground == (colours ? style.foreground : -1) &&
                          shown.background == (colours ? style.background : -1) &&
                          shown.bold == style.bold && shown.blink == style.blink &&
                          shown.reverse == style.reverse;
        ASSERT_TRUE(same) << label << ": cell " << row << "," << column << " shows '"
                          << shown.glyph << "' for byte " << int{cell.ch} << " attr "
                          << int{cell.attr};
      }
    }
    ASSERT_EQ(terminal.CursorVisible(), screen.CursorVisible()) << label;
    // A hidden cursor may stand anywhere, so its place counts only while it is visible.
    if (screen.CursorVisible()) {
      ASSERT_EQ(terminal.CursorRow(), screen.CursorRow()) << label;
      ASSERT_EQ(terminal.CursorColumn(), screen.CursorColumn()) << label;
    }
    // Scrolling between margins, as in ScrollsWithTheTerminal, does not count as a loss; pushing
    // lines off the whole screen does.
    ASSERT_EQ(terminal.LinesLost(), 0) << label << ": the terminal scrolled";
  }

  Screen screen;
  FrameEncoder encoder;
  VtEmulator terminal;
  ColourDepth depth;
  // A copy of its own, because the default table is a temporary that is gone once the constructor
  // returns.
  GlyphTable glyphs;
};

// Writes, fills, scrolls of the body and of narrower areas, the cursor.
void RandomEdit(Screen& screen, std::mt19937& random) {
  // Both ends are included: pick(0, 7) takes the remainder by 8 and gives 0 to 7.
  const auto pick = [&random](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  const int columns = screen.Columns();
  const int rows = screen.Rows();
  // 0x07 stands twice, so it comes up in two of nine draws. The bounds of the pick below must
  // follow the number of entries.
  const uint8_t attrs[] = {0x07, 0x07, 0x1F, 0x70, 0x4E, 0x87, 0x0F, 0x08, 0xF0};
  const uint8_t attr = attrs[pick(0, 8)];
  switch (pick(0, 7)) {
    case 0:
    case 1: {
      std::string text(static_cast<size_t>(pick(1, columns)), ' ');
      // One character in four is any byte, so control codes and the upper half of CP866 turn up
      // among plain text.
      for (char& ch : text) ch = static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick(' ', 'z'));
      screen.WriteCells(text, pick(1, rows), pick(1, columns), attr);
      break;
    }
    case 2:
      screen.FillCells(pick(1, columns), static_cast<uint8_t>(pick(0xB0, 0xDF)), pick(1, rows),
                       pick(1, columns), attr);
      break;
    case 3:
    case 4: {  // the body: full width, between the bars
      // On the smallest screen, 23x7, the body is rows 3 to 6, so a scroll by 3 still keeps one
      // row.
      const ScreenRect body{1, 3, columns, rows - 1};
      if (pick(0, 1) == 0) {
        screen.ScrollUp(body, pick(1, 3));
      } else {
        screen.ScrollDown(body, pick(1, 3));
      }
      screen.WriteCells(std::string(static_cast<size_t>(columns), 'n'), pick(3, rows - 1), 1, attr);
      break;
    }
    case 5:
      // A VT100 scrolling region spans the full width, so this move of columns 2 to columns - 1
      // cannot be left to one.
      screen.ScrollUp({2, 2, columns - 1, rows - 2}, 1);
      break;
    case 6:
      screen.SetCursor(pick(1, rows), pick(1, columns));
      screen.ShowCursor();
      break;
    default:
      screen.HideCursor();
      break;
  }
}

// The rows of Values below fill it by position, so the order of the fields matters.
struct Terminal {
  const char* name;
  ColourDepth depth;
  bool narrow;         // line drawing instead of UTF-8
  bool newlineGlitch;  // the last column does not wrap at once
  bool marginModes;    // automatic margins can be turned off
};

class RandomFrames : public ::testing::TestWithParam<Terminal> {};

TEST_P(RandomFrames, ShowExactlyTheScreen) {
  const Terminal& t = GetParam();
  TerminalStrings strings = AnsiStrings();
  strings.newlineGlitch = t.newlineGlitch;
  if (!t.marginModes) strings.smam = strings.rmam = "";
  const GlyphTable glyphs = t.narrow ? NarrowGlyphs() : Utf8Glyphs();
  // Writing the last cell scrolls a terminal that wraps at once, unless its margins can be turned
  // off. So only "no margin modes" skips the corner; "no newline glitch" must still show it.
  const bool skipCorner = !t.newlineGlitch && !t.marginModes;
  std::mt19937 random(866);
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{23, 7}, std::pair{300, 40}}) {
    Harness h(columns, rows, strings, t.depth, glyphs);
    for (int frame = 0; frame < 150; ++frame) {
      const int edits = static_cast<int>(random() % 6);
      // Zero edits are possible too, and such a frame must leave the picture as it was.
      for (int e = 0; e < edits; ++e) RandomEdit(h.screen, random);
      // Happens at frames 49, 99 and 149. The emulator keeps its old contents, so the encoder has
      // to get them right without knowing them.
      if (frame % 50 == 49) h.encoder.Reset(columns, rows);  // as after a resume
      h.Frame();
      h.ExpectShown(std::string(t.name) + " " + std::to_string(columns) + "x" +
                        std::to_string(rows) + " frame " + std::to_string(frame),
                    skipCorner);
      // A failed ASSERT leaves only ExpectShown; without this the remaining frames would go on
      // failing.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RandomFrames,
    ::testing::Values(Terminal{"16 colours", ColourDepth::Sixteen, false, true, true},
                      Terminal{"8 colours", ColourDepth::Eight, false, true, true},
                      Terminal{"mono, line drawing", ColourDepth::Mono, true, true, true},
                      Terminal{"no newline glitch", ColourDepth::Sixteen, false, false, true},
                      Terminal{"no margin modes", ColourDepth::Eight, true, false, false}),
    [](const ::testing::TestParamInfo<Terminal>& param) {
      std::string name = param.param.name;
      // Test names may hold only letters, digits and underscores: "mono, line drawing" becomes
      // "mono__line_drawing".
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// After a first frame of blanks: only what changed goes out, by the
// shortest way.
TEST(FrameEncoder, SendsOnlyWhatChanged) {
  struct Case {
    const char* name;
    void (*edit)(Screen&);
    std::string bytes;
  };
  // Blanks written over blanks cost nothing. Row 5's "abc" from column 78 ends in column 80, where
  // a pending wrap makes the cursor's place uncertain, so the next row is reached by an absolute
  // move; from within the row, \r\n is enough. Attribute 0x1F has background 1, blue on a PC,
  // which is 44 to the terminal.
  const Case cases[] = {
      {"nothing changed", [](Screen& s) { s.WriteCells("  ", 3, 3, 0x07); }, ""},
      {"one cell", [](Screen& s) { s.WriteCells("x", 5, 10, 0x07); }, "\033[5;10Hx"},
      {"a short gap sent again",
       [](Screen& s) {
         // Columns 12 and 13 lie between: two blanks are shorter than the four bytes of \033[2C.
         s.WriteCells("ab", 5, 10, 0x07);
         s.WriteCells("cd", 5, 14, 0x07);
       },
       "\033[5;10Hab  cd"},
      {"a long gap skipped",
       [](Screen& s) {
         // After "a" the cursor is in column 11, so 29 to the right is column 40: five bytes,
         // against seven for \033[5;40H.
         s.WriteCells("a", 5, 10, 0x07);
         s.WriteCells("b", 5, 40, 0x07);
       },
       "\033[5;10Ha\033[29Cb"},
      {"the next row", [](Screen& s) { s.WriteCells("abc", 5, 78, 0x07); s.WriteCells("d", 6, 1, 0x07); },
       "\033[5;78Habc\033[6;1Hd"},
      {"the next row from within", [](Screen& s) { s.WriteCells("abc", 5, 1, 0x07); s.WriteCells("d", 6, 1, 0x07); },
       "\033[5;1Habc\r\nd"},
      {"colours", [](Screen& s) { s.WriteCells("xy", 1, 1, 0x1F); }, "\033[1;1H\033[97m\033[44mxy"},
      {"blink on and off",
       [](Screen& s) {
         // Blink goes off only with a full reset, which drops the colours too, so both are sent
         // again before "y".
         s.WriteCells("x", 1, 1, 0x87);
         s.WriteCells("y", 1, 2, 0x07);
       },
       "\033[1;1H\033[5mx\033[m\017\033[37m\033[40my"},
      {"the cursor", [](Screen& s) { s.SetCursor(4, 7); s.ShowCursor(); }, "\033[4;7H\033[?25h"},
  };
  for (const Case& c : cases) {
    Harness h(80, 25);
    h.Frame();
    c.edit(h.screen);
    EXPECT_EQ(h.Frame(), c.bytes) << c.name;
    h.ExpectShown(c.name);
  }
}

// Rows moved up or down as a block (a body scrolled by a line, or by part
// of a page and drawn again) go out as a scroll of the terminal's and the
// new rows.
TEST(FrameEncoder, ScrollsWithTheTerminal) {
  // The number makes each row different, and the dots make a row costly to send again.
  const auto text = [](int line) { return "line " + std::to_string(line) + std::string(60, '.'); };
  // Positive moves the text up. By 15, only 7 of the body's 22 rows survive.
  for (const int lines : {1, -1, 3, 15, -15}) {
    for (const bool redrawn : {false, true}) {
      Harness h(80, 25);
      for (int row = 3; row <= 24; ++row) h.screen.WriteCells(text(row), row, 1, 0x07);
      h.Frame();
      const ScreenRect body{1, 3, 80, 24};
      if (redrawn) {  // every row written again, as a page move does
        for (int row = 3; row <= 24; ++row) {
          h.screen.FillCells(80, ' ', row, 1, 0x07);
          h.screen.WriteCells(text(row + lines), row, 1, 0x07);
        }
      } else if (lines > 0) {
        h.screen.ScrollUp(body, lines);
      } else {
        h.screen.ScrollDown(body, -lines);
      }
      const std::string bytes = h.Frame();
      const std::string label = std::string(redrawn ? "drawn again" : "scrolled") + " by " +
                                std::to_string(lines);
      EXPECT_TRUE(bytes.starts_with("\033[3;24r")) << label << ": " << bytes;
      // For one line the limit is 190 bytes, while the body's 22 rows hold over 1400 characters,
      // so sending them all again fails.
      EXPECT_LT(bytes.size(), 100u + 90u * static_cast<size_t>(std::abs(lines))) << label;
      h.ExpectShown(label);
    }
  }
}

// Cells outside the terminal are not shown; terminal cells outside the
// screen stay blank.
TEST(FrameEncoder, AScreenOfAnotherSizeIsCutOrLeavesBlanks) {
  for (const auto& [columns, rows] : {std::pair{100, 30}, std::pair{60, 20}}) {
    Screen screen(columns, rows);
    screen.ClearArea(0x1F);
    // Six letters from columns - 5 end exactly in the last column.
    screen.WriteCells("corner", rows, columns - 5, 0x1F);
    FrameEncoder encoder(AnsiStrings(), ColourDepth::Sixteen, Utf8Glyphs());
    encoder.Reset(80, 25);
    std::string bytes;
    encoder.Encode(screen, bytes);
    VtEmulator terminal(80, 25);
    ASSERT_TRUE(terminal.Feed(bytes)) << terminal.error();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool inside = row <= rows && column <= columns;
        // Background 1 of 0x1F is terminal colour 4; -1 is a cell that was never given a colour.
        EXPECT_EQ(terminal.At(row, column).background, inside ? 4 : -1)
            << columns << "x" << rows << " cell " << row << "," << column;
      }
    }
    EXPECT_EQ(terminal.LinesLost(), 0);
  }
}

}  // namespace
}  // namespace tamrix
