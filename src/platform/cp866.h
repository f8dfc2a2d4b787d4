// Code page 866: the glyph each byte shows on a PC screen, the reverse map
// for typed text, and the case folding that every comparison shares.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrix {

// The Unicode glyph a PC text screen shows for the byte: PC graphics for
// 0x00-0x1F and 0x7F, ASCII for 0x20-0x7E, Cyrillic and box drawing above.
// Every glyph is printable and one column wide; 0x00 shows as a blank.
char32_t Cp866Glyph(uint8_t byte);

// The CP866 byte for a typed Unicode character, or -1 when it has none.
// Control characters below 0x20 map to themselves.
int Cp866FromUnicode(char32_t ch);

// How a terminal that cannot show the Unicode glyph shows the byte: as the
// letter of a VT100 line-drawing character (lineDrawing true; box drawing
// and blocks, double lines as single ones) or as printable ASCII, '?' where
// nothing comes close (Cyrillic letters among them).
struct NarrowGlyph {
  char ch;
  bool lineDrawing;
};
NarrowGlyph Cp866NarrowGlyph(uint8_t byte);

namespace detail {
constexpr uint8_t FoldByte(uint8_t byte) {
  if (byte >= 0x61 && byte <= 0x7A) return byte - 0x20;
  if (byte == 0xAD || byte == 0x8D) return 0x48;
  if (byte >= 0xA0 && byte <= 0xAF) return byte - 0x20;
  if (byte >= 0xE0 && byte <= 0xEF) return byte - 0x50;
  return byte;
}

// Searches fold every byte of every line they read: one table lookup.
inline constexpr std::array<uint8_t, 256> kFoldTable = [] {
  std::array<uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[static_cast<size_t>(byte)] = FoldByte(static_cast<uint8_t>(byte));
  }
  return table;
}();
}  // namespace detail

// Folds one CP866 byte to upper case: a-z to A-Z, Cyrillic small letters to
// capitals, and both Cyrillic EN (0x8D, 0xAD) to the Latin H (0x48). Every
// other byte, 0xF0 and 0xF1 included, is unchanged.
constexpr uint8_t FoldCase(uint8_t byte) { return detail::kFoldTable[byte]; }

// FoldCase applied to every byte.
std::string FoldString(std::string_view text);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t ch);

// CP866 bytes as UTF-8 glyphs (for tests, the replay driver and reports).
std::string Cp866ToUtf8(std::string_view text);

// UTF-8 text as CP866 bytes; characters without a CP866 byte become '?'.
std::string Utf8ToCp866(std::string_view text);

}  // namespace tamrix
