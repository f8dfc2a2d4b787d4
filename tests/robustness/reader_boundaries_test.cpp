// The reader and the loader on files larger than the reader's buffer, with
// line ends, separators, long lines and the end mark placed on and around
// the buffer's edges; checked against the model of CheckLoader.
#include <gtest/gtest.h>

#include <random>

#include "msgbase/chunk_reader.h"
#include "msgbase/field_value.h"
#include "msgbase/message_file.h"
#include "robustness/loader_check.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {
namespace {

constexpr size_t kBuffer = MessageFile::kBufferSize;
const std::string kSeparator = "\x0C\xC4";

// Short and long lines with every kind of line end, separators among them.
std::string Mixed(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  constexpr std::string_view kEnds[] = {"\r\n", "\r", "\n", "\n\r"};
  std::string bytes;
  while (bytes.size() < size) {
    if (random() % 9 == 0) bytes += kSeparator;
    const size_t length = random() % 13 == 0 ? 200 + random() % 800 : random() % 70;
    bytes.append(length, static_cast<char>('a' + random() % 26));
    bytes += kEnds[random() % 4];
  }
  return bytes;
}

// Filler lines up to offset, then what must straddle it.
std::string At(size_t offset, std::string_view tail) {
  std::string bytes;
  while (bytes.size() + 100 < offset) bytes += std::string(97, 'f') + "\r\n";
  bytes.append(offset - bytes.size() - 1, 'g');
  return bytes + std::string(tail) + "\r\nafter\r\n";
}

struct BoundaryCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }

class ReaderBoundaries : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(ReaderBoundaries, AgreeWithTheModel) {
  testing::TempDir scratch;
  for (uint8_t headerLines : {0, 3}) {
    Settings settings;
    settings.headerLines = headerLines;
    EXPECT_EQ(CheckLoader(settings, GetParam().bytes, scratch), "") << int{headerLines};
  }
}

// Messages whose separator, subject and line ends fall on the chunk edge
// at every offset around it.
std::string AroundEdge(int shift, std::string_view what) {
  constexpr size_t kEdge = ChunkReader::kChunk;  // where the index's scan reads on
  std::string bytes = "lead\r\n";
  while (bytes.size() + 200 < kEdge) {
    bytes += kSeparator + "\r\nFrom:   a\r\nTo:     b\r\nSubj:   Re: edge\r\ndate\r\n";
    bytes += std::string(60, 'x') + "\r\n\r\n";
  }
  bytes.append(kEdge + static_cast<size_t>(shift) - bytes.size(), 'y');
  return bytes + std::string(what) + "\r\nmore\r\n";
}

TEST(ReaderBoundariesAroundTheEdge, AgreeWithTheModel) {
  testing::TempDir scratch;
  const std::string subject = "\r\n" + kSeparator + "\r\nF\r\nT\r\nSubj:   edge\r\nd\r\nbody";
  for (int shift = -20; shift <= 3; ++shift) {
    for (const std::string& what :
         {"\r\n" + kSeparator + " next", std::string("\r\n\x1A rest"), subject}) {
      SCOPED_TRACE(::testing::Message() << "shift " << shift << ", " << what.size() << " bytes");
      EXPECT_EQ(CheckLoader(Settings{}, AroundEdge(shift, what), scratch), "");
    }
  }
}

// A header whose lines end on either side of the last place where the
// index takes them from the chunk as it stands (a line's value is made
// from bytes read a little past the line's end).
TEST(ReaderBoundariesAroundTheEdge, HeadersNearTheEdgeAgreeWithTheModel) {
  testing::TempDir scratch;
  const std::string header =
      "\r\n" + kSeparator + "\r\nFrom:   f\r\nTo:     t\r\nSubj:   s\r\nd\r\nb";
  const int slack = static_cast<int>(kFieldLineSlack);
  for (int shift = -slack - static_cast<int>(header.size()) - 8; shift <= -slack + 8; ++shift) {
    SCOPED_TRACE(::testing::Message() << "shift " << shift);
    EXPECT_EQ(CheckLoader(Settings{}, AroundEdge(shift, header), scratch), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderBoundaries,
    ::testing::Values(BoundaryCase{"mixed", Mixed(1, 3 * kBuffer + 12345)},
                      BoundaryCase{"cr_lf_split", At(kBuffer, "\r\n")},
                      BoundaryCase{"cr_before_edge", At(kBuffer - 1, "x\r")},
                      BoundaryCase{"separator_split", At(kBuffer - 1, "\n\x0C\xC4 text")},
                      BoundaryCase{"end_mark_after_edge", At(kBuffer, "\r\n\x1Arest")},
                      BoundaryCase{"long_line_over_edge", At(kBuffer - 100, std::string(300, 'L'))},
                      BoundaryCase{"line_longer_than_buffer",
                                   "lead\r\n" + kSeparator + std::string(kBuffer + 7, 'z') +
                                       "\r\nFrom\r\n" + std::string(2 * kBuffer, 'y')}),
    testing::CaseName());

}  // namespace
}  // namespace tamrix::robustness
