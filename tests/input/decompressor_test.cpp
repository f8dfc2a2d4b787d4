#include "input/decompressor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "input/compress.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::Compress;
using testing::TempDir;

constexpr Compression kFormats[] = {Compression::Gzip, Compression::Bzip2, Compression::Xz,
                                    Compression::Zstd, Compression::Lz4};

// A dump of some size with every byte value in it.
std::string Dump() {
  std::string dump;
  for (int i = 0; i < 20000; ++i) dump += "\x0C\xC4 message " + std::to_string(i) + "\r\n\x8F\xE0\x1A\n";
  for (int b = 0; b < 256; ++b) dump += static_cast<char>(b);
  return dump;
}

struct Outcome {
  Decompression result;
  std::string bytes;
};

Outcome DecompressFile(const TempDir& dir, std::string_view compressed, Compression format,
                       const AbortPoll& poll = {}) {
  const int fd = open(dir.Write("input", compressed).c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  Outcome outcome;
  const Result<Decompression> result = Decompress(fd, format, [&](std::string_view piece) {
    outcome.bytes.append(piece);
    return Result<void>();
  }, poll);
  close(fd);
  EXPECT_TRUE(result.ok()) << result.error().Message();
  if (result) outcome.result = *result;
  return outcome;
}

TEST(DecompressorTest, EveryFormatByItsLeadingBytes) {
  TempDir dir;
  const std::string dump = Dump();
  for (const Compression format : kFormats) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    const std::string compressed = Compress(dump, format);
    ASSERT_EQ(DetectCompression(compressed), format);
    const Outcome outcome = DecompressFile(dir, compressed, format);
    EXPECT_NE(outcome.result.end, Decompression::End::Damaged) << outcome.result.damage;
    EXPECT_EQ(outcome.result.produced, dump.size());
    EXPECT_TRUE(outcome.bytes == dump);
  }
}

TEST(DecompressorTest, NotTakenForCompressed) {
  for (const std::string head : {"", "\x1F", "BZ", "\xFD" "7zX", "plain text", "\x0C\xC4 dump"}) {
    EXPECT_EQ(DetectCompression(head), Compression::None) << head;
  }
}

// Cut anywhere past its header, a stream gives a prefix of the dump and is
// reported damaged; one whose magic lies gives nothing.
TEST(DecompressorTest, TruncatedAndFakeStreams) {
  TempDir dir;
  const std::string dump = Dump();
  for (const Compression format : kFormats) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    const std::string compressed = Compress(dump, format);
    for (const size_t keep : {compressed.size() / 2, compressed.size() - 4}) {
      const Outcome cut = DecompressFile(dir, compressed.substr(0, keep), format);
      EXPECT_EQ(cut.result.end, Decompression::End::Damaged) << keep;
      EXPECT_NE(cut.result.damage, "");
      EXPECT_EQ(cut.bytes, dump.substr(0, cut.bytes.size()));
    }
    std::string fake = compressed.substr(0, 6) + std::string(1000, 'z');
    const Outcome bogus = DecompressFile(dir, fake, format);
    EXPECT_EQ(bogus.result.end, Decompression::End::Damaged);
    EXPECT_LT(bogus.result.produced, 1000u);
  }
  EXPECT_FALSE(DecompressFile(dir, std::string("\xFD" "7zXZ\0", 6) + "not xz at all", Compression::Xz).result.produced > 0);
}

// A cut stream hands out all that its codec can decode before the cut: the
// whole text when only what follows the last block is cut, and from a small
// gzip or xz dump the part before the cut.
TEST(DecompressorTest, CutStreamsKeepWhatWasDecoded) {
  TempDir dir;
  const std::string large = Dump();
  const std::string small = large.substr(0, 30000);
  struct Case {
    Compression format;
    const std::string& dump;
    bool half;             // cut in the middle, else in the last 4 bytes
    size_t leastExpected;  // bytes, the whole dump when it is its size
  };
  const Case cases[] = {
      {Compression::Gzip, small, true, small.size() / 4},
      {Compression::Xz, small, true, small.size() / 4},
      {Compression::Gzip, small, false, small.size()},
      {Compression::Xz, small, false, small.size()},
      {Compression::Bzip2, small, false, small.size()},
      {Compression::Gzip, large, true, large.size() / 4},
      {Compression::Gzip, large, false, large.size()},
      {Compression::Xz, large, false, large.size()},
      {Compression::Bzip2, large, false, large.size()},
      // zstd decodes a block (at most 128 KiB of text) only whole.
      {Compression::Zstd, large, false, large.size() - 128 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CompressionName(c.format)) + " of " + std::to_string(c.dump.size()) +
                 (c.half ? " cut in half" : " cut in its last bytes"));
    const std::string compressed = Compress(c.dump, c.format);
    const size_t keep = c.half ? compressed.size() / 2 : compressed.size() - 4;
    const Outcome cut = DecompressFile(dir, compressed.substr(0, keep), c.format);
    EXPECT_EQ(cut.result.end, Decompression::End::Damaged);
    EXPECT_EQ(cut.result.damage, "truncated " + std::string(CompressionName(c.format)) + " input");
    EXPECT_EQ(cut.result.produced, cut.bytes.size());
    EXPECT_GE(cut.bytes.size(), c.leastExpected);
    EXPECT_TRUE(cut.bytes == c.dump.substr(0, cut.bytes.size()));
  }
}

