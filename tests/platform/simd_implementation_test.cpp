/*
 * Checks how the vector implementation for a run is picked. Choose is first given made-up lists,
 * so its answers do not depend on the processor; then the machine's real list is checked for
 * order, and Chosen is compared with what Choose makes of the environment and that list.
 */
#include "platform/simd/implementation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tamrix::simd {
namespace {

TEST(SimdImplementationTest, ChoosesTheNamedOneWhenAvailableElseTheBest) {
  using enum Implementation;
  const std::vector<Implementation> all = {kPortable, kSse2, kAvx2};
  const std::vector<Implementation> noAvx2 = {kPortable, kSse2};
  const std::vector<Implementation> portableOnly = {kPortable};
  const struct {
    // Compared exactly: "AVX2", "avx" and "portable " with its trailing space match no name, so
    // the best available one is chosen.
    std::string_view request;
    const std::vector<Implementation>& available;
    Implementation chosen;
  } cases[] = {
      {"", all, kAvx2},
      {"portable", all, kPortable},
      {"sse2", all, kSse2},
      {"avx2", all, kAvx2},
      {"avx2", noAvx2, kSse2},
      {"sse2", portableOnly, kPortable},
      {"AVX2", all, kAvx2},
      {"avx", noAvx2, kSse2},
      {"portable ", all, kAvx2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Choose(c.request, c.available), c.chosen)
        << "'" << c.request << "' among " << c.available.size();
  }
}

TEST(SimdImplementationTest, AvailableRunsFromPortableUpward) {
  const std::span<const Implementation> available = Available();
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available.front(), Implementation::kPortable);
  // Strictly rising order also rules out duplicates and makes back() the best one.
  for (size_t k = 1; k < available.size(); ++k) EXPECT_LT(available[k - 1], available[k]);
#if defined(__x86_64__)
  EXPECT_EQ(available[1], Implementation::kSse2);
#else
  EXPECT_EQ(available.size(), 1u);
#endif
}

// The run's choice follows TAMRIX_SIMD, as ctest sets it to run the tests
// on each implementation.
TEST(SimdImplementationTest, TheRunTakesTheImplementationTheEnvironmentNames) {
  const char* request = std::getenv("TAMRIX_SIMD");
  EXPECT_EQ(Chosen(), Choose(request != nullptr ? request : "", Available()));
  // When the best one is chosen, the request may have been an unknown or unavailable name, so the
  // names are compared only for another choice.
  if (request != nullptr && Choose(request, Available()) != Available().back()) {
    EXPECT_EQ(NameOf(Chosen()), request);
  }
}

}  // namespace
}  // namespace tamrix::simd
