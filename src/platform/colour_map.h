// How a PC text attribute (low nibble foreground, high nibble background,
// bit 7 blink) looks on a curses terminal with 16, 8 or no colours, and the
// colour pairs that this needs.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrix {

enum class ColourDepth : uint8_t {
  Mono,     // no colours: bright foreground as bold, a coloured background as reverse
  Eight,    // 8 colours, 64 pairs: bright foreground as bold
  Sixteen,  // at least 16 colours and 129 pairs: every PC colour as itself
};

// The depth a terminal with this many colours and colour pairs supports.
ColourDepth ChooseColourDepth(int colours, int pairs);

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
  int pair = 0;  // the colour pair that holds foreground and background
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of a PC attribute at a depth. On Mono every pair is 0.
CellStyle StyleOf(uint8_t attr, ColourDepth depth);

struct ColourPair {
  int pair;
  int foreground;
  int background;
};

// Every pair StyleOf may name, with its colours, for the terminal to define
// at start. Pair 0 is not among them: it is the terminal's default colours,
// which the back end fixes to grey on black (ANSI 7 on 0).
std::vector<ColourPair> ColourPairs(ColourDepth depth);

}  // namespace tamrix
