/*
 * Expands terminfo capabilities with two parameters and checks both the exact bytes that come out
 * and that the length reported for the same parameters equals their count.
 */
#include "platform/terminfo_string.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(TerminfoString, ExpandsParametersAsTerminfoDoes) {
  struct Case {
    const char* capability;
    int first;
    int second;
    const char* expanded;
  };
  // The %i adds one to the parameters, so the 0-based 299 and 999 print as 300 and 1000. The
  // colour string has three branches: 4 is below 8 and gives 34, 12 is below 16 and gives 9
  // followed by 12 - 8, and 200 takes the indexed form 38;5;200.
  const Case cases[] = {
      {"\033[%i%p1%d;%p2%dH", 0, 0, "\033[1;1H"},
      {"\033[%i%p1%d;%p2%dH", 299, 999, "\033[300;1000H"},
      {"\033[%p1%dC", 12, 0, "\033[12C"},
      {"\033[%i%p2%d;%p1%dr", 2, 23, "\033[24;3r"},  // the parameters the other way round
      {"100%%\033[%p1%dG", 5, 0, "100%\033[5G"},
      {"\033[H\033[2J$<50>", 0, 0, "\033[H\033[2J"},  // padding dropped
      // Not the common form: the terminfo library expands it.
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 4, 0, "\033[34m"},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\033[94m"},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0,
       "\033[38;5;200m"},
      {"\033&a%p2%dc%p1%dY", 4, 7, "\033&a7c4Y"},
  };
  for (const Case& c : cases) {
    const TerminfoString string(c.capability);
    EXPECT_EQ(string.Expand(c.first, c.second), c.expanded) << c.capability;
    EXPECT_EQ(string.Length(c.first, c.second), std::string(c.expanded).size()) << c.capability;
  }
  EXPECT_TRUE(TerminfoString().empty());
}

}  // namespace
}  // namespace tamrix
