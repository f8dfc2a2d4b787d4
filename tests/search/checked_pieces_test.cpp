#include "search/checked_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "search/plain_lines.h"
#include "support/scarce_threads.h"
#include "support/temp_dir.h"

namespace tamrix::testing {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct Taken {
  int64_t bytes = 0;
  int64_t lines = 0;
  bool inTurn = true;  // each piece's bytes are the file's from where the one before ended
};

Taken TakeAll(const MessageFile& file, const std::string& bytes, int64_t maxLines,
              const ThreadStarter& starter) {
  Taken taken;
  CheckedPieces pieces(file, 0, maxLines, starter);
  while (const std::optional<CheckedPiece> piece = pieces.Next()) {
    taken.inTurn = taken.inTurn &&
                   piece->Bytes() == std::string_view(bytes).substr(static_cast<size_t>(taken.bytes),
                                                                    piece->bytes);
    taken.bytes += static_cast<int64_t>(piece->bytes);
    taken.lines += piece->lines;
  }
  return taken;
}

// Megabytes of lines, checked on a thread ahead of the taking or (no
// thread to be had) as they are taken, come in turn and end where one
// check of all the bytes ends.
TEST(CheckedPiecesTest, PiecesEndWhereOneCheckOfAllTheBytesEnds) {
  const std::string lines = Repeated("a line of text\r\n\r\nx\r\n", 50000);  // 1.1 MB
  struct Case {
    const char* name;
    std::string bytes;
    int64_t maxLines;
  };
  const Case cases[] = {
      {"CR LF throughout", lines + lines + lines, 1 << 30},
      {"fewer lines wanted than there are", lines + lines + lines, 250001},
      {"a lone LF megabytes in", lines + lines + "lf\n" + lines, 1 << 30},
      {"no line end last", lines + lines + "end", 1 << 30},
  };
  TempDir dir;
  for (const Case& c : cases) {
    MessageFile file;
    ASSERT_TRUE(file.Open(dir.Write("file", c.bytes)));
    int64_t wholeLines = 0;
    const auto whole = static_cast<int64_t>(PlainLines(c.bytes, c.maxLines, wholeLines));
    for (const int threads : {1, 0}) {
      SCOPED_TRACE(std::string(c.name) + (threads > 0 ? ", on a thread" : ", no thread"));
      const Taken taken = TakeAll(file, c.bytes, c.maxLines, ThreadsUpTo(threads));
      EXPECT_TRUE(taken.inTurn);
      EXPECT_EQ(taken.bytes, whole);
      EXPECT_EQ(taken.lines, wholeLines);
    }
  }
}

}  // namespace
}  // namespace tamrix::testing
