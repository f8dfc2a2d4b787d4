#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/cp866.h"

namespace tamrix {
namespace {

class TerminalGlyphsTest : public testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(TerminalGlyphsTest, UnderUtf8EveryByteIsItsGlyph) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const GlyphTable table = TerminalGlyphs("qqxx");
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8;
    AppendUtf8(utf8, Cp866Glyph(static_cast<uint8_t>(byte)));
    EXPECT_EQ(table[static_cast<size_t>(byte)].Bytes(), utf8) << byte;
    EXPECT_FALSE(table[static_cast<size_t>(byte)].lineDrawing) << byte;
  }
}

// Without the glyphs: box drawing in the terminal's line drawing where it
// has the piece, ASCII where not; never a control or 8-bit byte.
TEST_F(TerminalGlyphsTest, WithoutTheGlyphsBoxesAreLineDrawingOrAscii) {
  std::setlocale(LC_CTYPE, "C");
  struct Case {
    uint8_t byte;
    const char* acsc;
    const char* bytes;
    bool lineDrawing;
  };
  const Case cases[] = {
      {0xC4, "qqxx", "q", true},  {0xCD, "qqxx", "q", true},  // single and double horizontal
      {0xB3, "qqxx", "x", true},  {0xDA, "qqxx", "+", false},  // a corner the map lacks
      {0xC4, "", "-", false},     {0xB1, "", ":", false},      {0xDB, "", "#", false},
      {0xC4, "qRxx", "R", true},  {0xC4, "q\x80xx", "-", false},  // what the map sends; a bad map
      {'A', "", "A", false},      {0x80, "", "?", false},      {0x00, "", " ", false},
      {0x01, "", "o", false},     {0x1B, "", "<", false},
  };
  for (const Case& c : cases) {
    const TerminalGlyph glyph = TerminalGlyphs(c.acsc)[c.byte];
    EXPECT_EQ(glyph.Bytes(), c.bytes) << int{c.byte} << " " << c.acsc;
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << int{c.byte} << " " << c.acsc;
  }
  for (const TerminalGlyph& glyph : TerminalGlyphs("")) {
    ASSERT_EQ(glyph.length, 1);
    EXPECT_TRUE(glyph.bytes[0] >= 0x20 && glyph.bytes[0] < 0x7F) << int{glyph.bytes[0]};
  }
}

}  // namespace
}  // namespace tamrix
