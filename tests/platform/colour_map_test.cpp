#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tamrix {
namespace {

TEST(AnsiColour, SwapsBlueAndRedAndKeepsBrightness) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(ChooseColourDepth, NeedsEnoughColoursAndPairs) {
  struct Case {
    int colours;
    int pairs;
    ColourDepth depth;
  };
  const Case cases[] = {
      {256, 65536, ColourDepth::Sixteen}, {16, 129, ColourDepth::Sixteen},
      {16, 128, ColourDepth::Eight},      {256, 64, ColourDepth::Eight},
      {8, 64, ColourDepth::Eight},        {8, 63, ColourDepth::Mono},
      {0, 0, ColourDepth::Mono},          {-1, -1, ColourDepth::Mono},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourDepth(c.colours, c.pairs), c.depth) << c.colours << " " << c.pairs;
  }
}

TEST(ColoursRefused, ByAnyValueOfNoColourButAnEmptyOne) {
  EXPECT_FALSE(ColoursRefused(nullptr));
  EXPECT_FALSE(ColoursRefused(""));
  EXPECT_TRUE(ColoursRefused("1"));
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
    if (c.depth != kMono) {
      EXPECT_EQ(style.foreground, c.foreground) << label;
      EXPECT_EQ(style.background, c.background) << label;
    }
    EXPECT_EQ(style.bold, c.bold) << label;
    EXPECT_EQ(style.blink, c.blink) << label;
    EXPECT_EQ(style.reverse, c.reverse) << label;
  }
}

// Every attribute names a pair that the terminal defines (or pair 0, grey on
// black) with exactly the attribute's colours; each pair is defined once.
TEST(ColourPairs, DefineEveryPairThatAnAttributeNames) {
  struct Case {
    ColourDepth depth;
    int pairLimit;  // pairs the depth requires of the terminal
  };
  for (const Case& c : {Case{ColourDepth::Eight, 64}, Case{ColourDepth::Sixteen, 129}}) {
    std::map<int, std::pair<int, int>> defined = {{0, {7, 0}}};
    for (const ColourPair& pair : ColourPairs(c.depth)) {
      EXPECT_TRUE(pair.pair > 0 && pair.pair < c.pairLimit) << pair.pair;
      EXPECT_TRUE(
          defined.emplace(pair.pair, std::make_pair(pair.foreground, pair.background)).second)
          << "pair " << pair.pair << " defined twice";
    }
    for (int attr = 0; attr < 256; ++attr) {
      const CellStyle style = StyleOf(static_cast<uint8_t>(attr), c.depth);
      ASSERT_TRUE(defined.contains(style.pair)) << "attr " << attr;
      EXPECT_EQ(defined[style.pair], std::make_pair(style.foreground, style.background))
          << "attr " << attr;
    }
  }
  EXPECT_TRUE(ColourPairs(ColourDepth::Mono).empty());
  EXPECT_EQ(StyleOf(0x4E, ColourDepth::Mono).pair, 0);
}

}  // namespace
}  // namespace tamrix
