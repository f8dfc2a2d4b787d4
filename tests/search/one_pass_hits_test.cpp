#include "search/one_pass_hits.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "msgbase/loader.h"
#include "msgbase/message_page.h"
#include "platform/cp866.h"
#include "search/select_fixture.h"
#include "support/memory_source.h"

namespace tamrix {
namespace {

using testing::Dump;
using testing::Message;

void OpenOn(MessageFile& file, const std::string& bytes) {
  file.Open(std::make_unique<testing::MemorySource>(bytes));
}

// The hits as the search view counts them: the file indexed, then each
// message scanned, one with a page of its own read in it.
int64_t IndexedHits(const std::string& bytes, const Settings& settings, const std::string& pattern,
                    KludgeLines kludges) {
  MessageFile file;
  OpenOn(file, bytes);
  MessageList messages;
  LoadMessages(file, settings, messages, [] { return false; });
  const SkipTable skipTable = BuildSkipTable(pattern);
  const MessageSearch search(pattern, skipTable, kludges);
  MessageText text;
  int64_t hits = 0;
  for (int m = 0; m < messages.Count(); ++m) {
    MessageEntry& entry = messages.At(m);
    if (search.Scan(entry, file, text.For(messages.Pages(), entry))) ++hits;
  }
  return hits;
}

Settings Layout(uint8_t leadLines, uint8_t headerLines, std::string separator = "\x0C\xC4") {
  Settings settings;
  settings.leadLines = leadLines;
  settings.headerLines = headerLines;
  settings.separator = std::move(separator);
  return settings;
}

// "Привет" in CP866 and in UTF-8.
const std::string kWord866 = "\x8F\xE0\xA8\xA2\xA5\xE2";
const std::string kWordUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

struct Case {
  const char* name;
  std::string dump;
  std::string pattern;  // as typed; folded for the search
  int64_t hits;
  Settings settings = Settings{};
  KludgeLines kludges = KludgeLines::Searched;
};

std::vector<Case> Cases() {
  const std::string x250(250, 'x');
  return {
      {"in the header lines only", Dump({Message("Modem Man", "All", "modem", {"nothing"})}),
       "modem", 0},
      {"two in one message and one in another",
       Dump({Message("A", "B", "S", {"a modem", "MODEM again"}), Message("A", "B", "S", {"no"}),
             Message("A", "B", "S", {"x", "mOdEm"})}),
       "modem", 2},
      {"not found", Dump({Message("A", "B", "S", {"fax", "phone"})}), "modem", 0},
      {"the line before the next separator is not shown",
       Dump({Message("A", "B", "S", {"text"}, "modem"), Message("A", "B", "S", {"x"})}), "modem",
       0},
      {"at the end without a last blank line: the last two lines are not shown",
       "lead\r\n\x0C\xC4 1\r\nFrom: a\r\nTo: b\r\nSubj: c\r\ndate\r\nshown\r\nmodem\r\nlast",
       "modem", 0},
      {"at the end, a line before the last two",
       "lead\r\n\x0C\xC4 1\r\nFrom: a\r\nTo: b\r\nSubj: c\r\ndate\r\nmodem\r\nx\r\nlast\r\n",
       "modem", 1},
      {"a separator within the header block begins no message",
       "lead\r\n\x0C\xC4 1\r\n\x0C\xC4 modem\r\nTo: b\r\nSubj: c\r\ndate\r\nmodem\r\nx\r\n\r\n",
       "modem", 1},
      {"a separator not at a line's start is text",
       "lead\r\n\x0C\xC4 1\r\nF\r\nT\r\nS\r\nd\r\nmodem \x0C\xC4 x\r\nend\r\n\r\n", "modem", 1},
      {"lone LF and lone CR line ends",
       "lead\n\x0C\xC4 1\nF\nT\nS\nd\rmodem\r\rclose\n\x0C\xC4 2\nF\nT\nS\nd\nmodem\nclose\n\n",
       "modem", 2},
      {"a 0x1A ends the data",
       Dump({Message("A", "B", "S", {"modem"})}) + "\x1A" + Dump({Message("A", "B", "S", {"modem"})}),
       "modem", 1},
      {"a match that ends after column 255 is none",
       Dump({Message("A", "B", "S", {x250 + "xmodem"}), Message("A", "B", "S", {x250 + "modem"})}),
       "modem", 1},
      {"a kludge line searched", Dump({Message("A", "B", "S", {"\x01MODEM: 1", "SEEN-BY: 1"})}),
       "modem", 1},
      {"kludge and SEEN-BY lines skipped",
       Dump({Message("A", "B", "S", {"\x01MODEM: 1", "SEEN-BY: modem"}),
             Message("A", "B", "S", {"\x01X", "modem"})}),
       "modem", 1, Settings{}, KludgeLines::Skipped},
      {"a message in a page of its own",
       Dump({Message("A", "B", "S", {"\x01" "CHRS: UTF-8 4", kWordUtf8}),
             Message("A", "B", "S", {kWordUtf8}), Message("A", "B", "S", {kWord866})}),
       kWord866, 2},
      {"no lead line and one header line",
       "\x0C\xC4 1\r\nSubj: modem\r\nend of header\r\nmodem\r\nx\r\n\x0C\xC4 2\r\nS\r\ne\r\nno\r\n"
       "x\r\n\r\n",
       "modem", 1, Layout(0, 1)},
      {"an empty separator: every message is its header block",
       "lead\r\n1\r\nF\r\nT\r\nmodem\r\nmodem\r\nmodem\r\n", "modem", 0, Layout(1, 3, "")},
      {"an empty file", "", "modem", 0},
      {"an empty pattern", Dump({Message("A", "B", "S", {"modem"})}), "", 0},
  };
}

// The one pass counts what the indexed search counts, whatever the size of
// the pieces it reads (so that messages, lines, separators and matches lie
// across the pieces' ends).
TEST(OnePassHitsTest, CountsWhatTheIndexedSearchCounts) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string pattern = FoldString(c.pattern);
    EXPECT_EQ(IndexedHits(c.dump, c.settings, pattern, c.kludges), c.hits);
    for (size_t piece = 64; piece <= 192; ++piece) {
      SCOPED_TRACE(piece);
      MessageFile file;
      OpenOn(file, c.dump);
      const OnePassHits counted =
          CountHitsInOnePass(file, c.settings, pattern, c.kludges, [] { return false; }, piece);
      ASSERT_EQ(counted.outcome, OnePassHits::Outcome::Counted);
      ASSERT_EQ(counted.hits, c.hits);
    }
  }
}

