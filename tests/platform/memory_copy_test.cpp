#include "platform/memory_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "support/file_size_limit.h"

namespace tamrix {
namespace {

// Bytes that differ from one offset to the next, so that a piece out of
// place shows.
std::string Numbered(size_t size, size_t from = 0) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((from + i) * 7 % 251);
  return bytes;
}

// Pieces appended and read from a pipe across several 2 MiB pages come out
// in order, and a piece past the capacity is refused whole.
TEST(MemoryCopyTest, KeepsEveryByteAcrossPagesUpToItsCapacity) {
  constexpr size_t kCapacity = (5u << 20) + 123;
  Result<MemoryCopy> copy = MemoryCopy::Reserve(kCapacity);
  ASSERT_TRUE(copy);
  const std::string whole = Numbered(kCapacity);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Odd piece sizes, by turns appended and read from the pipe.
  size_t at = 0;
  for (size_t piece = 1; at < whole.size(); piece = piece * 3 + 4095) {
    const std::string bytes = whole.substr(at, piece);
    if (piece % 2 == 0) {
      ASSERT_TRUE(copy->Append(bytes));
    } else {
      std::thread writer([&] {
        EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      });
      size_t got = 0;
      while (got < bytes.size()) {
        const Result<size_t> read = copy->AppendRead(fds[0], bytes.size() - got);
        ASSERT_TRUE(read);
        got += *read;
      }
      writer.join();
    }
    at += bytes.size();
  }
  EXPECT_EQ(copy->Bytes(), whole);
  const Result<void> past = copy->Append("x");
  ASSERT_FALSE(past);
  EXPECT_EQ(past.error().code, ENOSPC);
  EXPECT_EQ(copy->size(), kCapacity);
  close(fds[1]);
  const Result<size_t> end = copy->AppendRead(fds[0], 0);
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, 0u);
  close(fds[0]);
}

// The copy stands for a file: under a file-size limit a piece that would
// pass it fails with EFBIG and adds nothing, as a write to a file fails.
TEST(MemoryCopyTest, APiecePastTheFileSizeLimitFails) {
  Result<MemoryCopy> copy = MemoryCopy::Reserve(1 << 20);
  ASSERT_TRUE(copy);
  const testing::FileSizeLimit limit(64 * 1024);
  ASSERT_TRUE(copy->Append(Numbered(64 * 1024 - 1)));
  const Result<void> past = copy->Append("ab");
  ASSERT_FALSE(past);
  EXPECT_EQ(past.error().code, EFBIG);
  EXPECT_EQ(copy->size(), 64u * 1024 - 1);
  EXPECT_TRUE(copy->Append("a"));
}

// A copy moved keeps its bytes; the one moved from holds none.
TEST(MemoryCopyTest, AMoveHandsTheBytesOver) {
  Result<MemoryCopy> copy = MemoryCopy::Reserve(100);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->Append("abc"));
  MemoryCopy moved = std::move(*copy);
  EXPECT_EQ(moved.Bytes(), "abc");
  EXPECT_EQ(copy->size(), 0u);
  EXPECT_EQ(copy->capacity(), 0u);
  EXPECT_FALSE(copy->Append("x"));
  MemoryCopy empty;
  EXPECT_EQ(empty.Bytes(), "");
}

}  // namespace
}  // namespace tamrix
