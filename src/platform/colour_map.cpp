#include "platform/colour_map.h"

namespace tamrix {
namespace {

constexpr int kDefaultForeground = 7;  // pair 0: grey on black

// 8 colours: pair = background * 8 + foreground. Pair 0 is fixed to grey on
// black, so grey on black uses it and black on black takes pair 7.
int EightColourPair(int foreground, int background) {
  const int pair = background * 8 + foreground;
  if (pair == 0) return kDefaultForeground;
  return pair == kDefaultForeground ? 0 : pair;
}

// 16 colours: pair = 1 + background * 16 + foreground, so pair 0 is unused.
int SixteenColourPair(int foreground, int background) { return 1 + background * 16 + foreground; }

}  // namespace

ColourDepth ChooseColourDepth(int colours, int pairs) {
  if (colours >= 16 && pairs >= SixteenColourPair(15, 7) + 1) return ColourDepth::Sixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::Eight;
  return ColourDepth::Mono;
}

bool ColoursRefused(const char* noColour) { return noColour != nullptr && *noColour != '\0'; }

int AnsiColour(int pcColour) {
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
      style.pair = SixteenColourPair(foreground, background);
      break;
    case ColourDepth::Eight:
      style.foreground = foreground & 7;
      style.background = background;
      style.bold = foreground >= 8;
      style.pair = EightColourPair(style.foreground, background);
      break;
    case ColourDepth::Mono:
      style.bold = foreground >= 8;
      style.reverse = background != 0;
      break;
  }
  return style;
}

std::vector<ColourPair> ColourPairs(ColourDepth depth) {
  std::vector<ColourPair> pairs;
  if (depth == ColourDepth::Mono) return pairs;
  const int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int pair = depth == ColourDepth::Sixteen ? SixteenColourPair(foreground, background)
                                                     : EightColourPair(foreground, background);
      if (pair != 0) pairs.push_back({pair, foreground, background});
    }
  }
  return pairs;
}

}  // namespace tamrix
