#include "platform/terminal_glyphs.h"

#include <climits>
#include <cwchar>

#include "platform/cp866.h"

namespace tamrix {
namespace {

// ASCII for the VT100 line-drawing letters the CP866 glyphs use, on a
// terminal without line drawing (as curses has them).
char AsciiForLineDrawing(char letter) {
  switch (letter) {
    case 'a':
      return ':';
    case 'x':
      return '|';
    case 'q':
      return '-';
    case '0':
      return '#';
    default:
      return '+';  // corners and crossings
  }
}

// The character the terminal sends for a line-drawing letter, 0 if none.
char LineDrawingCharacter(std::string_view acsc, char letter) {
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == letter) return acsc[i + 1];
  }
  return 0;
}

bool EncodeInLocale(char32_t ch, TerminalGlyph& glyph) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  const size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(ch), &state);
  if (length == static_cast<size_t>(-1) || length == 0 || length > glyph.bytes.size()) return false;
  for (size_t i = 0; i < length; ++i) glyph.bytes[i] = buffer[i];
  glyph.length = static_cast<uint8_t>(length);
  return true;
}

void SetNarrow(char ch, bool lineDrawing, TerminalGlyph& glyph) {
  glyph.bytes[0] = ch;
  glyph.length = 1;
  glyph.lineDrawing = lineDrawing;
}

}  // namespace

GlyphTable TerminalGlyphs(std::string_view acsc) {
  GlyphTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    TerminalGlyph& glyph = table[static_cast<size_t>(byte)];
    if (EncodeInLocale(Cp866Glyph(static_cast<uint8_t>(byte)), glyph)) continue;
    const NarrowGlyph narrow = Cp866NarrowGlyph(static_cast<uint8_t>(byte));
    if (!narrow.lineDrawing) {
      SetNarrow(narrow.ch, false, glyph);
      continue;
    }
    const char sent = LineDrawingCharacter(acsc, narrow.ch);
    // A printable character only: the map comes from the terminal's entry.
    if (sent > ' ' && sent < 0x7F) {
      SetNarrow(sent, true, glyph);
    } else {
      SetNarrow(AsciiForLineDrawing(narrow.ch), false, glyph);
    }
  }
  return table;
}

}  // namespace tamrix
