#include "app/areas/area_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scarce_threads.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

// count messages, every step-th of them with the word in its text (the
// From line always).
std::string Dump(int count, int step, const std::string& word) {
  std::string dump = "lead\r\n";
  for (int i = 0; i < count; ++i) {
    dump += "\x0C\xC4 " + std::to_string(i) + "\r\nFrom:   " + word + "\r\nTo:     B\r\nSubj:   S\r\n" +
            "date\r\n" + (i % step == 0 ? "some " + word + " here" : std::string("nothing")) +
            "\r\n---\r\n * Origin: here\r\n";
  }
  return dump;
}

// Each area's hits are the messages whose text (not the header) holds the
// pattern, folded; areas that cannot be searched are -1, on threads or
// without them.
TEST(AreaSearchTest, CountsTheMessagesWithHitsInEachArea) {
  testing::TempDir dir;
  const std::vector<std::string> names = {
      dir.Write("a.msg", Dump(10, 2, "Modem")), dir.Write("b.msg", Dump(9, 3, "MODEM")),
      dir.Write("c.msg", Dump(4, 1, "fax")), dir.Path("none.msg"), "-"};
  for (const int threads : {4, 0}) {
    SCOPED_TRACE(threads);
    const std::optional<std::vector<int64_t>> hits =
        SearchAreas(ListAreas(names), Settings{}, std::nullopt, "MODEM", 4, [] { return false; },
                    testing::ThreadsUpTo(threads));
    ASSERT_TRUE(hits);
    EXPECT_EQ(*hits, (std::vector<int64_t>{5, 3, 0, -1, -1}));
  }
}

// A poll that reports Esc stops the search, on threads or without them.
TEST(AreaSearchTest, EscStopsTheSearch) {
  testing::TempDir dir;
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back(dir.Write(std::to_string(i) + ".msg", Dump(2000, 5, "Modem")));
  for (const int threads : {4, 0}) {
    SCOPED_TRACE(threads);
    EXPECT_FALSE(SearchAreas(ListAreas(names), Settings{}, std::nullopt, "MODEM", 4,
                             [] { return true; }, testing::ThreadsUpTo(threads)));
  }
}

}  // namespace
}  // namespace tamrix