// Streams written one after another (gzip -c a b) read as one text; bytes
// after a whole stream that begin no other one (padding) are no text.
TEST(DecompressorTest, ConcatenatedStreamsReadInTurn) {
  TempDir dir;
  const std::string first = Dump();
  const std::string second = "\x0C\xC4 the second stream\r\n";
  for (const Compression format : kFormats) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    const Outcome both =
        DecompressFile(dir, Compress(first, format) + Compress(second, format), format);
    EXPECT_NE(both.result.end, Decompression::End::Damaged) << both.result.damage;
    EXPECT_TRUE(both.bytes == first + second);
  }
  const Outcome padded =
      DecompressFile(dir, Compress(second, Compression::Gzip) + std::string(512, '\0'),
                     Compression::Gzip);
  EXPECT_NE(padded.result.end, Decompression::End::Damaged) << padded.result.damage;
  EXPECT_EQ(padded.bytes, second);
}

// The same rule for every format: bytes after a whole stream that begin
// no other one are ignored, NUL padding and junk alike; a stream of
// nothing is a whole, empty text.
TEST(DecompressorTest, WhatFollowsAWholeStreamIsIgnoredAndNothingIsEmptyAlike) {
  TempDir dir;
  const std::string dump = Dump().substr(0, 50000);
  for (const Compression format : kFormats) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    for (const std::string& after : {std::string("trailing junk\n"), std::string(8, '\0') + "junk"}) {
      const Outcome trailed = DecompressFile(dir, Compress(dump, format) + after, format);
      EXPECT_EQ(trailed.result.end, Decompression::End::Whole) << trailed.result.damage;
      EXPECT_TRUE(trailed.bytes == dump);
    }
    const Outcome empty = DecompressFile(dir, Compress("", format), format);
    EXPECT_EQ(empty.result.end, Decompression::End::Whole) << empty.result.damage;
    EXPECT_EQ(empty.result.produced, 0u);
  }
}

// NUL bytes between two streams (xz's stream padding) and a zstd skippable
// frame are passed over to the next stream.
TEST(DecompressorTest, PaddingAndSkippableFramesBetweenStreams) {
  TempDir dir;
  const std::string first = Dump().substr(0, 50000);
  const std::string second = "\x0C\xC4 the second stream\r\n";
  for (const Compression format :
       {Compression::Gzip, Compression::Bzip2, Compression::Xz, Compression::Zstd}) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    const Outcome padded = DecompressFile(
        dir, Compress(first, format) + std::string(4, '\0') + Compress(second, format), format);
    EXPECT_EQ(padded.result.end, Decompression::End::Whole) << padded.result.damage;
    EXPECT_TRUE(padded.bytes == first + second);
  }
  const std::string skippable = std::string("\x5A\x2A\x4D\x18\x03\0\0\0abc", 11);
  const Outcome skipped = DecompressFile(
      dir, Compress(first, Compression::Zstd) + skippable + Compress(second, Compression::Zstd),
      Compression::Zstd);
  EXPECT_EQ(skipped.result.end, Decompression::End::Whole) << skipped.result.damage;
  EXPECT_TRUE(skipped.bytes == first + second);
}

TEST(DecompressorTest, PollStopsIt) {
  TempDir dir;
  const std::string dump = Dump() + std::string(2 << 20, 'x');
  const Outcome outcome = DecompressFile(dir, Compress(dump, Compression::Gzip), Compression::Gzip, [] { return true; });
  EXPECT_EQ(outcome.result.end, Decompression::End::Aborted);
  EXPECT_LT(outcome.bytes.size(), dump.size());
}

}  // namespace
}  // namespace tamrix
