#include "msgbase/subject_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace tamrix {
namespace {

// Hashes that all fall on the same slot (the low bits of their high half
// agree), half of them with the same high half as well.
uint64_t SameSlot(std::string_view text) {
  const uint64_t high = text.size() % 2 == 0 ? 0xABCD : (HashValue(text) << 16) | 0xABCD;
  return (high & 0xFFFFFFFF) << 32 | 5;
}

std::vector<std::string> Values(int count) {
  std::vector<std::string> values;
  for (int i = 0; i < count; ++i) values.push_back("SUBJECT " + std::to_string(i * 7919));
  return values;
}

TEST(SubjectNumbersTest, EqualValuesShareANumberAndOthersNever) {
  for (const SubjectNumbers::Hash hash : {SubjectNumbers::Hash{HashValue}, &SameSlot}) {
    SubjectNumbers numbers(hash);
    // Enough values that the table grows while they come (fewer when all
    // share a slot, which makes each probe pass them all).
    const std::vector<std::string> values = Values(hash == HashValue ? 5000 : 300);
    for (size_t k = 0; k < values.size(); ++k) {
      ASSERT_EQ(numbers.NumberOf(values[k] + "   "), k) << values[k];
    }
    for (size_t k = 0; k < values.size(); ++k) {
      ASSERT_EQ(numbers.NumberOf(values[k]), k) << values[k];
      ASSERT_EQ(numbers.NumberOfHashed(values[k], HashValue(values[k])), k) << values[k];
      ASSERT_EQ(numbers.TextOf(static_cast<uint32_t>(k)), values[k]);
      ASSERT_EQ(numbers.Find(values[k] + " "), k) << values[k];
    }
    EXPECT_EQ(numbers.Count(), values.size());
    EXPECT_EQ(numbers.Find("SUBJECT 1"), std::nullopt);
    EXPECT_EQ(numbers.Count(), values.size());
  }
}

TEST(SubjectNumbersTest, AnotherTablesValuesAreFoundByTheHashesItGives) {
  SubjectNumbers one;
  SubjectNumbers other;
  const std::vector<std::string> values = Values(3000);
  for (size_t k = 0; k < values.size(); ++k) one.NumberOf(values[k]);
  for (size_t k = 0; k < values.size(); k += 2) other.NumberOf(values[k]);
  std::vector<uint32_t> visited;
  one.ForEachValue([&](uint32_t number, uint64_t hash) {
    visited.push_back(number);
    const std::optional<uint32_t> there = other.FindHashed(one.TextOf(number), hash);
    if (number % 2 == 0) {
      EXPECT_EQ(there, number / 2) << values[number];
    } else {
      EXPECT_EQ(there, std::nullopt) << values[number];
    }
  });
  std::sort(visited.begin(), visited.end());
  std::vector<uint32_t> every(values.size());
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(visited, every);
}

}  // namespace
}  // namespace tamrix
