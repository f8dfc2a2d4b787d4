/*
 * Turns a PC attribute into a terminal style: the colour bits are put in ANSI order first, then
 * fitted to the depth. The reordering keeps bit 3, so 8 and up still means bright.
 */
#include "platform/colour_map.h"

namespace tamrix {

ColourDepth ChooseColourDepth(int colours) {
  if (colours >= 16) return ColourDepth::Sixteen;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::Mono;
}

bool ColoursRefused(const char* noColour) { return noColour != nullptr && *noColour != '\0'; }

int AnsiColour(int pcColour) {
  // Swaps bits 0 and 2 and keeps bits 1 and 3: 1 becomes 4, 14 becomes 11.
  return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2) | (pcColour & 8);
}

CellStyle StyleOf(uint8_t attr, ColourDepth depth) {
  const int foreground = AnsiColour(attr & 0x0F);
  const int background = AnsiColour((attr >> 4) & 0x07);
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.foreground = foreground;
      style.background = background;
      break;
    case ColourDepth::Eight:
      style.foreground = foreground & 7;
      style.background = background;
      style.bold = foreground >= 8;
      break;
    case ColourDepth::Mono:
      style.bold = foreground >= 8;
      // 0x1F has foreground 15 and background 4, so it shows bold and reversed.
      style.reverse = background != 0;
      break;
  }
  return style;
}

}  // namespace tamrix
