// How a PC text attribute (low nibble foreground, high nibble background,
// bit 7 blink) looks on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace tamrix {

enum class ColourDepth : uint8_t {
  Mono,     // no colours: bright foreground as bold, a coloured background as reverse
  Eight,    // 8 colours: bright foreground as bold
  Sixteen,  // at least 16 colours: every PC colour as itself
};

// The depth a terminal with this many colours supports.
ColourDepth ChooseColourDepth(int colours);

// Whether the user asked for no colours: the value of NO_COLOR is set and
// not empty. The screen is then drawn at Mono depth, its attributes as
// bold, blink and reverse video, whatever colours the terminal has.
bool ColoursRefused(const char* noColour);

// The ANSI colour number of a PC colour 0-15 (the PC counts blue as 1 and
// red as 4, ANSI the other way round; bright colours stay 8 higher).
int AnsiColour(int pcColour);

struct CellStyle {
  int foreground = 7;  // ANSI colour number
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of a PC attribute at a depth; on Mono its colours mean nothing.
CellStyle StyleOf(uint8_t attr, ColourDepth depth);


}  // namespace tamrix
