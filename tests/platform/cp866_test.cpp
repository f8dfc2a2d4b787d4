/*
 * Checks the conversions between CP866 bytes, Unicode and plain terminal characters, and the case
 * folding of CP866 text. Tables pin down chosen bytes, while loops over the byte range check
 * properties that must hold for each one. The directions are also tested against each other: a
 * glyph must lead back to its byte, and text turned into UTF-8 must return unchanged.
 */
#include "platform/cp866.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tamrix {
namespace {

TEST(Cp866Glyph, ShowsThePcGlyphOfEveryByte) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'}, {0x1B, U'←'},
      {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'А'},
      {0x9F, U'Я'}, {0xA0, U'а'}, {0xAF, U'п'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xCD, U'═'}, {0xD5, U'╒'}, {0xDB, U'█'}, {0xDF, U'▀'}, {0xE0, U'р'}, {0xEF, U'я'},
      {0xF0, U'Ё'}, {0xF1, U'ё'}, {0xF8, U'°'}, {0xFC, U'№'}, {0xFE, U'■'}, {0xFF, 0x00A0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp866Glyph(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

TEST(Cp866Glyph, EveryGlyphIsPrintableAndOnlyTheTwoBlanksCoincide) {
  std::set<char32_t> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp866Glyph(static_cast<uint8_t>(byte));
    // Rejects the control ranges below 0x20 and from 0x7F to 0x9F, which a terminal could act on
    // instead of showing. The no-break space of byte 0xFF, 0xA0, is just past them.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
        << "byte " << byte;
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 255u);  // 0x00 and 0x20 are both a blank
}

TEST(Cp866FromUnicode, ReversesTheTextGlyphsAndRejectsTheRest) {
  for (int byte = 0x20; byte < 0x100; ++byte) {
    // Byte 0x7F shows a house glyph, which the reverse direction refuses, as the list of rejected
    // characters below expects.
    if (byte == 0x7F) continue;
    EXPECT_EQ(Cp866FromUnicode(Cp866Glyph(static_cast<uint8_t>(byte))), byte) << "byte " << byte;
  }
  EXPECT_EQ(Cp866FromUnicode(U'\t'), 9);
  for (const char32_t ch : {U'é', U'€', U'☺', U'←', U'⌂', char32_t{0x0085}, char32_t{0x110000}}) {
    EXPECT_EQ(Cp866FromUnicode(ch), -1) << "U+" << std::hex << static_cast<uint32_t>(ch);
  }
}

// In the line-drawing set a letter stands for a shape, for example q for a horizontal line and x
// for a vertical one. The lineDrawing flag is therefore needed to tell such a q from the letter
// itself.
TEST(Cp866NarrowGlyph, IsPrintableAsciiWithLineDrawingOnlyForBoxBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const NarrowGlyph narrow = Cp866NarrowGlyph(static_cast<uint8_t>(byte));
    EXPECT_TRUE(narrow.ch >= 0x20 && narrow.ch < 0x7F) << "byte " << byte;
    EXPECT_EQ(narrow.lineDrawing, byte >= 0xB0 && byte <= 0xDF) << "byte " << byte;
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(narrow.ch, byte);
    }
  }
  // The frame of boxes and windows, double lines as single ones.
  struct Case {
    uint8_t byte;
    char ch;
  };
  const Case cases[] = {{0xD5, 'l'}, {0xCD, 'q'}, {0xB8, 'k'}, {0xB3, 'x'}, {0xD4, 'm'},
                        {0xBE, 'j'}, {0xC5, 'n'}, {0xB4, 'u'}, {0xC3, 't'}, {0xB1, 'a'},
                        {0x1B, '<'}, {0x00, ' '}, {0x80, '?'}, {0xEF, '?'}, {0xFF, ' '}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp866NarrowGlyph(c.byte).ch, c.ch) << "byte " << int{c.byte};
  }
}

// Lower-case Cyrillic lies in two blocks with different distances to the capitals: 0xA0 drops by
// 0x20 to 0x80, but 0xE0 drops by 0x50 to 0x90. Both forms of the Cyrillic en, 0x8D and 0xAD,
// become Latin H (0x48), so they match it in folded text. The pair 0xF0 and 0xF1 is left as it is.
TEST(FoldCase, FoldsLatinAndCyrillicAndBothEnsToH) {
  struct Case {
    uint8_t byte;
    uint8_t folded;
  };
  const Case cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},   {'@', '@'},
      {0xA0, 0x80}, {0xAC, 0x8C}, {0xAD, 0x48}, {0xAE, 0x8E}, {0xAF, 0x8F}, {0xE0, 0x90},
      {0xEF, 0x9F}, {0x8D, 0x48}, {0x8C, 0x8C}, {0x9F, 0x9F}, {0xB0, 0xB0}, {0xDF, 0xDF},
      {0xF0, 0xF0}, {0xF1, 0xF1}, {0x00, 0x00}, {0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldCase(c.byte), c.folded) << "byte " << int{c.byte};
  }
  EXPECT_EQ(FoldString("h\x8D\xAD-\xE0\xF1"), "HHH-\x90\xF1");
}

// A broken sequence costs one question mark and does not swallow the character after it, so 0xD0
// followed by x gives "?x". A well-formed character without a CP866 byte also gives a single mark,
// even when it takes four bytes.
TEST(Utf8ToCp866, ConvertsAndMarksWhatItCannot) {
  struct Case {
    std::string utf8;
    std::string cp866;
  };
  const Case cases[] = {
      {"Hi, Жя!", "Hi, \x86\xEF!"},
      {"ё°", "\xF1\xF8"},
      {"café", "caf?"},           // no é in CP866
      {"\xD0", "?"},              // cut short
      {"\xD0x", "?x"},            // not a continuation byte
      {"\x80\xBF", "??"},         // stray continuation bytes
      {"\xF0\x9F\x98\x80", "?"},  // outside the Basic Plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp866(c.utf8), c.cp866) << c.utf8;
  }
  std::string text;
  for (int byte = 0x80; byte < 0x100; ++byte) text += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(text)), text);
}

}  // namespace
}  // namespace tamrix