// Dumps of random lines made of the bytes that matter (line ends, the
// separator, a kludge start, the 0x1A, the pattern's letters in both
// cases) count the same in one pass as in the index, for several layouts.
TEST(OnePassHitsTest, RandomDumpsCountAsTheIndexCounts) {
  const std::vector<std::string> pieces = {"\r", "\n", "\r\n", "\x0C\xC4", "\x0C", "\x01",
                                           "SEEN-BY:", "mOdE", "mo", "MO", "de", "m", " ", "x",
                                           "\x01" "CHRS: UTF-8 4\r", "\x1A"};
  const std::vector<Settings> layouts = {Settings{}, Layout(0, 1), Layout(2, 0), Layout(1, 3, "")};
  std::mt19937 random(20270101);
  const std::string pattern = FoldString("mode");
  for (int round = 0; round < 1500; ++round) {
    std::string dump;
    const int count = std::uniform_int_distribution<int>(0, 120)(random);
    for (int k = 0; k < count; ++k) {
      const size_t at = std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random);
      // The 0x1A and the CHRS kludge are rare, as in mail.
      if (at + 2 >= pieces.size() && random() % 8 != 0) continue;
      dump += pieces[at];
    }
    const Settings& settings = layouts[static_cast<size_t>(round) % layouts.size()];
    const KludgeLines kludges = round % 2 == 0 ? KludgeLines::Searched : KludgeLines::Skipped;
    const size_t piece = std::uniform_int_distribution<size_t>(64, 160)(random);
    MessageFile file;
    OpenOn(file, dump);
    const OnePassHits counted =
        CountHitsInOnePass(file, settings, pattern, kludges, [] { return false; }, piece);
    ASSERT_EQ(counted.outcome, OnePassHits::Outcome::Counted);
    ASSERT_EQ(counted.hits, IndexedHits(dump, settings, pattern, kludges))
        << "round " << round << ", piece " << piece << ", dump " << ::testing::PrintToString(dump);
  }
}

// Many messages through pieces of a page and the default ones: one in
// three is a hit.
TEST(OnePassHitsTest, CountsManyMessages) {
  std::vector<std::string> messages;
  for (int i = 0; i < 3000; ++i) {
    messages.push_back(Message("A", "B", "S", {"line", i % 3 == 0 ? "a Modem here" : "none"}));
  }
  const std::string dump = Dump(messages);
  const std::string pattern = FoldString("modem");
  for (const size_t piece : {size_t{4096}, kOnePassPiece}) {
    MessageFile file;
    OpenOn(file, dump);
    const OnePassHits counted = CountHitsInOnePass(file, Settings{}, pattern,
                                                   KludgeLines::Searched, [] { return false; }, piece);
    EXPECT_EQ(counted.outcome, OnePassHits::Outcome::Counted);
    EXPECT_EQ(counted.hits, 1000);
  }
}

// The buffer grows for a long message up to its bound: a message longer
// than that is left to the indexed search. A poll that reports an abort
// stops the pass.
TEST(OnePassHitsTest, GrowsForALongMessageUpToABound) {
  const std::string dump = Dump({Message("A", "B", "S", {"modem"}),
                                 Message("A", "B", "S", {std::string(20000, 'x'), "modem"})});
  const std::string pattern = FoldString("modem");
  MessageFile file;
  OpenOn(file, dump);
  const auto count = [&](size_t piece, const AbortPoll& poll) {
    return CountHitsInOnePass(file, Settings{}, pattern, KludgeLines::Searched, poll, piece);
  };
  const auto never = [] { return false; };
  EXPECT_EQ(count(64, never).outcome, OnePassHits::Outcome::MessageTooLong);
  const OnePassHits grown = count(1024, never);
  EXPECT_EQ(grown.outcome, OnePassHits::Outcome::Counted);
  EXPECT_EQ(grown.hits, 2);
  EXPECT_EQ(count(kOnePassPiece, [] { return true; }).outcome, OnePassHits::Outcome::Aborted);
}

}  // namespace
}  // namespace tamrix
