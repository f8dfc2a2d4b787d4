/*
 * Checks the forward and backward searches for body lines that hold a match against line numbers
 * known from the generated text. Each test dumps one message, takes its entry from the fixture,
 * and builds a line table from the entry's body position and line count. The searches get the
 * file, that table and a folded pattern; lines count from 1, and 0 means no match. One table
 * serves all the cases of a test.
 */
#include "search/match_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Thirty body lines; "needle" on lines 1, 9 (twice), 10 at column 200 of a
// line longer than any screen, 17 only beyond the 255th column (not
// counted), and 30, the last.
std::vector<std::string> Body() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  lines[0] += " NEEDLE";
  lines[8] += " needle and Needle";
  lines[9] = std::string(199, '.') + "needle" + std::string(300, '.');
  // The match starts in column 253 and ends in 258, so it straddles the limit.
  lines[16] = std::string(252, '.') + "needle";
  lines[29] += " neEdle";
  return lines;
}

TEST(MatchLinesTest, NextAndPreviousLinesHoldingAShownMatch) {
  SelectFixture run(Dump({Message("A", "B", "C", Body())}));
  const MessageEntry& entry = run.messages.At(0);
  ASSERT_EQ(entry.bodyLines, 30);
  const std::string pattern = FoldString("needle");
  const SkipTable skipTable = BuildSkipTable(pattern);
  const MessageSearch search(pattern, skipTable);
  // Marks every fourth line: the walk back crosses several stretches.
  LineTable table(entry.bodyPos, entry.bodyLines, 4);
  struct Case {
    int32_t from, last, next;
  };
  for (const Case c : {Case{1, 30, 1}, Case{2, 30, 9}, Case{10, 30, 10}, Case{11, 30, 30},
                       Case{11, 29, 0}, Case{31, 40, 0}, Case{-5, 8, 1}}) {
    EXPECT_EQ(NextMatchLine(run.file, table, search, c.from, c.last), c.next)
        << "from " << c.from << " to " << c.last;
  }
  struct Back {
    int32_t before, previous;
  };
  // The bound itself is excluded, so 30 gives 10, passing over 17; a bound past the body, such as
  // 99, starts from its last line.
  for (const Back c : {Back{31, 30}, Back{99, 30}, Back{30, 10}, Back{10, 9}, Back{9, 1},
                       Back{2, 1}, Back{1, 0}}) {
    EXPECT_EQ(PreviousMatchLine(run.file, table, search, c.before), c.previous)
        << "before " << c.before;
  }
}

TEST(MatchLinesTest, ALongBodyIsScannedInPartsWithTheSameAnswer) {
  // Marks every fourth line: parts of 256 lines, so 3000 lines make twelve.
  std::vector<std::string> lines;
  for (int i = 1; i <= 3000; ++i) lines.push_back("line " + std::to_string(i));
  for (const int line : {700, 1500, 1501, 2999}) lines[static_cast<size_t>(line - 1)] += " needle";
  SelectFixture run(Dump({Message("A", "B", "C", lines)}));
  const MessageEntry& entry = run.messages.At(0);
  const std::string pattern = FoldString("needle");
  const SkipTable skipTable = BuildSkipTable(pattern);
  const MessageSearch search(pattern, skipTable);
  LineTable table(entry.bodyPos, entry.bodyLines, 4);
  struct Case {
    int32_t from, last, next;
  };
  for (const Case c : {Case{1, 3000, 700}, Case{701, 3000, 1500}, Case{1502, 3000, 2999},
                       Case{3000, 3000, 0}, Case{1502, 2998, 0}, Case{2, 1499, 700}}) {
    EXPECT_EQ(NextMatchLine(run.file, table, search, c.from, c.last), c.next)
        << "from " << c.from << " to " << c.last;
  }
  // Of the neighbours 1500 and 1501 the later must win, though both lie far behind the start.
  EXPECT_EQ(PreviousMatchLine(run.file, table, search, 2999), 1501);
}

}  // namespace
}  // namespace tamrix::testing
