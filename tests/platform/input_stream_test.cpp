/*
 * Opens an InputStream on a missing path, a directory, a file, a FIFO and a pipe, and checks its
 * kind and the status of each read. ReadOnce turns a failed read into a test failure and an empty
 * optional. The stream cases rely on order: the writer is closed before the read that expects the
 * end.
 */
#include "platform/input_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tamrix {
namespace {

using Status = InputStream::Status;

// The status of one read; a failed read counts as none of the statuses.
std::optional<Status> ReadOnce(InputStream& stream, char* buffer, size_t size, int timeoutMs,
                               size_t& got) {
  const Result<Status> status = stream.Read(buffer, size, timeoutMs, got);
  EXPECT_TRUE(status.ok()) << status.error().Message();
  // An empty optional equals no Status, so the caller's comparison fails as well.
  return status ? std::optional<Status>(*status) : std::nullopt;
}

TEST(InputStreamTest, RefusesWhatIsNoDump) {
  testing::TempDir dir;
  InputStream stream;
  const Result<void> missing = stream.Open(dir.Path("missing"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().Message(), "");
  EXPECT_FALSE(stream.Open(dir.Path()));
  EXPECT_TRUE(stream.Open(dir.Write("dump", "x")));
  EXPECT_EQ(stream.kind(), InputStream::Kind::Regular);
}

// A FIFO without a writer opens at once and waits a bounded time per read;
// once a writer has come and gone, its data arrives and then its end.
TEST(InputStreamTest, FifoWithoutWriterNeverBlocks) {
  testing::TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  InputStream stream;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(stream.Open(fifo));
  EXPECT_EQ(stream.kind(), InputStream::Kind::Stream);
  char buffer[16];
  // Starts at 99 so that the 0 below shows that Read sets it even when nothing came.
  size_t got = 99;
  EXPECT_EQ(ReadOnce(stream, buffer, sizeof buffer, 5, got), Status::Waiting);
  EXPECT_EQ(got, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // Opening a FIFO for writing with O_NONBLOCK fails when nobody has it open for reading, so
  // success shows that the stream still holds its end.
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "abc", 3), 3);
  close(writer);
  EXPECT_EQ(ReadOnce(stream, buffer, sizeof buffer, 1000, got), Status::Data);
  EXPECT_EQ(std::string(buffer, got), "abc");
  EXPECT_EQ(ReadOnce(stream, buffer, sizeof buffer, 1000, got), Status::End);
}

TEST(InputStreamTest, PipeReadToItsEnd) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "data", 4), 4);
  // The end is reported only once no writer is left; the four bytes stay in the pipe until read.
  close(fds[1]);
  InputStream stream;
  ASSERT_TRUE(stream.Open("/dev/fd/" + std::to_string(fds[0])));
  // Closed only after Open, which needs the descriptor to exist; from then on the stream reads
  // through its own.
  close(fds[0]);
  EXPECT_EQ(stream.kind(), InputStream::Kind::Stream);
  char buffer[16];
  size_t got = 0;
  EXPECT_EQ(ReadOnce(stream, buffer, sizeof buffer, 1000, got), Status::Data);
  EXPECT_EQ(std::string(buffer, got), "data");
  EXPECT_EQ(ReadOnce(stream, buffer, sizeof buffer, 1000, got), Status::End);
}

}  // namespace
}  // namespace tamrix
