/*
 * Checks BlockVector::MoveFrom against a plain std::vector: Numbers fills both lists, the tail of
 * one moves behind the other, and Elements copies the result out for comparison.
 */
#include "msgbase/block_vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamrix {
namespace {

using Small = BlockVector<int, 4>;

Small Numbers(int first, int count) {
  Small numbers;
  for (int k = 0; k < count; ++k) numbers.push_back(first + k);
  return numbers;
}

std::vector<int> Elements(const Small& numbers) {
  std::vector<int> elements;
  for (size_t k = 0; k < numbers.size(); ++k) elements.push_back(numbers[k]);
  return elements;
}

// Moving keeps the elements in order across block edges on both sides, and
// the list moved into still grows by push_back afterwards.
TEST(BlockVectorTest, MoveFromAppendsTheElementsFromFirstOn) {
  // Blocks hold 4 elements. {5, 9, 4} must give 0 to 4, then 104 to 108, then -1; {1, 3, 3} starts
  // at the end and moves nothing.
  const struct {
    int held;
    int moved;
    int first;
  } cases[] = {{0, 0, 0}, {0, 9, 0}, {3, 9, 0}, {4, 9, 1}, {5, 9, 4},
               {2, 9, 6}, {7, 8, 8}, {1, 3, 3}, {6, 13, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " held, " << c.moved << " from " << c.first);
    Small list = Numbers(0, c.held);
    Small other = Numbers(100, c.moved);
    list.MoveFrom(other, static_cast<size_t>(c.first));
    list.push_back(-1);
    std::vector<int> expected = Elements(Numbers(0, c.held));
    for (int k = c.first; k < c.moved; ++k) expected.push_back(100 + k);
    expected.push_back(-1);
    EXPECT_EQ(Elements(list), expected);
    // The source must end empty even when first is above 0, so the elements before first are
    // dropped too.
    EXPECT_TRUE(other.empty());
  }
}

}  // namespace
}  // namespace tamrix
