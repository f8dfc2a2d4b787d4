#include "platform/mapped_piece.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/unique_fd.h"
#include "support/temp_dir.h"

namespace tamrix::testing {
namespace {

constexpr size_t kPage = 4096;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

// Sums every byte of bytes, as a scan of a mapping does.
void Touch(std::string_view bytes, volatile unsigned& sum) {
  for (const char c : bytes) sum = sum + static_cast<unsigned char>(c);
}

TEST(MappedPieceTest, HoldsTheFileBytesAtAnyOffset) {
  TempDir dir;
  const std::string bytes = Pattern(5 * kPage);
  const UniqueFd fd(open(dir.Write("file", bytes).c_str(), O_RDONLY | O_CLOEXEC));
  struct Case {
    int64_t offset;
    size_t size;
  };
  for (const Case c : {Case{0, 5 * kPage}, Case{11, 100}, Case{kPage - 1, 2}, Case{3 * kPage, kPage},
                       Case{4 * kPage + 7, kPage - 7}}) {
    SCOPED_TRACE(c.offset);
    const MappedPiece piece(fd.get(), c.offset, c.size);
    EXPECT_EQ(piece.Bytes(), std::string_view(bytes).substr(static_cast<size_t>(c.offset), c.size));
    EXPECT_TRUE(ReadMapped(piece.Bytes(), [] {}));
  }
  EXPECT_TRUE(MappedPiece(-1, 0, kPage).Bytes().empty());
}

// A file cut short while a piece of it is mapped: reading the pages gone
// comes back short instead of ending the program, and a read after it
// works again.
TEST(MappedPieceTest, AFileCutShortWhileMappedReadsShort) {
  TempDir dir;
  const std::string path = dir.Write("file", Pattern(8 * kPage));
  const UniqueFd fd(open(path.c_str(), O_RDWR | O_CLOEXEC));
  const MappedPiece piece(fd.get(), 5, 8 * kPage - 5);
  ASSERT_EQ(ftruncate(fd.get(), 2 * kPage), 0);
  volatile unsigned sum = 0;
  volatile size_t looked = 0;  // kept in memory, as the jump out of the look finds it
  EXPECT_FALSE(ReadMapped(piece.Bytes(), [&] {
    for (size_t at = 0; at < piece.Bytes().size(); at += kPage / 2) {
      looked = at;
      Touch(piece.Bytes().substr(at, 1), sum);
    }
  }));
  // Byte 2 * kPage of the piece is the first looked at past the new end
  // (the piece starts 5 bytes into the file).
  EXPECT_EQ(looked, 2 * kPage);
  EXPECT_TRUE(ReadMapped(piece.Bytes().substr(0, kPage), [&] { Touch(piece.Bytes().substr(0, kPage), sum); }));
}

// A fault outside the bytes looked at is no short read: it ends the
// program as it would have without ReadMapped.
TEST(MappedPieceTest, AFaultElsewhereIsNotCaught) {
  TempDir dir;
  const std::string path = dir.Write("file", Pattern(4 * kPage));
  EXPECT_DEATH(
      {
        const UniqueFd fd(open(path.c_str(), O_RDWR | O_CLOEXEC));
        const MappedPiece piece(fd.get(), 0, 4 * kPage);
        if (ftruncate(fd.get(), kPage) != 0) return;
        volatile unsigned sum = 0;
        ReadMapped(piece.Bytes().substr(0, kPage), [&] { Touch(piece.Bytes().substr(3 * kPage), sum); });
      },
      "");
}

}  // namespace
}  // namespace tamrix::testing
