/*
 * Checks how LoadMessages divides a dump into messages. Small dumps go through Indexed, which
 * writes the lines to a file, loads it and turns the offsets of the entries back into line
 * numbers, so that expected values can be read off the list of lines. Larger ones are checked by
 * arithmetic on messages of equal size, against a single IndexScanner scan, or, for random bytes,
 * by ExpectSoundIndex, which asks only for order, bounds and least counts.
 */
#include "msgbase/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "msgbase/index_scanner.h"
#include "msgbase/join_lines.h"
#include "msgbase/link_threads.h"
#include "msgbase/parallel_load.h"
#include "support/memory_source.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::TempDir;

// Tests that load with a plain Settings{} need its default separator to match this.
const std::string kSep = "\x0C\xC4";

// An entry with its positions given as 0-based file line numbers (the
// number of lines stands for the end of the file).
struct LineEntry {
  int start;
  int header;
  int body;
  // One less than the lines from body to the next message, or two less than those to the end of
  // the file. With no body line at all it is therefore -1 before another message and -2 at the
  // end.
  int32_t bodyLines;
  // In the expected values this is bodyLines + headerLines + 3: 2 body lines under 3 header lines
  // give 8.
  int32_t totalLines;
  bool operator==(const LineEntry&) const = default;
};

// GoogleTest prints entries with this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const LineEntry& e) {
  return out << "{" << e.start << ", " << e.header << ", " << e.body << ", " << e.bodyLines << ", "
             << e.totalLines << "}";
}

// Writes the lines as a dump and indexes it; the entries come back with
// line numbers for offsets (-1 for an offset that starts no line).
struct Indexed {
  Indexed(const std::vector<std::string>& lines, const Settings& settings,
          std::string_view lineEnd = "\r\n", const std::string& tail = "") {
    const std::string bytes = JoinLines(lines, lineEnd) + tail;
    int64_t offset = 0;
    for (const std::string& line : lines) {
      starts.push_back(offset);
      offset += static_cast<int64_t>(line.size() + lineEnd.size());
    }
    starts.push_back(offset);
    const auto lineOf = [&](int64_t position) {
      const auto found = std::lower_bound(starts.begin(), starts.end(), position);
      return found != starts.end() && *found == position ? static_cast<int>(found - starts.begin())
                                                         : -1;
    };
    // A failed open leaves entries empty, which no expected list here is, so the comparison fails.
    if (!file.Open(dir.Write("dump.msg", bytes))) return;
    aborted = LoadMessages(file, settings, messages, [this] { return ++polls == abortAt; });
    for (int i = 0; i < messages.Count(); ++i) {
      const MessageEntry& e = messages.At(i);
      entries.push_back(
          {lineOf(e.startPos), lineOf(e.headerPos), lineOf(e.bodyPos), e.bodyLines, e.TotalLines(settings.headerLines)});
    }
  }
  // Declared before file, so that it is destroyed after it and the file is closed before its
  // directory goes.
  TempDir dir;
  MessageFile file;
  MessageList messages;
  std::vector<LineEntry> entries;
  std::vector<int64_t> starts;  // of every line, and the end of the file
  int polls = 0;
  // polls counts up from 1 and never equals -1, so these loads run to the end.
  int abortAt = -1;
  bool aborted = false;
};

std::vector<std::string> WorkedExample() {
  return {"lead",      kSep + " 1", "From:   A", "To:     B", "Subj:   S", "date",
          "text 1",    "text 2",    "",          kSep + " 2", "From:   C", "To:     D",
          "Subj:   T", "date",      "text",      "",          "last"};
}

TEST(LoaderTest, WorkedExampleWithEveryLineEnd) {
  const std::vector<LineEntry> expected = {{1, 2, 6, 2, 8}, {9, 10, 14, 1, 7}};
  for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(lineEnd)));
    Indexed index(WorkedExample(), Settings{}, lineEnd);
    EXPECT_EQ(index.entries, expected);
    EXPECT_FALSE(index.aborted);
    EXPECT_EQ(index.polls, 2);
    // Unmarked, and linked from their subjects, which differ.
    EXPECT_TRUE(index.messages.LinksMade());
    for (int i = 0; i < index.messages.Count(); ++i) {
      const MessageEntry& e = index.messages.At(i);
      EXPECT_EQ(e.prevInThread, -1);
      EXPECT_EQ(e.nextInThread, -1);
      EXPECT_EQ(e.flags, 0);
    }
  }
}

