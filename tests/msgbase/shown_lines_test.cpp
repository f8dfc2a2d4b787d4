/*
 * Checks the numbering of the lines that stay shown when a message body's kludges and SEEN-BY
 * lines are hidden. A ShownLines is given the body's start and line count; Reach and ReachFileLine
 * carry its pass forward through a MessageFile, and SeekTo and ShownFrom translate between shown
 * and file lines. The file's position is shared state: SeekTo leaves it at the line found, and the
 * tests read or compare from there. Expected answers come from lists kept while the bytes were
 * generated, or from a second map that reads each line, against which passes helped by a LineTable
 * are compared.
 */
#include "msgbase/shown_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "msgbase/line_table.h"
#include "support/memory_source.h"

namespace tamrix {
namespace {

using testing::MemorySource;

TEST(ShownLinesTest, KludgesAndSeenByLinesAreHidden) {
  struct Case {
    std::string line;
    bool hidden;
  };
  // A line is hidden by its very first bytes: 0x01 alone is enough, while SEEN-BY needs its colon,
  // capitals and no blank in front. When adding a case, the letter after \x01 must not be a hex
  // digit, or the escape would swallow it.
  const Case cases[] = {
      {"\x01MSGID: 2:5020/1 1234abcd", true}, {"\x01", true},
      {"SEEN-BY: 5020/1 2", true},            {"SEEN-BY:", true},
      {"SEEN-BY", false},                     {" SEEN-BY: 5020/1", false},
      {"seen-by: 5020/1", false},             {"x\x01MSGID: in the line", false},
      {"", false},                            {" * Origin: Somewhere (2:5020/1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HiddenWithKludges(c.line), c.hidden) << '"' << c.line << '"';
}

// A body of lines with kludges and SEEN-BY lines among them, CR LF, CR
// and LF ends, lines longer than a read buffer's cut, and the lines that
// start right at the file's read buffer's edge (kBufferSize) or cross it
// hidden ones.
struct Body {
  explicit Body(int lines, unsigned seed, int hiddenPercent) {
    std::mt19937 random(seed);
    const char* ends[] = {"\r\n", "\r", "\n"};
    bytes = "head line\r\n";
    // The body starts after the head line, at byte 11, and file lines are counted from there, the
    // first being 1.
    start = static_cast<int64_t>(bytes.size());
    for (int i = 0; i < lines; ++i) {
      // The distance from this line's start to the buffer's edge, positive while the line starts
      // before it. Within three bytes either way the line is hidden whatever hiddenPercent says.
      const auto near = static_cast<int64_t>(MessageFile::kBufferSize) - static_cast<int64_t>(bytes.size());
      std::string text;
      const bool hidden = (near >= -3 && near <= 3) || static_cast<int>(random() % 100) < hiddenPercent;
      if (hidden) text = random() % 2 == 0 ? "\x01PATH: 5020/1 " : "SEEN-BY: 5020/1 ";
      // The text is never empty: after a line ended by a lone CR, an empty line ended by LF would
      // read as one CR LF pair, and the file would hold a line fewer than fileLines.
      text.append(random() % 4 == 0 ? 300 + random() % 200 : 1 + random() % 60, static_cast<char>('a' + i % 26));
      bytes += text + ends[random() % 3];
      fileLines.push_back(text);
      // Line numbers from 1 in rising order, so shown[n - 1] is the file line of shown line n and
      // the list can be searched by halves.
      if (!hidden) shown.push_back(i + 1);
    }
  }
  std::string bytes;
  int64_t start = 0;
  std::vector<std::string> fileLines;
  std::vector<int32_t> shown;  // the file line of each shown line
};

TEST(ShownLinesTest, EveryShownLineIsFoundInAnyOrder) {
  struct Case {
    const char* name;
    int lines;
    int hiddenPercent;
    int32_t spacing;
  };
  const Case cases[] = {{"no line", 0, 0, 256},          {"only hidden lines", 600, 100, 256},
                        {"a few hidden", 10000, 10, 256}, {"mostly hidden", 3000, 90, 3},
                        {"every mark", 900, 40, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Body body(c.lines, 5, c.hiddenPercent);
    MessageFile file;
    file.Open(std::make_unique<MemorySource>(body.bytes));
    ShownLines map(body.start, c.lines, c.spacing);
    const auto exact = static_cast<int32_t>(body.shown.size());
    // Found piece by piece, stopped by the poll between pieces.
    int polls = 0;
    // The poll stops the pass on each second call, and the next Reach takes it up again. One line
    // more than the body holds can't be found, so Reach gives true only once the pass has come to
    // the end.
    while (!map.Reach(file, c.lines + 1, [&polls] { return ++polls % 2 == 0; })) {
      // An unfinished map may give too many shown lines, never too few.
      ASSERT_GE(map.Count(), exact);
    }
    EXPECT_TRUE(map.Complete());
    ASSERT_EQ(map.Count(), exact);
    EXPECT_FALSE(map.Found(exact + 1));
    // Shown lines from the last to the first, then by file line.
    std::string text;
    // Going backwards puts each line sought before the place the last read left the file at, so
    // nothing can be got by just reading on.
    for (int32_t n = exact; n >= 1; --n) {
      ASSERT_EQ(map.SeekTo(file, n), body.shown[static_cast<size_t>(n - 1)]) << n;
      file.ReadWholeLine(text);
      ASSERT_EQ(text, body.fileLines[static_cast<size_t>(body.shown[static_cast<size_t>(n - 1)] - 1)]);
    }
    int32_t next = 1;
    for (int32_t line = 1; line <= c.lines; ++line) {
      ASSERT_EQ(map.ShownFrom(file, line), next) << "file line " << line;
      if (next <= exact && body.shown[static_cast<size_t>(next - 1)] == line) ++next;
    }
  }
}

TEST(ShownLinesTest, OnlyWhatIsAskedForIsRead) {
  const Body body(50000, 9, 30);
  MessageFile file;
  file.Open(std::make_unique<MemorySource>(body.bytes));
  ShownLines map(body.start, 50000);
  ASSERT_TRUE(map.Reach(file, 30));
  EXPECT_FALSE(map.Complete());
  EXPECT_TRUE(map.Found(30));
  // Thirty shown lines take about 43 file lines of some 130 bytes, near 6 KB, far below this
  // limit.
  EXPECT_LT(file.Tell(), 64 * 1024) << "the pass went on past the lines asked for";
  // Not yet complete, the map counts high: about 35000 of the 50000 lines are really shown.
  EXPECT_GT(map.Count(), static_cast<int32_t>(body.shown.size()));
  // A file line further on: the pass goes on past it and no further.
  EXPECT_EQ(map.ShownFrom(file, 20000),
            static_cast<int32_t>(std::lower_bound(body.shown.begin(), body.shown.end(), 20000) -
                                 body.shown.begin()) + 1);
  EXPECT_FALSE(map.Complete());
}

// count lines of the form line(i), ended as ends(i) gives.
std::string Lines(int count, const std::function<std::string(int)>& line,
                  const std::function<std::string(int)>& ends) {
  // The same head line as in Body, so the body starts at byte 11 here too.
  std::string bytes = "head line\r\n";
  for (int i = 0; i < count; ++i) bytes += line(i) + ends(i);
  return bytes;
}

std::string CrLf(int) { return "\r\n"; }

// A pass that leaps over a line table's stretches numbers the shown lines
// as the pass that reads every line does, and seeks to the same places.
TEST(ShownLinesTest, LeapingOverStretchesGivesTheLinesReadInTurn) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t lines;    // the body's count, which may claim more than the data holds
    int32_t spacing;  // the line table's
  };
  const auto plain = [](int i) { return "text " + std::to_string(i); };
  const Body mixed(6000, 3, 35);
  const Case cases[] = {
      {"hidden lines either side of every mark",
       Lines(900, [&](int i) { return i % 4 == 0 || i % 4 == 3 ? "\x01PATH: 1/" + plain(i) : plain(i); }, CrLf),
       900, 4},
      {"a run of stretches of only hidden lines",
       Lines(1200, [&](int i) { return i >= 300 && i < 700 ? "SEEN-BY: 5020/" + plain(i) : plain(i); }, CrLf),
       1200, 8},
      {"the last line hidden, no line end after it",
       Lines(700, [&](int i) { return i == 699 ? std::string("SEEN-BY: 1/2") : plain(i); },
             [](int i) { return i == 699 ? std::string() : std::string("\n"); }),
       700, 3},
      {"near misses: SEEN-BY cut short, lone CR ends, 0x01 inside a line",
       Lines(1000, [&](int i) { return std::string(i % 3 == 0 ? "SEEN-BY" : i % 3 == 1 ? "SEEN-BY:" : "a\x01") + plain(i); },
             [](int i) { return i % 2 == 0 ? std::string("\r") : std::string("\r\n"); }),
       1000, 5},
      {"random ends, long lines, hidden lines at the read buffer's edge", mixed.bytes, 6000, 16},
      {"the data ends early, at a 0x1A", Lines(500, [&](int i) { return i % 2 ? "\x01X" + plain(i) : plain(i); }, CrLf) + "\x1A" + Lines(100, [&](int) { return std::string("\x01Y"); }, CrLf),
       800, 2},
  };
  for (const Case& c : cases) {
    // Five bytes are fewer than the eight of "SEEN-BY:", while 256 KB is more than any case but
    // the random one holds.
    for (const size_t partBytes : {size_t{5}, size_t{64}, size_t{256} * 1024}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(partBytes));
      MessageFile file;
      file.Open(std::make_unique<MemorySource>(c.bytes));
      const int64_t start = static_cast<int64_t>(std::string_view("head line\r\n").size());
      auto started = std::make_shared<std::atomic<int>>(0);
      // The starter holds its own share of the counter, so the count stays valid however long the
      // table keeps the starter.
      const ThreadStarter counted = [started](std::function<void()> body) {
        ++*started;
        return StartThread(std::move(body));
      };
      LineTable table(start, c.lines, c.spacing, ParallelFill{3, partBytes, counted});
      ASSERT_TRUE(table.Reach(file, c.lines));
      ShownLines walked(start, c.lines, 7);
      // The reference: with no table given, this map reads line after line to the end.
      ASSERT_TRUE(walked.Reach(file, c.lines + 1));
      // After a leap to the middle, the Reach below has to carry on correctly from where the leap
      // ended; a leap to the last line covers the whole body.
      for (const int32_t leapTo : {c.lines / 2, c.lines}) {
        ShownLines leaped(start, c.lines, 7);
        // Set back after the table's own fill, so that a thread counted from here on was started
        // for the leap.
        started->store(0);
        ASSERT_TRUE(leaped.ReachFileLine(file, leapTo, nullptr, &table));
        EXPECT_GT(started->load(), 0) << "no leap was taken";
        ASSERT_EQ(leaped.ShownFrom(file, leapTo), walked.ShownFrom(file, leapTo));
        ASSERT_TRUE(leaped.Reach(file, c.lines + 1));
        ASSERT_EQ(leaped.Count(), walked.Count());
        for (int32_t n = 1; n <= walked.Count(); ++n) {
          ASSERT_EQ(leaped.SeekTo(file, n), walked.SeekTo(file, n)) << "shown line " << n;
          const int64_t at = file.Tell();
          walked.SeekTo(file, n);
          ASSERT_EQ(at, file.Tell()) << "shown line " << n;
        }
        for (int32_t line = 1; line <= c.lines; ++line) {
          ASSERT_EQ(leaped.ShownFrom(file, line), walked.ShownFrom(file, line)) << "file line " << line;
        }
      }
    }
  }
}

// A leap the poll stops leaves the pass where it was, to be carried on.
TEST(ShownLinesTest, AStoppedLeapIsCarriedOnLater) {
  const Body body(3000, 11, 40);
  MessageFile file;
  file.Open(std::make_unique<MemorySource>(body.bytes));
  LineTable table(body.start, 3000, 4, ParallelFill{2, 64});
  ASSERT_TRUE(table.Reach(file, 3000));
  ShownLines map(body.start, 3000);
  // The poll says stop at its first call, so the request fails; the same request without a poll
  // must then finish with the right count, nothing lost or counted twice.
  EXPECT_FALSE(map.ReachFileLine(file, 3000, [] { return true; }, &table));
  ASSERT_TRUE(map.ReachFileLine(file, 3000, nullptr, &table));
  EXPECT_TRUE(map.Complete());
  EXPECT_EQ(map.Count(), static_cast<int32_t>(body.shown.size()));
  EXPECT_EQ(map.SeekTo(file, map.Count()), body.shown.back());
}

}  // namespace
}  // namespace tamrix
