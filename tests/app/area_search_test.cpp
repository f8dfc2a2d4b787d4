#include "app/areas/area_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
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

// Each area is searched in its own page: a dump in UTF-8 as converted to
// CP866, and a CP866 dump with a message whose CHRS kludge names UTF-8.
TEST(AreaSearchTest, SearchesEachAreaInItsPage) {
  const std::string word866 = "\x8F\xE0\xA8\xA2\xA5\xE2";  // "Привет"
  const std::string wordUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  const std::string chrs = "\x01" "CHRS: UTF-8 4\r\n";
  // The separator line in the dump's page: a form feed and a rule.
  const auto message = [](const std::string& rule, const std::string& body) {
    return "\x0C" + rule + " 1\r\nFrom:   A\r\nTo:     B\r\nSubj:   S\r\ndate\r\n" + body + "---\r\n";
  };
  const std::string ruleUtf8 = "\xE2\x94\x80";
  std::string utf8 = "lead\r\n";
  for (int i = 0; i < 40; ++i) {
    utf8 += message(ruleUtf8, i % 4 == 0 ? wordUtf8 + ", " + wordUtf8 + "\r\n"
                                         : "\xD0\x94\xD0\xB0\r\n");
  }
  const std::string cp866 = "lead\r\n" + message("\xC4", chrs + wordUtf8 + "\r\n") +
                            message("\xC4", wordUtf8 + "\r\n") + message("\xC4", word866 + "\r\n") +
                            "\r\n";
  testing::TempDir dir;
  const std::vector<std::string> names = {dir.Write("utf8.msg", utf8), dir.Write("cp866.msg", cp866)};
  const std::optional<std::vector<int64_t>> hits = SearchAreas(
      ListAreas(names), Settings{}, std::nullopt, FoldString(word866), 2, [] { return false; });
  ASSERT_TRUE(hits);
  EXPECT_EQ(*hits, (std::vector<int64_t>{10, 2}));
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
