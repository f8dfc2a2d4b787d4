// The bytes that show each CP866 byte's glyph on a terminal: the glyph in
// the locale's character set where it has one, else VT100 line drawing
// (box drawing, double lines as single ones) where the terminal has it, else
// a printable ASCII look-alike. Never a control byte, never a byte the
// locale does not know.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tamrix {

struct TerminalGlyph {
  std::array<char, 4> bytes{};  // at most one UTF-8 character
  uint8_t length = 0;
  bool lineDrawing = false;  // shown in the alternate character set

  std::string_view Bytes() const { return {bytes.data(), length}; }
};

using GlyphTable = std::array<TerminalGlyph, 256>;

// The glyphs in the process's character set (LC_CTYPE). acsc is the
// terminal's line-drawing map (pairs of VT100 letter and the character it
// sends for it); empty when the terminal has none or cannot switch to it.
GlyphTable TerminalGlyphs(std::string_view acsc);

}  // namespace tamrix
