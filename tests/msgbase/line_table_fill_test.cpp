#include "msgbase/line_table_fill.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "msgbase/line_table.h"
#include "support/memory_source.h"
#include "support/scarce_threads.h"

namespace tamrix {
namespace {

using testing::MemorySource;
using testing::NoMemoryOnWorkers;
using testing::ThreadsUpTo;

// Lines of 0 to 40 characters with CR, LF and CR LF ends at random, and
// runs of line ends that pair up differently (CR CR LF, LF CR, ...).
std::string MixedEnds(int lines, unsigned seed) {
  std::mt19937 random(seed);
  const char* ends[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\n\n\r\n"};
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    bytes.append(random() % 41, static_cast<char>('a' + i % 26));
    bytes += ends[random() % 6];
  }
  return bytes;
}

std::string Repeated(const std::string& piece, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += piece;
  return bytes;
}

// The marks as one pass finds them that reads the lines in turn.
std::vector<int64_t> MarksInTurn(const std::string& bytes, int64_t from, int32_t spacing,
                                 int32_t wanted) {
  MessageFile file;
  file.Open(std::make_unique<MemorySource>(bytes));
  std::vector<int64_t> marks;
  int64_t at = from;
  for (int32_t k = 0; k < wanted; ++k) {
    file.Seek(at);
    file.SkipLines(spacing);
    marks.push_back(at = file.Tell());
  }
  return marks;
}

TEST(LineTableFillTest, FindsTheMarksOfAPassInTurnWhereverThePartsEnd) {
  const std::string mixed = MixedEnds(300, 4);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t from;
  };
  const Case cases[] = {
      {"mixed line ends", mixed, 0},
      {"from a line inside the file", mixed, static_cast<int64_t>(mixed.find('\n', 2000) + 1)},
      {"CR LF pairs only", Repeated("\r\n", 500), 0},
      {"lone CRs only", Repeated("\r", 700), 0},
      {"a 0x1A ends the data", "a\r\nbb\r\ncc\x1A" "dd\r\nee\r\n", 0},
      {"a 0x1A after a CR", "a\r\nbb\r\x1A\nc\r\n", 0},
      {"a 0x1A after a CR LF", "a\r\nbb\r\n\x1A\r\n", 0},
      {"a 0x1A where the run starts", "a\r\n\x1A" "b\r\n", 3},
      {"no line end at the end", "a\r\nb\nlast", 0},
      {"a CR as the last byte", "a\r\nb\r", 0},
      {"nothing after the start", "a\r\n", 3},
      {"a line longer than the parts", "a\r\n" + std::string(9000, 'x') + "\r\nb\r\n", 0},
  };
  for (const Case& c : cases) {
    for (const int32_t spacing : {1, 3, 256}) {
      // Past the data's end too: every mark is then where it ends.
      const int32_t wanted = static_cast<int32_t>(c.bytes.size()) / spacing + 2;
      const std::vector<int64_t> expected = MarksInTurn(c.bytes, c.from, spacing, wanted);
      for (const int threads : {1, 3}) {
        for (const size_t partBytes : {1, 2, 3, 16, 17, 4096}) {
          SCOPED_TRACE(std::string(c.name) + ", spacing " + std::to_string(spacing) + ", " +
                       std::to_string(threads) + " threads, parts of " +
                       std::to_string(partBytes));
          MessageFile file;
          file.Open(std::make_unique<MemorySource>(c.bytes));
          std::vector<int64_t> marks = {c.from};
          ASSERT_TRUE(FillMarks(file, c.from, spacing, wanted, marks, nullptr,
                                ParallelFill{threads, partBytes}));
          marks.erase(marks.begin());
          ASSERT_EQ(marks, expected);
          // Fewer wanted: the same first ones.
          std::vector<int64_t> first;
          ASSERT_TRUE(FillMarks(file, c.from, spacing, 2, first, nullptr,
                                ParallelFill{threads, partBytes}));
          ASSERT_EQ(first, std::vector<int64_t>(expected.begin(), expected.begin() + 2));
        }
      }
    }
  }
}

TEST(LineTableFillTest, AStoppedFillKeepsTheMarksBeforeTheStopAndCarriesOn) {
  const std::string bytes = MixedEnds(3000, 9);  // about 70 parts of 1 KiB
  const std::vector<int64_t> expected = MarksInTurn(bytes, 0, 4, 700);
  auto source = std::make_unique<MemorySource>(bytes);
  MemorySource& slow = *source;
  slow.readDelay = std::chrono::milliseconds(3);  // so that a poll comes before the end
  MessageFile file;
  file.Open(std::move(source));
  const ParallelFill fill{3, 1024};
  std::vector<int64_t> marks;
  int polls = 0;
  EXPECT_FALSE(FillMarks(file, 0, 4, 700, marks, [&polls] { return ++polls == 2; }, fill));
  EXPECT_EQ(polls, 2);
  ASSERT_LT(marks.size(), expected.size());
  EXPECT_EQ(marks, std::vector<int64_t>(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(marks.size())));
  slow.readDelay = {};
  const int64_t from = marks.empty() ? 0 : marks.back();
  const auto left = static_cast<int32_t>(expected.size() - marks.size());
  EXPECT_TRUE(FillMarks(file, from, 4, left, marks, [] { return false; }, fill));
  EXPECT_EQ(marks, expected);
}

TEST(LineTableFillTest, AFailedReadEndsTheDataAndIsKept) {
  const std::string bytes = MixedEnds(400, 2);
  const int64_t failFrom = 5000;
  const size_t partBytes = 4096;
  ASSERT_GT(bytes.size(), 2 * partBytes);
  auto source = std::make_unique<MemorySource>(bytes);
  source->failFrom = failFrom;
  MessageFile file;
  file.Open(std::move(source));
  std::vector<int64_t> marks;
  ASSERT_TRUE(FillMarks(file, 0, 2, 400, marks, nullptr, ParallelFill{2, partBytes}));
  // A part is read whole or not at all: the data ends where the part that
  // reaches the failing bytes begins, and the marks are those of the bytes
  // before it.
  const auto readable = static_cast<size_t>(failFrom) / partBytes * partBytes;
  EXPECT_EQ(marks, MarksInTurn(bytes.substr(0, readable), 0, 2, 400));
  EXPECT_EQ(marks.back(), static_cast<int64_t>(readable));
  EXPECT_EQ(file.ReadError(), EIO);
}

// Four threads wanted, fewer (or none) given: the threads that start, or
// the calling thread, take every part, and a poll still stops the fill.
TEST(LineTableFillTest, TheSameMarksWhenThreadsRunOut) {
  const std::string bytes = MixedEnds(3000, 5);
  const std::vector<int64_t> expected = MarksInTurn(bytes, 0, 3, 1200);
  for (const int given : {0, 1, 2}) {
    SCOPED_TRACE(given);
    MessageFile file;
    file.Open(std::make_unique<MemorySource>(bytes));
    std::vector<int64_t> marks;
    ASSERT_TRUE(FillMarks(file, 0, 3, 1200, marks, nullptr, ParallelFill{4, 1024, ThreadsUpTo(given)}));
    EXPECT_EQ(marks, expected);
  }
  auto source = std::make_unique<MemorySource>(bytes);
  source->readDelay = std::chrono::milliseconds(3);  // so that a poll comes before the end
  MessageFile file;
  file.Open(std::move(source));
  std::vector<int64_t> marks;
  int polls = 0;
  EXPECT_FALSE(FillMarks(file, 0, 3, 1200, marks, [&polls] { return ++polls == 2; },
                         ParallelFill{4, 1024, ThreadsUpTo(0)}));
  EXPECT_EQ(polls, 2);
  ASSERT_LT(marks.size(), expected.size());
  EXPECT_EQ(marks, std::vector<int64_t>(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(marks.size())));
}

// Threads whose parts find no memory: the fill throws on the calling thread
// with no mark appended, and a line table finds the marks in turn instead.
TEST(LineTableFillTest, AFillThatFindsNoMemoryLeavesTheMarksToTheTable) {
  const std::string bytes = MixedEnds(3000, 6);
  MessageFile file;
  file.Open(std::make_unique<NoMemoryOnWorkers>(bytes));
  std::vector<int64_t> marks;
  EXPECT_THROW(FillMarks(file, 0, 2, 1000, marks, nullptr, ParallelFill{3, 1024}), std::bad_alloc);
  EXPECT_TRUE(marks.empty());
  LineTable table(0, 3000, 2, ParallelFill{3, 1024});
  ASSERT_TRUE(table.Reach(file, 3000));
  EXPECT_EQ(table.Marks(), 1500u);
  const std::vector<int64_t> expected = MarksInTurn(bytes, 0, 2, 1499);
  for (const int32_t line : {3, 1001, 2999}) {
    table.SeekTo(file, line);
    EXPECT_EQ(file.Tell(), expected[static_cast<size_t>(line / 2 - 1)]) << line;
  }
}

}  // namespace
}  // namespace tamrix
