#include "platform/scratch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace tamrix {
namespace {

std::string Contents(int fd) {
  std::string bytes;
  char buffer[4096];
  off_t offset = 0;
  ssize_t n = 0;
  while ((n = pread(fd, buffer, sizeof buffer, offset)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return bytes;
}

// Sets TMPDIR for one test.
class TmpDirSetting {
 public:
  explicit TmpDirSetting(const std::string& dir) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TmpDirSetting() {
    if (had_) {
      setenv("TMPDIR", old_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(ScratchFileTest, MovesToDiskPastTheLimitAndKeepsEveryByte) {
  testing::TempDir dir;
  const TmpDirSetting setting(dir.Path());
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
  EXPECT_EQ(Contents(file.Descriptor()), "0123456789abcd");
  struct stat st {};
  ASSERT_EQ(fstat(file.Descriptor(), &st), 0);
  EXPECT_EQ(st.st_nlink, 0u);  // no name leads to it
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(ScratchFileTest, AMoveThatCannotBeMadeFailsAndStaysFailed) {
  const TmpDirSetting setting("/nonexistent-tamrix-dir");
  ScratchFile file;
  ASSERT_TRUE(file.Create(4));
  ASSERT_TRUE(file.Append("abcd"));
  EXPECT_FALSE(file.Append("e"));
  EXPECT_NE(file.error(), "");
  EXPECT_FALSE(file.Append(""));
}

}  // namespace
}  // namespace tamrix