struct EdgeCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<LineEntry> expected;
  // Cases that leave out the last values get these. As tail comes last, a case with a tail has to
  // spell out the separator and the lead lines as well.
  std::string separator = kSep;
  uint8_t leadLines = 1;
  std::string tail = "";  // bytes after the last line end
};

TEST(LoaderTest, EdgeCases) {
  const std::string longSep = kSep + std::string(300, '-');
  const std::vector<EdgeCase> cases = {
      {"empty file", {}, {{0, 0, 0, -2, 4}}},
      {"lead line only", {"lead"}, {{1, 1, 1, -2, 4}}},
      {"header block cut short", {"lead", kSep, "From:", "To:"}, {{1, 2, 4, -2, 4}}},
      {"separator right after the header block",
       {"lead", kSep, "F", "T", "S", "d", kSep, "F", "T", "S", "d", "b", "x"},
       {{1, 2, 6, -1, 5}, {6, 7, 11, 0, 6}}},
      {"separator inside the header block does not count",
       {"lead", kSep, kSep, "T", "S", "d", "b", "", kSep, "F", "T", "S", "d", "x"},
       {{1, 2, 6, 1, 7}, {8, 9, 13, -1, 5}}},
      {"separator starting a longer body line",
       {"lead", kSep, "F", "T", "S", "d", "b", kSep + "more text", "F", "T", "S", "d", "x"},
       {{1, 2, 6, 0, 6}, {7, 8, 12, -1, 5}}},
      {"separator line over 255 characters",
       {"lead", longSep, "F", "T", "S", "d", "b", "", longSep, "F", "T", "S", "d", "x"},
       {{1, 2, 6, 1, 7}, {8, 9, 13, -1, 5}}},
      {"separator is case-sensitive",
       {"lead", "Ab 1", "F", "T", "S", "d", "ab 2", "AB 3", "b", "Ab 4", "F", "T", "S", "d", "x"},
       {{1, 2, 6, 2, 8}, {9, 10, 14, -1, 5}},
       "Ab"},
      {"first message line is no separator",
       {"lead", "no separator", "F", "T", "S", "d", "b", "", kSep, "F", "T", "S", "d", "x"},
       {{1, 2, 6, 1, 7}, {8, 9, 13, -1, 5}}},
      {"empty separator matches every line",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
       {{0, 1, 5, -1, 5}, {5, 6, 10, -1, 5}, {10, 11, 11, -2, 4}},
       "",
       0},
      {"no lead lines", {kSep, "F", "T", "S", "d", "b", "x"}, {{0, 1, 5, 0, 6}}, kSep, 0},
      {"0x1A in the middle ends the file",
       {"lead", kSep, "F", "T", "S", "d", "b", "x\x1A", kSep, "F", "T", "S", "d", "x"},
       {{1, 2, 6, 0, 6}}},
      {"last line without a line end",
       {"lead", kSep, "F", "T", "S", "d", "b"},
       {{1, 2, 6, 0, 6}},
       kSep,
       1,
       "x"},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.separator = c.separator;
    settings.leadLines = c.leadLines;
    Indexed index(c.lines, settings, "\r\n", c.tail);
    EXPECT_EQ(index.entries, c.expected);
  }
}

TEST(LoaderTest, HeaderLinesSetTheHeaderBlock) {
  Settings settings;
  settings.headerLines = 0;
  Indexed none({"lead", kSep, "d", "b1", "b2", "", kSep, "d", "x"}, settings);
  EXPECT_EQ(none.entries, (std::vector<LineEntry>{{1, 2, 3, 2, 5}, {6, 7, 8, -1, 2}}));
  settings.headerLines = 255;
  std::vector<std::string> lines = {"lead", kSep};
  lines.resize(lines.size() + 299, "x");
  Indexed many(lines, settings);
  // The body starts at 2 + 255 + 1 = 258. Of the 301 lines, 43 are left from there to the end of
  // the file, which gives 41.
  EXPECT_EQ(many.entries, (std::vector<LineEntry>{{1, 2, 258, 41, 299}}));
}

