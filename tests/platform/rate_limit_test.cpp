/*
 * Steps one limiter with a 4 ms interval through a table of made-up times, so the test never
 * waits.
 */
#include "platform/rate_limit.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

using std::chrono::milliseconds;

TEST(RateLimitTest, DueFirstThenOncePerIntervalAndAtOnceAfterReset) {
  RateLimit limit(milliseconds(4));
  const RateLimit::Clock::time_point start{milliseconds(1000)};
  const struct {
    int atMs;
    bool reset;  // before the check
    bool due;
  } steps[] = {
      {0, false, true},   {1, false, false},  {3, false, false}, {4, false, true},
      {5, false, false},  {6, true, true},    {7, false, false}, {10, false, true},
      {10, false, false}, {100, false, true},
  };
  // The steps share one limiter, so their order matters: the reset makes 6 due, and the next is 6
  // + 4 = 10.
  for (const auto& step : steps) {
    if (step.reset) limit.Reset();
    EXPECT_EQ(limit.Due(start + milliseconds(step.atMs)), step.due) << step.atMs << " ms";
  }
}

}  // namespace
}  // namespace tamrix
