// N and P in a search's selection: the body scrolls to the lines holding
// the highlighted matches, message after message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/viewer_run.h"
#include "support/screen_probe.h"

namespace tamrix::testing {
namespace {

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// On 80 x 25, message 1: 60 lines (End shows line 41 at the top), matches
// on lines 3 and 30, on 50 at column 50 of a line longer than the screen,
// on 52 only beyond the screen's 80th column and on 55 only beyond the
// 255th. Message 2 holds none. Message 3: 10 lines, matches on lines 5
// and 8.
std::string Walked() {
  std::vector<std::string> first = Lines(60);
  first[2] += " needle";
  first[29] += " NEEDLE";
  first[49] += std::string(40, '.') + "needle" + std::string(100, '.');
  first[51] += std::string(68, '.') + "needle";  // columns 77 to 82
  first[54] += std::string(260, '.') + "needle";
  std::vector<std::string> third = Lines(10);
  third[4] += " Needle";
  third[7] += " needle";
  return Dump({Message("A", "B", "One", first), Message("A", "B", "Two", Lines(5)),
               Message("A", "B", "Three", third)});
}

TEST(MatchWalkTest, NAndPWalkTheShownMatchesAcrossTheHits) {
  struct Case {
    const char* keys;
    int32_t current;     // the position in the selection
    const char* topRow;  // the body's top line
  };
  const Case cases[] = {
      {"", 0, "line 1"},
      {"End", 0, "line 41"},
      {"N", 0, "line 3 needle"},
      {"n n", 0, "line 30 NEEDLE"},
      {"F3 F3 F3", 0, "line 41"},           // line 50, as near as the end allows
      {"N*4", 1, "line 1"},                 // lines 52 and 55 are not counted: message 3, line 5
      {"N*5", 1, "line 1"},                 // its line 8, already shown
      {"N*9", 1, "line 1"},                 // after the last match nothing moves
      {"N*5 P", 1, "line 1"},               // back to line 5
      {"N*5 P P", 0, "line 41"},            // the last match of message 1
      {"N*5 P P p S-F3", 0, "line 3 needle"},
      {"N*5 P*9", 0, "line 3 needle"},      // before the first nothing moves
      {"т т", 0, "line 30 NEEDLE"},         // the Cyrillic letter on N's key
      {"N N Up P", 0, "line 3 needle"},     // after a scroll by hand, from the top line
      {"End P", 0, "line 30 NEEDLE"},
  };
  for (const Case& c : cases) {
    ViewerRun run(Walked());
    run.Play(std::string("S \"needle\" Enter ") + c.keys);
    EXPECT_EQ(run.viewMode, ViewMode::Searched) << c.keys;
    EXPECT_EQ(run.current, c.current) << c.keys;
    EXPECT_EQ(run.Row(6), Padded(c.topRow)) << c.keys;
  }
}

TEST(MatchWalkTest, OutsideASearchTheKeysDoNothing) {
  for (const char* keys : {"N", "P F3 S-F3", "F N"}) {
    ViewerRun run(Walked());
    run.Play(keys);
    EXPECT_EQ(run.current, 0) << keys;
    EXPECT_EQ(run.Row(6), Padded("line 1")) << keys;
  }
}

}  // namespace
}  // namespace tamrix::testing
