#include "msgbase/line_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/memory_source.h"

namespace tamrix {
namespace {

using testing::MemorySource;

// Lines of 0 to 299 characters with CR, LF and CR LF ends at random, about
// 150 bytes a line: long enough to run over several buffer fills.
std::string MixedLines(int lines, unsigned seed) {
  std::mt19937 random(seed);
  const char* ends[] = {"\r\n", "\r", "\n"};
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    bytes.append(random() % 300, static_cast<char>('a' + i % 26));
    bytes += ends[random() % 3];
  }
  return bytes;
}

struct Opened {
  explicit Opened(const std::string& bytes) { file.Open(std::make_unique<MemorySource>(bytes)); }
  MessageFile file;
};

struct Line {
  std::string text;
  int64_t end;  // Tell after it
  bool operator==(const Line&) const = default;
};

// Lines 1 to count as ReadLine reads them one after another from start.
std::vector<Line> ReadInTurn(const std::string& bytes, int64_t start, int32_t count) {
  Opened opened(bytes);
  opened.file.Seek(start);
  std::vector<Line> lines;
  for (int32_t i = 0; i < count; ++i) {
    const std::string text = opened.file.ReadLine();
    lines.push_back({text, opened.file.Tell()});
  }
  return lines;
}

TEST(LineTableTest, EveryLineIsReachedInAnyOrder) {
  const std::string mixed = MixedLines(3000, 7);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t start;
    int32_t count;
  };
  const Case cases[] = {
      {"mixed ends over several buffer fills", mixed, 0, 3000},
      {"from inside the file", mixed, 1000, 2000},
      {"the data ends before the count", "a\r\nb\r\n\r\nc", 0, 40},
      {"a 0x1A ends the data", "a\r\nb\x1A" "c\r\nd\r\n", 0, 12},
      {"a lone CR before 0x1A", "a\r\x1A\n", 0, 5},
      {"empty lines only", std::string(600, '\n'), 0, 600},
      {"a line longer than a buffer", std::string(300000, 'x') + "\r\ny\r\n", 0, 3},
  };
  for (const Case& c : cases) {
    const std::vector<Line> expected = ReadInTurn(c.bytes, c.start, c.count);
    for (const int32_t spacing : {1, 2, 7, 256}) {
      SCOPED_TRACE(std::string(c.name) + ", spacing " + std::to_string(spacing));
      Opened opened(c.bytes);
      LineTable table(c.start, c.count, spacing);
      std::vector<int32_t> order(static_cast<size_t>(c.count));
      std::iota(order.begin(), order.end(), 1);
      std::shuffle(order.begin(), order.end(), std::mt19937(spacing));
      for (const int32_t line : order) {
        table.SeekTo(opened.file, line);
        const std::string text = opened.file.ReadLine();
        ASSERT_EQ((Line{text, opened.file.Tell()}), expected[static_cast<size_t>(line - 1)])
            << "line " << line;
      }
      EXPECT_TRUE(table.Complete());
    }
  }
}

TEST(LineTableTest, AStoppedPassCarriesOnWhereItStopped) {
  const std::string bytes = MixedLines(100, 3);
  Opened opened(bytes);
  LineTable table(0, 100, 4);  // marks at lines 1, 5, ... 97: 25 of them
  int polls = 0;
  EXPECT_FALSE(table.Reach(opened.file, 100, [&polls] { return ++polls == 3; }));
  EXPECT_EQ(table.Marks(), 4u);
  EXPECT_FALSE(table.Complete());
  EXPECT_TRUE(table.Reach(opened.file, 100, [] { return false; }));
  EXPECT_TRUE(table.Complete());
  EXPECT_EQ(table.Marks(), 25u);
  const std::vector<Line> expected = ReadInTurn(bytes, 0, 100);
  for (const int32_t line : {97, 100, 50, 1}) {
    table.SeekTo(opened.file, line);
    const std::string text = opened.file.ReadLine();
    EXPECT_EQ((Line{text, opened.file.Tell()}), expected[static_cast<size_t>(line - 1)]);
  }
}

TEST(LineTableTest, LinesReadInTurnGiveTheMarks) {
  const std::string bytes = MixedLines(30, 5);
  const std::vector<Line> lines = ReadInTurn(bytes, 0, 30);
  Opened opened(bytes);
  LineTable noted(0, 30, 4);
  noted.Note(9, lines[7].end);  // out of turn: not taken
  EXPECT_EQ(noted.Marks(), 1u);
  for (int32_t line = 2; line <= 30; ++line) noted.Note(line, lines[line - 2].end);
  EXPECT_TRUE(noted.Complete());
  EXPECT_EQ(noted.Marks(), 8u);  // lines 1, 5, ... 29
  for (const int32_t line : {29, 30, 5}) {
    noted.SeekTo(opened.file, line);
    const std::string text = opened.file.ReadLine();
    EXPECT_EQ((Line{text, opened.file.Tell()}), lines[static_cast<size_t>(line - 1)]);
  }
}

TEST(LineTableTest, NoPollAfterTheLastMarkNeeded) {
  // Lines 1, 5 and 9 need three marks; a pass that stops at every poll
  // still finishes when one mark is left to find.
  Opened opened(MixedLines(9, 1));
  LineTable table(0, 9, 4);
  const AbortPoll stop = [] { return true; };
  EXPECT_FALSE(table.Reach(opened.file, 9, stop));
  EXPECT_TRUE(table.Reach(opened.file, 9, stop));
  EXPECT_TRUE(table.Complete());
  LineTable single(0, 4, 4);
  EXPECT_TRUE(single.Complete()) << "a run within one spacing needs no pass";
}

TEST(LineTableTest, TheMarksOfTheLongestRunStayFew) {
  // The most lines a body can count, over a file that has only a few: past
  // its end every line is empty, and every mark lies there.
  const std::string bytes = "a\r\nb\r\n";
  Opened opened(bytes);
  LineTable table(0, INT32_MAX);
  EXPECT_TRUE(table.Reach(opened.file, INT32_MAX));
  EXPECT_LE(table.Marks(), size_t{LineTable::kMaxMarks});
  table.SeekTo(opened.file, INT32_MAX);
  EXPECT_EQ(opened.file.Tell(), 6);
  table.SeekTo(opened.file, 2);
  EXPECT_EQ(opened.file.ReadLine(), "b");
}

}  // namespace
}  // namespace tamrix
