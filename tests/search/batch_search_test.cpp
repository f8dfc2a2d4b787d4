#include "search/batch_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/chunk_reader.h"
#include "msgbase/loader.h"
#include "platform/cp866.h"
#include "search/parallel_search.h"
#include "search/select_fixture.h"
#include "app/commands/text_search.h"
#include "support/memory_source.h"
#include "support/scarce_threads.h"

namespace tamrix::testing {
namespace {

constexpr uint16_t kOtherFlags = kMarkFlag | kBookmarkFlag;

void ExpectSameHits(MessageFile& file, const MessageList& loaded, const std::string& pattern,
                    const std::vector<int>& threadCounts, const ThreadStarter& starter,
                    KludgeLines kludges);

// Runs the whole-buffer search over every message on each number of
// threads, the entries' flags set beforehand to other flags and every
// second message's HitFlag, and expects the flags and the count that the
// line-by-line reading gives; and the same hits of the search of one
// message at a time. Kludge lines searched and skipped alike.
void ExpectSameHits(MessageFile& file, const MessageList& loaded, const std::string& pattern,
                    const std::vector<int>& threadCounts,
                    const ThreadStarter& starter = StartThread) {
  for (const KludgeLines kludges : {KludgeLines::Searched, KludgeLines::Skipped}) {
    SCOPED_TRACE(kludges == KludgeLines::Skipped ? "kludges skipped" : "kludges searched");
    ExpectSameHits(file, loaded, pattern, threadCounts, starter, kludges);
  }
}

void ExpectSameHits(MessageFile& file, const MessageList& loaded, const std::string& pattern,
                    const std::vector<int>& threadCounts, const ThreadStarter& starter,
                    KludgeLines kludges) {
  std::vector<bool> expected;
  for (int m = 0; m < loaded.Count(); ++m) {
    expected.push_back(ReferenceHit(file, loaded.At(m), pattern, kludges));
  }
  const SkipTable table = BuildSkipTable(pattern);
  for (int m = 0; m < loaded.Count(); ++m) {
    MessageEntry entry = loaded.At(m);
    ASSERT_EQ(ScanMessage(entry, file, pattern, table, kludges), expected[static_cast<size_t>(m)])
        << "message " << m << " alone";
  }
  for (const int threads : threadCounts) {
    MessageList messages = loaded;
    for (int m = 0; m < messages.Count(); ++m) {
      messages.At(m).flags = static_cast<uint16_t>(kOtherFlags | (m % 2 == 0 ? kHitFlag : 0));
    }
    const int hits =
        SearchMessages(messages, file, pattern, table, nullptr, nullptr, threads, starter, kludges);
    for (int m = 0; m < messages.Count(); ++m) {
      ASSERT_EQ(messages.At(m).flags, kOtherFlags | (expected[static_cast<size_t>(m)] ? kHitFlag : 0))
          << "message " << m << " of " << messages.Count() << ", " << threads << " threads";
    }
    EXPECT_EQ(hits, std::count(expected.begin(), expected.end(), true));
  }
}

// Dumps of messages with hostile bodies: lines of 0 to 1500 bytes, many
// near the 255-character cut, ending in CR LF, LF or CR; bodies of no line,
// one line or thousands; kludge and SEEN-BY lines among them; the file's
// last line without a line end, or a 0x1A with more messages and matches
// after it.
class RandomMessages {
 public:
  explicit RandomMessages(unsigned seed) : random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Make() {
    std::string bytes = "Lead line\r\n";
    const int count = Pick(2, 160);
    for (int m = 0; m < count; ++m) {
      bytes += "\x0C\xC4\xC4 " + std::to_string(m) + "\r\nFrom:   A\r\nTo:     B\r\nSubj:   C\r\n";
      bytes += "Date\r\n";
      const int roll = Pick(0, 19);
      const int lines = roll < 2 ? 0 : roll < 3 ? 1 : roll < 4 ? Pick(2000, 5000) : Pick(1, 60);
      for (int k = 0; k < lines; ++k) bytes += Line();
    }
    const int ending = Pick(0, 3);
    if (ending == 0) bytes += Line() + "\x1A" + Line() + "\x0C\xC4 after\r\n" + Line();
    if (ending == 1) bytes += std::string(static_cast<size_t>(Pick(1, 300)), 'a');
    bytes_ = bytes;
    return bytes;
  }

