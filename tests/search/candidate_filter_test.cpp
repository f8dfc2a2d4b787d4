#include "search/candidate_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp866.h"
#include "support/naive_find.h"

namespace tamrix::testing {
namespace {

// Every match lies at a place the filter keeps, from any start and over
// any tail (ctest runs it on each vector implementation): the places
// between two kept ones hold no match.
TEST(CandidateFilterTest, KeepsEveryPlaceWhereThePatternMatches) {
  std::mt19937 random(7);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static constexpr std::string_view kBytes = "aAbBhH\x8D\xAD\xF0\xF1 kK\x80\xA0\x90\xE0";
  const int lastByte = static_cast<int>(kBytes.size()) - 1;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = pick(0, 200);
    for (int i = 0; i < length; ++i) text += kBytes[static_cast<size_t>(pick(0, lastByte))];
    std::string pattern;
    for (int i = pick(1, 6); i > 0; --i) pattern += kBytes[static_cast<size_t>(pick(0, lastByte))];
    pattern = FoldString(pattern);
    text += std::string(pattern.size(), '.');  // the bytes read past the last place
    const size_t places = text.size() - pattern.size() + 1;
    const CandidateFilter filter(pattern);
    const char* to = text.data() + places;
    const char* p = text.data() + pick(0, 3);
    for (const char* kept = filter.Next(p, to);; kept = filter.Next(kept + 1, to)) {
      for (; p < kept; ++p) {
        ASSERT_NE(NaiveFind(std::string_view(p, pattern.size()), pattern), 0)
            << "round " << round << " place " << p - text.data();
      }
      if (kept == to) break;
      p = kept + 1;
    }
  }
}

// The one- or two-comparison test of each folded byte holds exactly for
// the bytes that fold to it.
TEST(CandidateFilterTest, ByteTestHoldsForTheBytesThatFoldAlike) {
  for (int folded = 0; folded < 256; ++folded) {
    const CandidateFilter::ByteTest test = CandidateFilter::TestFor(static_cast<uint8_t>(folded));
    for (int byte = 0; byte < 256; ++byte) {
      ASSERT_EQ(test.Holds(static_cast<uint8_t>(byte)), FoldCase(static_cast<uint8_t>(byte)) == folded)
          << "folded " << folded << " byte " << byte;
    }
  }
}

}  // namespace
}  // namespace tamrix::testing
