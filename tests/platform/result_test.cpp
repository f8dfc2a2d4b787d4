/*
 * Checks that a result holds either a value or an error, and that an error's message joins its own
 * text to the system's reason for its code.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace tamrix {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Error{"odd: " + std::to_string(n)};
  return n / 2;
}

TEST(ResultTest, HoldsTheValueOrTheError) {
  const Result<int> half = Half(8);
  ASSERT_TRUE(half.ok());
  EXPECT_EQ(*half, 4);
  const Result<int> odd = Half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error().Message(), "odd: 7");
  // Built from nothing, a Result<void> means success.
  const Result<void> done;
  EXPECT_TRUE(done.ok());
  const Result<void> failed = Error{"cannot write", ENOSPC};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().code, ENOSPC);
}

TEST(ResultTest, TheMessageAddsTheSystemsReasonOnlyWhenThereIsOne) {
  EXPECT_EQ((Error{"cannot read", EISDIR}.Message()), "cannot read: Is a directory");
  EXPECT_EQ((Error{"the stream is damaged"}.Message()), "the stream is damaged");
  // With an empty text the reason stands alone, without the ": " that joins the two.
  EXPECT_EQ((Error{"", ENOENT}.Message()), "No such file or directory");
}

}  // namespace
}  // namespace tamrix
