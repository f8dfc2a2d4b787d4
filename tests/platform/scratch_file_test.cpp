#include "platform/scratch_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/file_size_limit.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

TEST(ScratchFileTest, MovesToDiskPastTheLimitAndKeepsEveryByte) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  ScratchFile file;
  ASSERT_TRUE(file.Create(10));
  EXPECT_FALSE(file.OnDisk());
  ASSERT_TRUE(file.Append("0123456"));
  ASSERT_TRUE(file.Append("789"));
  EXPECT_FALSE(file.OnDisk());
  ASSERT_TRUE(file.Append("abc"));
  EXPECT_TRUE(file.OnDisk());
  ASSERT_TRUE(file.Append("d"));
  EXPECT_EQ(file.Size(), 14u);
  EXPECT_EQ(testing::ReadDescriptor(file.Descriptor()), "0123456789abcd");
  struct stat st {};
  ASSERT_EQ(fstat(file.Descriptor(), &st), 0);
  EXPECT_EQ(st.st_nlink, 0u);  // no name leads to it
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(ScratchFileTest, AMoveThatCannotBeMadeFailsAndStaysFailed) {
  const testing::ScopedEnv setting("TMPDIR", "/nonexistent-tamrix-dir");
  ScratchFile file;
  ASSERT_TRUE(file.Create(4));
  ASSERT_TRUE(file.Append("abcd"));
  const Result<void> moved = file.Append("e");
  EXPECT_FALSE(moved);
  EXPECT_NE(moved.error().Message(), "");
  EXPECT_FALSE(file.Append(""));
}

// Under a file-size limit (ulimit -f) a write past it fails with EFBIG and
// its reason, in memory and on disk alike, and the program goes on.
TEST(ScratchFileTest, AWritePastTheFileSizeLimitIsAnError) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  const std::string piece(4096, 'x');
  for (const uint64_t memoryLimit : {uint64_t{1} << 20, uint64_t{8192}}) {
    SCOPED_TRACE(memoryLimit);
    ScratchFile file;
    ASSERT_TRUE(file.Create(memoryLimit));
    Result<void> appended;
    {
      const testing::FileSizeLimit limit(64 * 1024);
      while (appended && file.Size() < (uint64_t{1} << 20)) appended = file.Append(piece);
    }
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().code, EFBIG);
    EXPECT_EQ(appended.error().Message(), "cannot write the temporary file: File too large");
    EXPECT_EQ(file.OnDisk(), memoryLimit < 64 * 1024);
  }
}

}  // namespace
}  // namespace tamrix