  // A folded pattern: part of a line near column 255 or anywhere in it
  // (the line often the longest of a message or one of its last three,
  // shown or not, the message often the file's last), part of a line
  // anywhere in the file (after a 0x1A too), or a few random bytes.
  std::string Pattern(MessageFile& file, const MessageList& messages) {
    const int length = Pick(1, 64);
    const int roll = Pick(0, 9);
    std::string pattern;
    if (roll == 0) {
      const size_t at = static_cast<size_t>(Pick(0, static_cast<int>(bytes_.size()) - 1));
      pattern = bytes_.substr(at, static_cast<size_t>(length));
      pattern = pattern.substr(0, pattern.find_first_of("\r\n"));
    } else if (roll == 1) {
      for (int i = 0; i < std::min(length, 4); ++i) pattern += RandomByte();
    }
    if (roll < 2) return FoldString(pattern);
    const std::string text = PickLine(file, messages);
    const int cut = std::min(length, static_cast<int>(text.size()));
    const int latest = static_cast<int>(text.size()) - cut;
    const int nearCut = static_cast<int>(MessageFile::kMaxLine) - cut + Pick(-2, 2);
    const int column = roll < 6 ? std::clamp(nearCut, 0, latest) : Pick(0, latest);
    return FoldString(text.substr(static_cast<size_t>(column), static_cast<size_t>(cut)));
  }

 private:
  std::string PickLine(MessageFile& file, const MessageList& messages) {
    const int last = messages.Count() - 1;
    const MessageEntry& entry = messages.At(Pick(0, 2) == 0 ? last : Pick(0, last));
    std::vector<std::string> lines;
    file.Seek(entry.bodyPos);
    for (int k = 0; k < std::max(entry.bodyLines, 0) + 2 && !file.AtEnd(); ++k) {
      file.ReadWholeLine(lines.emplace_back());
    }
    if (lines.empty()) return "";
    const int roll = Pick(0, 2);
    if (roll == 0) {
      return lines[static_cast<size_t>(std::max(0, static_cast<int>(lines.size()) - Pick(1, 3)))];
    }
    if (roll == 1) {
      return *std::max_element(lines.begin(), lines.end(),
                               [](const auto& a, const auto& b) { return a.size() < b.size(); });
    }
    return lines[static_cast<size_t>(Pick(0, static_cast<int>(lines.size()) - 1))];
  }

  std::string Line() {
    const int roll = Pick(0, 99);
    const int length = roll < 70   ? Pick(0, 30)
                       : roll < 90 ? Pick(30, 100)
                       : roll < 98 ? Pick(240, 270)
                                   : Pick(270, 1500);
    // Now and then a kludge or a SEEN-BY line.
    static constexpr std::string_view kStarts[] = {"\x01", "SEEN-BY:", "SEEN-BY", " \x01"};
    std::string line(Pick(0, 9) == 0 ? kStarts[Pick(0, 3)] : "");
    for (int i = 0; i < length; ++i) line += RandomByte();
    static constexpr std::string_view kLineEnds[] = {"\r\n", "\r\n", "\n", "\r"};
    return line + std::string(kLineEnds[Pick(0, 3)]);
  }

  // Letters in both cases (both Cyrillic EN fold to Latin H), IO in both
  // forms (never folded together), blanks and a form feed.
  char RandomByte() {
    static constexpr std::string_view kBytes = "aAbBhH\x8D\xAD\x80\xA0\x90\xE0\xF0\xF1 \t\x0C";
    return kBytes[static_cast<size_t>(Pick(0, static_cast<int>(kBytes.size()) - 1))];
  }

