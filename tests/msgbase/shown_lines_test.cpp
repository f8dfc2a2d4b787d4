#include "msgbase/shown_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/memory_source.h"

namespace tamrix {
namespace {

using testing::MemorySource;

TEST(ShownLinesTest, KludgesAndSeenByLinesAreHidden) {
  struct Case {
    std::string line;
    bool hidden;
  };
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
    start = static_cast<int64_t>(bytes.size());
    for (int i = 0; i < lines; ++i) {
      const auto near = static_cast<int64_t>(MessageFile::kBufferSize) - static_cast<int64_t>(bytes.size());
      std::string text;
      const bool hidden = (near >= -3 && near <= 3) || static_cast<int>(random() % 100) < hiddenPercent;
      if (hidden) text = random() % 2 == 0 ? "\x01PATH: 5020/1 " : "SEEN-BY: 5020/1 ";
      text.append(random() % 4 == 0 ? 300 + random() % 200 : 1 + random() % 60, static_cast<char>('a' + i % 26));
      bytes += text + ends[random() % 3];
      fileLines.push_back(text);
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
    while (!map.Reach(file, c.lines + 1, [&polls] { return ++polls % 2 == 0; })) {
      ASSERT_GE(map.Count(), exact);
    }
    EXPECT_TRUE(map.Complete());
    ASSERT_EQ(map.Count(), exact);
    EXPECT_FALSE(map.Found(exact + 1));
    // Shown lines from the last to the first, then by file line.
    std::string text;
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
  EXPECT_LT(file.Tell(), 64 * 1024) << "the pass went on past the lines asked for";
  EXPECT_GT(map.Count(), static_cast<int32_t>(body.shown.size()));
  // A file line further on: the pass goes on past it and no further.
  EXPECT_EQ(map.ShownFrom(file, 20000),
            static_cast<int32_t>(std::lower_bound(body.shown.begin(), body.shown.end(), 20000) -
                                 body.shown.begin()) + 1);
  EXPECT_FALSE(map.Complete());
}

}  // namespace
}  // namespace tamrix
