// A message of very many lines: scrolled with End, PgUp, PgDn, Up, Down
// and Home, the body shows the lines and the rule line the figures that
// scrolling a list of every line gives (computed here directly), while only
// a few screens of lines are held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/body_view.h"
#include "scenario/viewer_run.h"
#include "support/screen_probe.h"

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

// Columns 67 to 79 of the rule line (CP866) of screen.
std::string IndicatorCells(const std::function<uint8_t(int col)>& ruleChar) {
  std::string cells;
  for (int col = 67; col <= 79; ++col) cells += static_cast<char>(ruleChar(col));
  return cells;
}

// The body rows and the indicator of a body of shown lines from line top.
void ExpectLinesFrom(int top, int shown, const std::function<std::string(int row)>& rowText,
                     const std::function<uint8_t(int col)>& ruleChar) {
  const int bottom = std::min(top + kHeight - 1, shown);
  for (int row = 0; row < kHeight; ++row) {
    std::string expected = std::to_string(top + row);
    expected.resize(80, ' ');
    ASSERT_EQ(rowText(6 + row), expected) << "row " << 6 + row;
  }
  EXPECT_EQ(IndicatorCells(ruleChar), Indicator(top, bottom, shown));
}

TEST(LongMessageTest, ScrollsAsAListOfEveryLine) {
  const int shown = 100003 - 1;  // the line before the next separator is not shown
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
  const std::string dump = LongMessage(shown + 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewerRun run(dump);
    run.Play(c.keys);
    ExpectLinesFrom(
        c.top, shown, [&run](int row) { return run.Row(row); },
        [&run](int col) { return run.Char(5, col); });
    EXPECT_LE(run.viewer().bodyView().HeldLines(), 3u * kHeight);
  }
}

TEST(LongMessageTest, ANewLayoutKeepsWhereTheLinesLie) {
  ViewerRun run(LongMessage(100003));
  ASSERT_EQ(run.Start(), Session::Started::Ready);
  run.viewer().RedrawMessage();
  ASSERT_TRUE(run.viewer().bodyView().LinesMapped());
  // Down waits while the new layout is drawn, so nothing is mapped then.
  run.PushScript("@100x30 Down");
  bool mapped = false;
  run.keyboard.OnExhausted([&] { mapped = run.viewer().bodyView().LinesMapped(); });
  run.viewer().BrowseLoop();
  EXPECT_EQ(run.screen.Columns(), 100);
  EXPECT_TRUE(mapped);
}

// Ten million lines, the keys typed one at a time once the screen shows
// what the one before did: with the lines mapped after the first screen,
// and with End typed ahead, so that End itself finds the last lines (on
// several threads) and PgUp and Up go on from there.
TEST(LongMessageTest, TenMillionLinesByEndPgUpUpAndHome) {
  const int shown = 10000000 - 1;
  const std::string dump = LongMessage(shown + 1);
  for (const bool typedAhead : {false, true}) {
    SCOPED_TRACE(typedAhead ? "End typed ahead" : "End after the mapping");
    ViewerRun run(dump);
    ASSERT_EQ(run.Start(), Session::Started::Ready);
    if (typedAhead) run.keyboard.Push(pc::kEnd);
    run.viewer().RedrawMessage();
    BodyView& body = run.viewer().bodyView();
    EXPECT_NE(body.LinesMapped(), typedAhead);
    const struct {
      PcKey key;
      int top;
    } steps[] = {{pc::kEnd, shown - kHeight + 1},
                 {pc::kPgUp, shown - 2 * kHeight + 1},
                 {pc::kUp, shown - 2 * kHeight},
                 {pc::kHome, 1}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.top);
      if (!typedAhead || step.key != pc::kEnd) run.keyboard.Push(step.key);
      body.GetKey();  // the key, then the Esc or Alt-X that the script's end answers
      ExpectLinesFrom(
          step.top, shown, [&run](int row) { return RowChars(run.screen, row); },
          [&run](int col) { return run.screen.At(5, col).ch; });
    }
    EXPECT_TRUE(body.LinesMapped());
    EXPECT_LE(body.HeldLines(), 3u * kHeight);
  }
}

}  // namespace
}  // namespace tamrix::testing
