/*
 * Takes scratch files through their life: created with a memory limit, filled, moved to disk when
 * the bytes outgrow it, then read through a descriptor or released. Adding feeds in the same
 * pieces directly or by way of a pipe, so both ways have to give the same result. TMPDIR is set
 * before the file is used, to a fresh folder or to a missing one that makes the move fail. A
 * file-size limit is put around the appends alone to force a write error.
 */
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

// Bytes added as they are, or first written into a pipe for the file to
// take from there.
class Adding {
 public:
  explicit Adding(bool throughPipe) : throughPipe_(throughPipe) {
    EXPECT_EQ(pipe(fds_), 0);
  }
  ~Adding() {
    close(fds_[0]);
    close(fds_[1]);
  }
  // A copy would hold the same two descriptors and close them a second time.
  Adding(const Adding&) = delete;
  Adding& operator=(const Adding&) = delete;

  Result<void> operator()(ScratchFile& file, std::string_view bytes) {
    if (!throughPipe_) return file.Append(bytes);
    // Nothing reads the pipe until this write returns, so a piece must fit in the pipe's buffer or
    // the test would hang. The largest piece used here is 4096 bytes.
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return file.AppendFromPipe(fds_[0], bytes.size());
  }

 private:
  bool throughPipe_;
  int fds_[2] = {-1, -1};
};

TEST(ScratchFileTest, MovesToDiskPastTheLimitAndKeepsEveryByte) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  for (const bool throughPipe : {false, true}) {
    SCOPED_TRACE(throughPipe ? "through a pipe" : "as bytes");
    Adding add(throughPipe);
    ScratchFile file;
    ASSERT_TRUE(file.Create(10));
    EXPECT_FALSE(file.OnDisk());
    ASSERT_TRUE(add(file, "0123456"));
    // 7 + 3 bytes fill the limit of 10 exactly and still stay in memory; the next piece makes 13
    // and brings the move.
    ASSERT_TRUE(add(file, "789"));
    EXPECT_FALSE(file.OnDisk());
    ASSERT_TRUE(add(file, "abc"));
    EXPECT_TRUE(file.OnDisk());
    ASSERT_TRUE(add(file, "d"));
    EXPECT_EQ(file.Size(), 14u);
    // The bytes added before the move have to be in the file too, ahead of those added after it.
    EXPECT_EQ(testing::ReadDescriptor(file.Descriptor()), "0123456789abcd");
    struct stat st {};
    ASSERT_EQ(fstat(file.Descriptor(), &st), 0);
    EXPECT_EQ(st.st_nlink, 0u);  // no name leads to it
    EXPECT_TRUE(S_ISREG(st.st_mode));
  }
}

// What is handed over holds every byte: in memory below the limit, in the
// file on disk past it.
TEST(ScratchFileTest, ReleasesTheBytesInMemoryOrOnDisk) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  // The 7 bytes stay in memory under the limit of 1 MiB. Under the limit of 5 the first 4 fit and
  // the next 3 force the move, so exactly one of memory and descriptor is filled in.
  for (const uint64_t memoryLimit : {uint64_t{1} << 20, uint64_t{5}}) {
    SCOPED_TRACE(memoryLimit);
    Adding add(true);
    ScratchFile file;
    ASSERT_TRUE(file.Create(memoryLimit));
    ASSERT_TRUE(file.Append("0123"));
    ASSERT_TRUE(add(file, "456"));
    const ScratchFile::Contents contents = file.Release();
    EXPECT_EQ(contents.memory.has_value(), memoryLimit > 7);
    EXPECT_EQ(contents.descriptor.get() >= 0, memoryLimit < 7);
    EXPECT_EQ(contents.memory ? std::string(contents.memory->Bytes())
                              : testing::ReadDescriptor(contents.descriptor.get()),
              "0123456");
    EXPECT_EQ(file.Size(), 0u);
  }
}

TEST(ScratchFileTest, AMoveThatCannotBeMadeFailsAndStaysFailed) {
  const testing::ScopedEnv setting("TMPDIR", "/nonexistent-tamrix-dir");
  ScratchFile file;
  // Neither this nor the four bytes that fill the limit need the folder; "e" is the first byte
  // that has to go to disk.
  ASSERT_TRUE(file.Create(4));
  ASSERT_TRUE(file.Append("abcd"));
  const Result<void> moved = file.Append("e");
  EXPECT_FALSE(moved);
  EXPECT_NE(moved.error().Message(), "");
  // Adding nothing would need no room, so this can fail only because the earlier error is kept.
  EXPECT_FALSE(file.Append(""));
}

// Under a file-size limit (ulimit -f) a write past it fails with EFBIG and
// its reason, in memory and on disk alike, and the program goes on.
TEST(ScratchFileTest, AWritePastTheFileSizeLimitIsAnError) {
  testing::TempDir dir;
  const testing::ScopedEnv setting("TMPDIR", dir.Path().c_str());
  const std::string piece(4096, 'x');
  struct Case {
    uint64_t memoryLimit;
    bool throughPipe;
  };
  // Sixteen pieces of 4096 bytes reach the 64 KiB limit and the seventeenth passes it. With 1 MiB
  // of memory allowed that happens before any move; with 8192 the third piece has already moved
  // the bytes to disk.
  for (const Case c : {Case{uint64_t{1} << 20, false}, Case{8192, false}, Case{uint64_t{1} << 20, true},
                       Case{8192, true}}) {
    const uint64_t memoryLimit = c.memoryLimit;
    SCOPED_TRACE(memoryLimit);
    SCOPED_TRACE(c.throughPipe ? "through a pipe" : "as bytes");
    Adding add(c.throughPipe);
    ScratchFile file;
    ASSERT_TRUE(file.Create(memoryLimit));
    Result<void> appended;
    {
      // The limit covers only the appends, not the checks after the block. The bound of 1 MiB in
      // the loop ends it should no append ever fail.
      const testing::FileSizeLimit limit(64 * 1024);
      while (appended && file.Size() < (uint64_t{1} << 20)) appended = add(file, piece);
    }
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().code, EFBIG);
    EXPECT_EQ(appended.error().Message(), "cannot write the temporary file: File too large");
    EXPECT_EQ(file.OnDisk(), memoryLimit < 64 * 1024);
  }
}

}  // namespace
}  // namespace tamrix
