/*
 * Checks how PC text attributes become terminal colours. The number of colours a terminal offers
 * chooses a depth, and StyleOf turns an attribute byte into colours and flags for that depth, with
 * the colour numbers in ANSI order.
 */
#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <utility>

namespace tamrix {
namespace {

TEST(AnsiColour, SwapsBlueAndRedAndKeepsBrightness) {
  // Bits 0 and 2 change places and bit 3 stays: 1 becomes 4, 3 becomes 6 and 9 becomes 12. Done
  // twice, it gives the first number again.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(ChooseColourDepth, NeedsEnoughColours) {
  const std::pair<int, ColourDepth> cases[] = {
      {256, ColourDepth::Sixteen}, {16, ColourDepth::Sixteen}, {15, ColourDepth::Eight},
      {8, ColourDepth::Eight},     {7, ColourDepth::Mono},     {-1, ColourDepth::Mono},
  };
  for (const auto& [colours, depth] : cases) EXPECT_EQ(ChooseColourDepth(colours), depth) << colours;
}

TEST(ColoursRefused, ByAnyValueOfNoColourButAnEmptyOne) {
  EXPECT_FALSE(ColoursRefused(nullptr));
  EXPECT_FALSE(ColoursRefused(""));
  EXPECT_TRUE(ColoursRefused("1"));
  // The value itself is not interpreted, so "0" refuses colours as "1" does.
  EXPECT_TRUE(ColoursRefused("0"));
}

TEST(StyleOf, ShowsBrightColoursAsColoursOrBoldAndBit7AsBlink) {
  struct Case {
    uint8_t attr;
    ColourDepth depth;
    int foreground, background;
    bool bold, blink, reverse;
  };
  constexpr auto k16 = ColourDepth::Sixteen;
  constexpr auto k8 = ColourDepth::Eight;
  constexpr auto kMono = ColourDepth::Mono;
  // The low four bits are the foreground, bits 4 to 6 the background. 0x6E is foreground 14 on 6:
  // in sixteen colours 11 on 3, in eight 3 on 3 with bold for the brightness.
  const Case cases[] = {
      {0x07, k16, 7, 0, false, false, false},  {0x18, k16, 8, 4, false, false, false},
      {0x6E, k16, 11, 3, false, false, false}, {0x80, k16, 0, 0, false, true, false},
      {0xFF, k16, 15, 7, false, true, false},  {0x4F, k16, 15, 1, false, false, false},
      {0x07, k8, 7, 0, false, false, false},   {0x18, k8, 0, 4, true, false, false},
      {0x6E, k8, 3, 3, true, false, false},    {0xFF, k8, 7, 7, true, true, false},
      {0x0F, kMono, 7, 0, true, false, false}, {0x70, kMono, 7, 0, false, false, true},
      {0x87, kMono, 7, 0, false, true, false},
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleOf(c.attr, c.depth);
    const auto label = testing::Message() << "attr " << std::hex << int{c.attr} << " depth "
                                          << static_cast<int>(c.depth);
    // In mono only the flags are compared; the 7 and 0 in those rows are fillers.
    if (c.depth != kMono) {
      EXPECT_EQ(style.foreground, c.foreground) << label;
      EXPECT_EQ(style.background, c.background) << label;
    }
    EXPECT_EQ(style.bold, c.bold) << label;
    EXPECT_EQ(style.blink, c.blink) << label;
    EXPECT_EQ(style.reverse, c.reverse) << label;
  }
}

}  // namespace
}  // namespace tamrix
