// A message of very many lines: scrolled with End, PgUp, PgDn, Up, Down
// and Home, the body shows the lines and the rule line the figures that
// scrolling a list of every line gives, while only a few screens of lines
// are held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scenario/viewer_run.h"

namespace tamrix::testing {
namespace {

constexpr int kHeight = 19;  // body rows of 80 x 25

// One message whose body lines are their own numbers, followed by a short
// one (so that the long one shows all but its last line).
std::string LongMessage(int lines) {
  std::string dump = "lead\r\n\x0C\xC4 1\r\nFrom:   A\r\nTo:     B\r\nSubj:   long\r\ndate\r\n";
  dump.reserve(dump.size() + static_cast<size_t>(lines) * 10);
  for (int n = 1; n <= lines; ++n) dump += std::to_string(n) + "\r\n";
  return dump + Message("C", "D", "next", {"x", "", ""});
}

// The rule line's right end as a list of every line draws it.
std::string Indicator(int top, int bottom, int count) {
  std::string cells(13, '\xC4');
  if (top != 1) cells[5] = '\x18';
  if (bottom != count) cells[11] = '\x19';
  const std::string percent = std::to_string(int64_t{bottom} * 100 / count) + "%";
  cells.replace(7, percent.size(), percent);
  return cells;
}

// Columns 67 to 79 of the rule line (CP866).
std::string IndicatorCells(const ViewerRun& run) {
  std::string cells;
  for (int col = 67; col <= 79; ++col) cells += static_cast<char>(run.Char(5, col));
  return cells;
}

void ExpectScrolling(int bodyLines) {
  const int shown = bodyLines - 1;  // the line before the next separator is not shown
  const struct {
    const char* keys;
    int top;
  } cases[] = {
      {"End", shown - kHeight + 1},
      {"End PgUp", shown - 2 * kHeight + 1},
      {"End PgUp Up Up", shown - 2 * kHeight - 1},
      {"End PgUp Home", 1},
      {"PgDn PgDn Down", 2 * kHeight + 2},
      {"End Up End PgDn", shown - kHeight + 1},
  };
  const std::string dump = LongMessage(bodyLines);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewerRun run(dump);
    run.Play(c.keys);
    const int bottom = std::min(c.top + kHeight - 1, shown);
    for (int row = 0; row < kHeight; ++row) {
      std::string expected = std::to_string(c.top + row);
      expected.resize(80, ' ');
      ASSERT_EQ(run.Row(6 + row), expected) << "row " << 6 + row;
    }
    EXPECT_EQ(IndicatorCells(run), Indicator(c.top, bottom, shown));
    EXPECT_LE(run.viewer->bodyView().HeldLines(), 3u * kHeight);
  }
}

TEST(LongMessageTest, ScrollsAsAListOfEveryLine) { ExpectScrolling(100003); }

TEST(LongMessageTest, TenMillionLines) {
  if (std::getenv("TAMRIX_LONG_TESTS") == nullptr) GTEST_SKIP() << "set TAMRIX_LONG_TESTS=1";
  ExpectScrolling(10000000);
}

}  // namespace
}  // namespace tamrix::testing