TEST(LoaderTest, AbortKeepsTheEntryScannedLast) {
  std::vector<std::string> lines = {"lead"};
  for (int i = 0; i < 20; ++i) lines.insert(lines.end(), {kSep, "F", "T", "S", "d", "b"});
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("dump.msg", JoinLines(lines))));
  MessageList messages;
  int polls = 0;
  EXPECT_TRUE(LoadMessages(file, Settings{}, messages, [&] { return ++polls == 8; }));
  // The poll follows a finished entry, so stopping at poll 8 leaves exactly 8 entries, the last
  // with its body counted.
  EXPECT_EQ(polls, 8);
  ASSERT_EQ(messages.Count(), 8);
  EXPECT_EQ(messages.At(7).startPos, 6 + 7 * 19);  // the lead line and 7 messages
  EXPECT_EQ(messages.At(7).bodyLines, 0);
}

TEST(LoaderTest, IndexesEveryMessageBeyondSixteenThousand) {
  const int count = 20000;
  std::vector<std::string> lines = {"lead"};
  for (int i = 0; i < count; ++i) {
    lines.insert(lines.end(), {kSep + std::to_string(i), "F", "T", "S", "d", "b", ""});
  }
  Indexed index(lines, Settings{});
  ASSERT_EQ(index.messages.Count(), count);
  EXPECT_FALSE(index.aborted);
  // Only a lower bound: the load may poll more often than once a message.
  EXPECT_GE(index.polls, count);
  for (int i = 0; i < count; ++i) {
    // Each message takes 7 lines after the lead line. Its two body lines, "b" and an empty one,
    // count as 1 before another separator and as 0 at the end of the file.
    ASSERT_EQ(index.entries[static_cast<size_t>(i)],
              (i + 1 < count ? LineEntry{1 + 7 * i, 2 + 7 * i, 6 + 7 * i, 1, 7}
                             : LineEntry{1 + 7 * i, 2 + 7 * i, 6 + 7 * i, 0, 6}))
        << "message " << i;
  }
}

// A file large enough to be loaded in parts, whose parts' scans find no
// memory: it is loaded in one scan, as the calling thread reads it.
TEST(LoaderTest, ALoadInPartsThatFindsNoMemoryIsDoneInOneScan) {
  std::string bytes = "lead\r\n";
  // Runs until the text is just over the size limit. Subjects repeat every 97 messages, so threads
  // run through the whole file, and the body lines vary from 0 to 299 characters.
  for (int i = 0; bytes.size() <= kParallelLoadBytes; ++i) {
    bytes += kSep + " m\r\nFrom:   A\r\nTo:     B\r\nSubj:   Topic " + std::to_string(i % 97) +
             "\r\ndate\r\n" + std::string(static_cast<size_t>(i % 300), 'b') + "\r\n";
  }
  const Settings settings;  // outlives the scanner, which refers to it
  MessageFile file;
  file.Open(std::make_unique<testing::MemorySource>(bytes));
  MessageList whole;
  {
    IndexScanner scanner(file, settings);
    ASSERT_FALSE(scanner.Scan(whole, {}));
  }
  // The links are compared below too, and the scan by itself is not relied on to make them.
  LinkBySubjectNumbers(whole);
  MessageFile scarce;
  scarce.Open(std::make_unique<testing::NoMemoryOnWorkers>(std::move(bytes)));
  MessageList messages;
  ASSERT_FALSE(LoadMessages(scarce, settings, messages, {}));
  // The loop indexes both lists by the count of whole, so a difference has to end the test here.
  ASSERT_EQ(messages.Count(), whole.Count());
  for (int i = 0; i < whole.Count(); ++i) {
    const MessageEntry& a = messages.At(i);
    const MessageEntry& b = whole.At(i);
    ASSERT_EQ(std::tie(a.startPos, a.bodyPos, a.bodyLines, a.prevInThread, a.nextInThread),
              std::tie(b.startPos, b.bodyPos, b.bodyLines, b.prevInThread, b.nextInThread))
        << "message " << i;
  }
}