  std::mt19937 random_;
  std::string bytes_;
};

TEST(BatchSearchTest, AgreesWithReadingLineByLineOnOneThreadAndSeveral) {
  TempDir dir;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    RandomMessages dump(seed);
    const std::string path = dir.Path("random.msg");
    WriteFile(path, dump.Make());
    MessageFile file;
    ASSERT_TRUE(file.Open(path));
    Settings settings;
    MessageList messages;
    LoadMessages(file, settings, messages, [] { return false; });
    for (int round = 0; round < 25; ++round) {
      const std::string pattern = dump.Pattern(file, messages);
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round);
      ExpectSameHits(file, messages, pattern, {1, 2, 5});
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Five runs on threads that do not all start (none, maybe), or that find
// no memory for their files: the same hits as one thread.
TEST(ParallelSearchTest, TheSameHitsWhenThreadsRunOutOrFindNoMemory) {
  RandomMessages dump(3);
  const std::string bytes = dump.Make();
  MessageFile file;
  file.Open(std::make_unique<MemorySource>(bytes));
  MessageFile scarce;
  scarce.Open(std::make_unique<NoMemoryOnWorkers>(bytes));
  MessageList messages;
  LoadMessages(file, Settings{}, messages, [] { return false; });
  for (int round = 0; round < 5; ++round) {
    const std::string pattern = dump.Pattern(file, messages);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    for (const int given : {0, 1, 3}) ExpectSameHits(file, messages, pattern, {5}, ThreadsUpTo(given));
    ExpectSameHits(scarce, messages, pattern, {5});
  }
}

// A match placed across the first chunk's end, at every place of a
// 32-byte step: in a shown line, in the line before the separator, at the
// 255-character cut, in the last lines of the file, and in kludge and
// SEEN-BY lines.
TEST(BatchSearchTest, MatchesAcrossTheChunkEnd) {
  struct Case {
    const char* name;
    std::string before;  // from the needle line's start to the needle
    std::string after;   // from the needle's end to the next separator
    bool last;           // the message with the needle ends the file
  };
  const Case cases[] = {
      {"shown line", "x ", " y\r\nclosing\r\n", false},
      {"line before the separator", "x ", "\r\n", false},
      {"CR LF of the needle line split", "", "\r\nz\r\n", false},
      {"ends at column 255", std::string(249, 'x'), "\r\nclosing\r\n", false},
      {"ends past column 255", std::string(250, 'x'), "\r\nclosing\r\n", false},
      {"third line from the file's end", "", "\r\none\r\ntwo", true},
      {"second line from the file's end", "", "\r\none\r\n", true},
      {"0x1A two lines on", "", "\r\none\r\n\x1Atwo\r\n", true},
      {"after a 0x1A", "\x1A", "\r\none\r\ntwo\r\n", true},
      // The line's start on either side of the chunk end.
      {"kludge line", "\x01", " y\r\nclosing\r\n", false},
      {"kludge line, later in it", "\x01MSGID: ", " y\r\nclosing\r\n", false},
      {"SEEN-BY line", "SEEN-BY:", " y\r\nclosing\r\n", false},
      {"SEEN-BY line, later in it", "SEEN-BY: 5020/1 ", " y\r\nclosing\r\n", false},
      {"not quite a SEEN-BY line", "SEEN-BY ", " y\r\nclosing\r\n", false},
  };
  const std::string needle = "NEEDLE";
  const std::string head = "Lead\r\n\x0C\xC4 1\r\nFrom:   A\r\nTo:     B\r\nSubj:   C\r\nDate\r\n";
  const std::string next = "\x0C\xC4 2\r\nFrom:   A\r\nTo:     B\r\nSubj:   C\r\nDate\r\nbody\r\n\r\n";
  TempDir dir;
  for (const Case& c : cases) {
    for (int shift = -20; shift <= 20; ++shift) {
      SCOPED_TRACE(::testing::Message() << c.name << ", shift " << shift);
      // Filler lines up to the needle line, so that the needle starts shift
      // bytes before the end of the first chunk.
      const int64_t needleAt = static_cast<int64_t>(ChunkReader::kChunk) + shift - 3;
      std::string bytes = head;
      while (static_cast<int64_t>(bytes.size() + 200 + c.before.size()) < needleAt) {
        bytes += std::string(98, '.') + "\r\n";
      }
      const size_t gap = static_cast<size_t>(needleAt) - bytes.size() - c.before.size();
      bytes += std::string(gap - 2, '.') + "\r\n" + c.before + "needle" + c.after;
      if (!c.last) bytes += next;
      WriteFile(dir.Path("edge.msg"), bytes);
      MessageFile file;
      ASSERT_TRUE(file.Open(dir.Path("edge.msg")));
      Settings settings;
      MessageList messages;
      LoadMessages(file, settings, messages, [] { return false; });
      ASSERT_EQ(messages.Count(), c.last ? 1 : 2);
      ExpectSameHits(file, messages, needle, {1, 2});
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A dump too large to write for a test: a small one's middle message
// repeated count times, read from memory, each read taking a millisecond
// once slow is set, and finding no memory once noMemory is.
class RepeatedDump : public ByteSource {
 public:
  RepeatedDump(std::string small, int64_t lead, int64_t messageBytes, int64_t count)
      : small_(std::move(small)), lead_(lead), message_(messageBytes), count_(count) {}

  int64_t Size() const override {
    return static_cast<int64_t>(small_.size()) + (count_ - 3) * message_;
  }

  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (noMemory) throw std::bad_alloc();
    size_t n = 0;
    while (n < size && offset + static_cast<int64_t>(n) < Size()) {
      const int64_t v = offset + static_cast<int64_t>(n);
      const size_t from = SmallOffset(v);
      // Up to the end of the small dump's message (or of the small dump).
      const size_t run = std::min(size - n, static_cast<size_t>(message_ - (v - lead_) % message_));
      const size_t piece = std::min(run, small_.size() - from);
      small_.copy(buffer + n, piece, from);
      n += piece;
    }
    return {n, 0};
  }

  std::atomic<bool> slow{false};
  std::atomic<bool> noMemory{false};

 private:
  // Virtual messages 1 to count - 2 all read as message 1 of the small dump.
  size_t SmallOffset(int64_t v) const {
    const int64_t middleEnd = lead_ + (count_ - 1) * message_;
    if (v < lead_ + message_) return static_cast<size_t>(v);
    if (v < middleEnd) return static_cast<size_t>(lead_ + message_ + (v - lead_ - message_) % message_);
    return static_cast<size_t>(v - middleEnd + lead_ + 2 * message_);
  }

  std::string small_;
  int64_t lead_, message_, count_;
};

// 100 000 messages of 1 KiB behind a slow source, indexed without reading
// them: a search that has to use threads.
struct LargeDump {
  static constexpr int kCount = 100000;

  explicit LargeDump(SelectFixture& run) {
    std::string message = "\x0C\xC4 n\r\nFrom:   A\r\nTo:     B\r\nSubj:   C\r\nDate\r\n";
    while (message.size() < 1000) message += "some body text here\r\n";
    message += "\r\n";
    const std::string small = "Lead\r\n" + message + message + message + "end\r\n";
    MessageList three;
    MessageFile file;
    file.Open(std::make_unique<MemorySource>(small));
    LoadMessages(file, run.settings, three, [] { return false; });
    const auto size = static_cast<int64_t>(message.size());
    auto source = std::make_unique<RepeatedDump>(small, 6, size, kCount);
    dump = source.get();
    run.file.Open(std::move(source));
    run.messages = MessageList();
    for (int m = 0; m < kCount; ++m) {
      MessageEntry entry = three.At(m == 0 ? 0 : m == kCount - 1 ? 2 : 1);
      const int64_t shift = (m - (m == 0 ? 0 : m == kCount - 1 ? 2 : 1)) * size;
      entry.startPos = entry.startPos + shift;
      entry.headerPos = entry.headerPos + shift;
      entry.bodyPos = entry.bodyPos + shift;
      run.messages.Append(entry);
    }
    run.view.ShowAll();
    run.Context().ShowPosition();
  }

  RepeatedDump* dump;
};

TEST(ParallelSearchTest, LargeFilesAreSearchedOnThreads) {
  SelectFixture run(Dump({Message("A", "B", "C", {"x"})}));
  LargeDump large(run);
  EXPECT_GT(SearchThreads(run.messages), 1);
  EXPECT_EQ(SearchThreads(SelectFixture(Dump({Message("A", "B", "C", {"x"})})).messages), 1);
  // Every message holds "body"; the threads' runs join up in file order.
  run.keyboard.Type("BODY");
  run.keyboard.Push(pc::kEnter);
  EXPECT_TRUE(SearchCommand(run.Context()));
  const std::vector<int> results = run.Results();
  ASSERT_EQ(results.size(), static_cast<size_t>(LargeDump::kCount));
  for (int m = 0; m < LargeDump::kCount; ++m) ASSERT_EQ(results[static_cast<size_t>(m)], m);
}

// Esc in the box stops every thread at once (the last message of each run
// is never reached) and asks the question a single thread asks.
TEST(ParallelSearchTest, EscStopsEveryThread) {
  SelectFixture run(Dump({Message("A", "B", "C", {"x"})}));
  LargeDump large(run);
  for (int m = 0; m < run.messages.Count(); ++m) run.messages.At(m).flags = kHitFlag;
  large.dump->slow = true;
  run.keyboard.Type("absent");
  run.keyboard.Push(pc::kEnter);
  run.keyboard.Push(pc::kEsc);
  EXPECT_FALSE(SearchCommand(run.Context()));
  const std::string question = "Search aborted :-( Once again ? (Y/n)";
  EXPECT_EQ(run.barAtEnd.substr(0, question.size()), question);
  EXPECT_EQ(run.view.Results(), nullptr);
  EXPECT_TRUE(run.messages.At(LargeDump::kCount - 1).IsHit()) << "a thread ran to its end";
}

// A search whose reads find no memory, on the threads and on the calling
// thread after them: the pass ends and says so.
TEST(ParallelSearchTest, ASearchThatFindsNoMemoryEndsWithAQuestionThatSaysSo) {
  SelectFixture run(Dump({Message("A", "B", "C", {"x"})}));
  LargeDump large(run);
  large.dump->noMemory = true;
  run.keyboard.Type("absent");
  run.keyboard.Push(pc::kEnter);
  EXPECT_FALSE(SearchCommand(run.Context()));
  const std::string question = "Out of memory :-( Once again ? (Y/n)";
  EXPECT_EQ(run.barAtEnd.substr(0, question.size()), question);
  EXPECT_EQ(run.view.Results(), nullptr);
}

}  // namespace
}  // namespace tamrix::testing
