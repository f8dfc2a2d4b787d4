#include "search/find_folded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/cp866.h"
#include "support/naive_find.h"

namespace tamrix {
namespace {

using testing::NaiveFind;

int Find(std::string_view text, std::string_view pattern) {
  return FindFolded(text, BuildSkipTable(pattern), pattern);
}

TEST(FindFoldedTest, NamedCases) {
  struct Case {
    std::string text;
    std::string pattern;  // folded
    int offset;
  };
  const Case cases[] = {
      {"say HeLLo there", "HELLO", 4},
      {"hElLo", "HELLO", 0},
      {"xx hello", "HELLO", 3},
      {"hell", "HELLO", -1},  // pattern longer than the text
      {"", "A", -1},
      {"abc", "", -1},  // empty pattern
      {"", "", -1},
      {"abcabc", "BC", 1},  // the leftmost of two
      {"aaab", "AAB", 1},   // a partial match first
      {"\x8D", "H", 0},     // Cyrillic capital EN folds to H
      {"\xAD", "H", 0},     // and so does the small one
      {"h", "H", 0},
      {"\xA0\xE0\xAF", "\x80\x90\x8F", 0},  // Cyrillic small letters
      {"\xF1", "\xF0", -1},                 // IO: small and capital differ
      {"\xF0", "\xF0", 0},
      {"\xF1", "\xF1", 0},
      {"\xF0\xF1", "\xF1", 1},
      {"\xE0\xEF", "\x90\x9F", 0},
      {"zzzzzzzzzzzzzzzzzzzzy", "ZY", 19},  // long skips up to the end
      {std::string(300, 'a') + "b", "AB", 299},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.text, c.pattern), c.offset)
        << Cp866ToUtf8(c.text) << " / " << Cp866ToUtf8(c.pattern);
  }
}

// Random texts over a small alphabet full of case pairs and the special
// Cyrillic letters, so that partial and full matches are frequent; the
// patterns are folded and often cut from the text itself.
TEST(FindFoldedTest, AgreesWithTheDefinition) {
  const std::string alphabet = "aAhHbB\x8D\xAD\xF0\xF1\xA0\x80\xE0\x90\xEF\x9F ";
  std::mt19937 random(1);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
  int found = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text(pick(40), ' ');
    for (char& c : text) c = alphabet[pick(alphabet.size() - 1)];
    std::string pattern;
    if (!text.empty() && pick(1) == 0) {
      const size_t start = pick(text.size() - 1);
      pattern = FoldString(text.substr(start, pick(text.size() - start)));
    } else {
      pattern.resize(pick(6));
      for (char& c : pattern)
        c = static_cast<char>(FoldCase(static_cast<uint8_t>(alphabet[pick(alphabet.size() - 1)])));
    }
    const int expected = NaiveFind(text, pattern);
    ASSERT_EQ(Find(text, pattern), expected) << Cp866ToUtf8(text) << " / " << Cp866ToUtf8(pattern);
    if (expected != -1) ++found;
  }
  EXPECT_GT(found, 5000);  // the rounds did exercise matches
}

TEST(FindFoldedTest, SkipTableTakesTheRightmostOccurrenceBeforeTheLast) {
  const SkipTable table = BuildSkipTable("ABCAB");
  EXPECT_EQ(table['A'], 1);
  EXPECT_EQ(table['B'], 3);  // the last B does not count
  EXPECT_EQ(table['C'], 2);
  EXPECT_EQ(table['Z'], 5);
  EXPECT_EQ(table[0x00], 5);
  EXPECT_EQ(table[0xFF], 5);

  const SkipTable cyrillic = BuildSkipTable("\x8F\x8F\x90");
  EXPECT_EQ(cyrillic[0x8F], 1);
  EXPECT_EQ(cyrillic[0x90], 3);

  for (const std::string pattern : {"", "Q"}) {
    const SkipTable flat = BuildSkipTable(pattern);
    for (int b = 0; b < 256; ++b) ASSERT_EQ(flat[static_cast<size_t>(b)], pattern.size());
  }
  const SkipTable longest = BuildSkipTable(std::string(255, 'X'));
  EXPECT_EQ(longest['X'], 1);
  EXPECT_EQ(longest['Y'], 255);
}

// Skips of 256 and more do not fit the table's bytes: they are held as 255,
// never as 0 (which would search for ever) or as what is left of them.
TEST(FindFoldedTest, PatternsOfAnyLength) {
  const SkipTable table = BuildSkipTable("Q" + std::string(256, 'X'));  // Q's skip is 256
  EXPECT_EQ(table['Q'], 255);
  EXPECT_EQ(table['X'], 1);
  EXPECT_EQ(table['Y'], 255);

  for (const size_t length : {255, 256, 257, 300, 511, 512, 513, 1000}) {
    std::string pattern(length, 'X');
    pattern.front() = 'Q';
    pattern[length / 2] = 'R';
    // A skip of 0 would hang the searches below rather than fail them.
    ASSERT_NE(std::ranges::min(BuildSkipTable(pattern)), 0) << "pattern of " << length;
    std::string lower = pattern;
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    const std::string texts[] = {
        std::string(700, 'x') + lower + "tail",
        std::string(3, 'y') + lower,
        lower.substr(1) + std::string(2000, 'q'),  // never the whole pattern
        std::string(length + 700, 'r'),
    };
    for (const std::string& text : texts) {
      ASSERT_EQ(Find(text, pattern), NaiveFind(text, pattern)) << "pattern of " << length;
    }
  }
}

}  // namespace
}  // namespace tamrix
