#include "input/copy_limit.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr uint64_t kMiB = uint64_t{1} << 20;

// The most, the margin (a twentieth of the disk, at least 1 GB) and a copy
// still in memory, which moves to disk whole once it passes its memory
// limit.
TEST(CopyLimitTest, StopsAtTheMostAndBeforeTheMarginOfTheDisk) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  struct Case {
    const char* what;
    std::optional<uint64_t> most;
    bool onDisk;        // the copy holds 1000 bytes, on disk or in memory
    uint64_t adding;    // bytes to add
    DiskSpace space;
    std::string error;  // empty: allowed
  };
  const std::string stopped = "the temporary copy stops at 1000 B: ";
  const std::string onTheDisk = " free on the disk of " + dir.Path();
  const Case cases[] = {
      {"under the most", 2000, true, 1000, {100 * kGiB, 50 * kGiB}, ""},
      {"past the most", 2000, true, 1001, {100 * kGiB, 50 * kGiB}, "the temporary copy would pass its limit of 1.9 KB"},
      {"past the most in memory", 1500, false, 501, {}, "the temporary copy would pass its limit of 1.4 KB"},
      {"in memory: no margin", std::nullopt, false, 400, {}, ""},
      {"1 GB kept free", std::nullopt, true, 1000, {2 * kGiB, kGiB + 1000}, ""},
      {"into the 1 GB",
       std::nullopt,
       true,
       1001,
       {2 * kGiB, kGiB + 1000},
       stopped + "more would leave less than 1.0 GB" + onTheDisk},
      {"into a twentieth", std::nullopt, true, 1000, {100 * kGiB, 5 * kGiB},
       stopped + "more would leave less than 5.0 GB" + onTheDisk},
      {"less free than the margin",
       std::nullopt,
       true,
       1,
       {2 * kGiB, kGiB / 2},
       stopped + "more would leave less than 1.0 GB" + onTheDisk},
      {"moved to disk whole",
       std::nullopt,
       false,
       kMiB,
       {2 * kGiB, kGiB + kMiB + 500},
       stopped + "more would leave less than 1.0 GB" + onTheDisk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile scratch;
    ASSERT_TRUE(scratch.Create(c.onDisk ? 0 : 1500));
    ASSERT_TRUE(scratch.Append(std::string(1000, 'x')));
    ASSERT_EQ(scratch.OnDisk(), c.onDisk);
    std::string asked;
    const CopyLimit limit(c.most, [&](const std::string& directory) {
      asked = directory;
      return std::optional<DiskSpace>(c.space);
    });
    const Result<void> allowed = limit.Allows(scratch, c.adding);
    EXPECT_EQ(allowed ? "" : allowed.error().Message(), c.error);
    if (scratch.OnDiskAfter(c.adding) && (!c.most || 1000 + c.adding <= *c.most)) {
      EXPECT_EQ(asked, dir.Path());
    }
  }
  // A file system that cannot be asked sets no margin.
  ScratchFile scratch;
  ASSERT_TRUE(scratch.Create(0));
  const CopyLimit unknown(std::nullopt, [](const std::string&) { return std::nullopt; });
  EXPECT_TRUE(unknown.Allows(scratch, kGiB));
}

}  // namespace
}  // namespace tamrix
