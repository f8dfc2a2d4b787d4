#include "platform/page_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tamrix {
namespace {

std::vector<uint64_t> Elements(const PageArray<uint64_t>& array) {
  return std::vector<uint64_t>(array.data(), array.data() + array.size());
}

// Growth moves the pages: every element written before a growth is still
// there after it, across many page boundaries, and a copy stays apart
// from the original.
TEST(PageArrayTest, KeepsEveryElementThroughGrowthAndCopies) {
  PageArray<uint64_t> array;
  std::vector<uint64_t> expected;
  for (uint64_t k = 0; k < 20000; ++k) {
    array.push_back(k * 7919);
    expected.push_back(k * 7919);
  }
  const uint64_t more[] = {1, 2, 3};
  array.append(more, 3);
  expected.insert(expected.end(), more, more + 3);
  EXPECT_EQ(Elements(array), expected);

  PageArray<uint64_t> copy = array;
  copy[0] = 42;
  EXPECT_EQ(array[0], 0u);
  EXPECT_EQ(copy.size(), array.size());
  EXPECT_EQ(copy[19999], 19999u * 7919);

  PageArray<uint64_t> moved = std::move(copy);
  EXPECT_EQ(moved[0], 42u);
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from array is empty

  array.assign(5000, 9);
  EXPECT_EQ(Elements(array), std::vector<uint64_t>(5000, 9));
}

}  // namespace
}  // namespace tamrix