// Every entry lies inside the file, in order, with counts that add up.
void ExpectSoundIndex(const MessageList& messages, int64_t size) {
  // Even an empty file gives one entry. A failed ASSERT leaves only this function; the caller goes
  // on.
  ASSERT_GE(messages.Count(), 1);
  int64_t previous = -1;
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& e = messages.At(i);
    // Starting from -1 lets the first message begin at offset 0, and two messages can't share a
    // start.
    ASSERT_GT(e.startPos, previous) << "message " << i;
    ASSERT_LE(e.startPos, e.headerPos);
    ASSERT_LE(e.headerPos, e.bodyPos);
    ASSERT_LE(e.bodyPos, size);
    ASSERT_GE(e.bodyLines, -2);
    // The least total follows from the least bodyLines: -2 + 3 + 3 = 4.
    ASSERT_GE(e.TotalLines(3), 4);
    previous = e.startPos;
  }
}

TEST(LoaderTest, HostileFilesIndexSoundly) {
  TempDir dir;
  std::mt19937 random(11);
  const auto load = [&](const std::string& bytes, MessageList& messages) {
    // Local to the lambda, so it is destroyed before the next load writes the same file name
    // again.
    MessageFile file;
    ASSERT_TRUE(file.Open(dir.Write("hostile.msg", bytes)));
    EXPECT_FALSE(LoadMessages(file, Settings{}, messages, {}));
    ExpectSoundIndex(messages, static_cast<int64_t>(bytes.size()));
  };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::string bytes(1 << 20, '\0');
    // Round 0 uses every byte value; later ones leave out 0x1A (which ends
    // the file) and favour line ends and the separator bytes, so that many
    // short messages arise.
    const char favoured[] = {'\r', '\n', '\x0C', '\xC4', 'a'};
    for (char& c : bytes) {
      // In later rounds about half the bytes are drawn from the favoured five and the rest from
      // all values.
      c = round == 0 || random() % 2 ? static_cast<char>(random()) : favoured[random() % 5];
      if (round > 0 && c == '\x1A') c = '\r';
    }
    MessageList messages;
    load(bytes, messages);
  }
  {
    SCOPED_TRACE("50 MB line");
    std::string bytes = JoinLines({"lead", kSep, "F", "T", "S", "d"});
    bytes.append(50u << 20, 'x');
    bytes += "\r\n" + JoinLines({kSep, "F", "T", "S", "d", "b", "x"});
    MessageList messages;
    load(bytes, messages);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.At(0).bodyLines, 0);
    EXPECT_EQ(messages.At(1).startPos, 22 + (50 << 20) + 2);
  }
  {
    SCOPED_TRACE("100 000 empty lines in one message");
    std::vector<std::string> lines = {"lead", kSep, "F", "T", "S", "d"};
    lines.resize(lines.size() + 100000);
    MessageList messages;
    load(JoinLines(lines), messages);
    ASSERT_EQ(messages.Count(), 1);
    // The empty lines all belong to the body and run to the end of the file, hence two less than
    // their number.
    EXPECT_EQ(messages.At(0).bodyLines, 100000 - 2);
    EXPECT_EQ(messages.At(0).TotalLines(3), 5 + 100000 - 1);
  }
  {
    SCOPED_TRACE("20 000 separator lines");
    MessageList messages;
    load(JoinLines(std::vector<std::string>(20001, kSep)), messages);
    // The first line is the lead line. Each message then takes 5 lines, its separator, three
    // header lines and the date line, in which separators do not count, so 20000 lines make 4000
    // messages without a body line.
    ASSERT_EQ(messages.Count(), 4000);
    for (int i = 0; i < messages.Count(); ++i) {
      ASSERT_EQ(messages.At(i).bodyLines, i + 1 < messages.Count() ? -1 : -2);
    }
  }
}

}  // namespace
}  // namespace tamrix
