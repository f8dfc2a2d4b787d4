#include "msgbase/parallel_load.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/index_scanner.h"
#include "msgbase/link_threads.h"
#include "support/held_copy.h"
#include "support/memory_source.h"
#include "support/scarce_threads.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::TempDir;
using testing::ThreadsUpTo;

const std::string kSep = "\x0C\xC4";

struct Indexed {
  std::vector<std::vector<int64_t>> entries;  // every field of every entry, links included
  std::vector<std::pair<uint32_t, uint32_t>> fieldKeys;  // From, To
  std::vector<std::pair<uint64_t, uint64_t>> replyKeys;  // MSGID, REPLY
  bool aborted = false;
  bool linksMade = false;
};

Indexed Collect(MessageList& messages, bool aborted) {
  Indexed indexed;
  indexed.aborted = aborted;
  indexed.linksMade = messages.LinksMade();
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& e = messages.At(i);
    indexed.entries.push_back(
        {e.startPos, e.headerPos, e.bodyPos, e.bodyLines, e.prevInThread, e.nextInThread, e.flags});
    if (messages.HasFieldKeys()) {
      indexed.fieldKeys.emplace_back(messages.FieldKeyOf(FieldKind::From, i),
                                     messages.FieldKeyOf(FieldKind::To, i));
    }
    if (messages.HasReplyKeys()) {
      indexed.replyKeys.emplace_back(messages.ReplyKeysOf(i).msgId, messages.ReplyKeysOf(i).reply);
    }
  }
  return indexed;
}

Indexed WholeScan(MessageFile& file, const Settings& settings) {
  MessageList messages;
  const bool aborted = IndexScanner(file, settings).Scan(messages, {});
  if (messages.HasSubjectNumbers()) LinkBySubjectNumbers(messages);
  return Collect(messages, aborted);
}

Indexed InParts(MessageFile& file, const Settings& settings, int parts, int64_t partBytes,
                const ThreadStarter& starter = StartThread) {
  MessageList messages;
  const bool aborted = LoadInParts(file, settings, messages, {}, parts, partBytes, starter);
  return Collect(messages, aborted);
}

// Messages of random length with every kind of line end, some separators
// inside header blocks, long lines and runs of empty lines.
std::string Generated(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  constexpr std::string_view kEnds[] = {"\r\n", "\r", "\n", "\r\n"};
  const char* subjects[] = {"Subj:   Hello", "Subj:   Re: hello", "Subj:   Other", "Subj:"};
  std::string bytes = "lead\r\n";
  while (bytes.size() < size) {
    const std::string_view end = kEnds[random() % 4];
    bytes += kSep + " msg" + std::string(end) + "From:   A" + std::string(end);
    if (random() % 7 == 0) bytes += kSep + " in the header" + std::string(end);
    bytes += "To:     B" + std::string(end) + subjects[random() % 4] + std::string(end);
    bytes += "date" + std::string(end);
    const size_t lines = random() % 40;
    for (size_t k = 0; k < lines; ++k) {
      const size_t length = random() % 23 == 0 ? 5000 + random() % 100000 : random() % 80;
      bytes.append(length, static_cast<char>('a' + random() % 26));
      bytes += end;
    }
  }
  return bytes;
}

// Messages whose bodies mostly open with MSGID and REPLY kludge lines,
// some of them longer than the part of a body the keys are taken from.
std::string WithReplyKludges(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  std::string bytes = "lead\r\n";
  while (bytes.size() < size) {
    bytes += kSep + " msg\r\nFrom:   A\r\nTo:     B\r\nSubj:   S\r\ndate\r\n";
    if (random() % 4 != 0) bytes += "\x01MSGID: 2:5020/" + std::to_string(random() % 100) + "\r\n";
    if (random() % 4 != 0) {
      bytes += "\x01REPLY: " + std::string(random() % 9 == 0 ? 6000 : 1, ' ') +
               std::to_string(random() % 100) + "\r\n";
    }
    const size_t lines = random() % 30;
    for (size_t k = 0; k < lines; ++k) bytes += std::string(random() % 70, 'a') + "\r\n";
  }
  return bytes;
}

// Messages of seven header lines whose subjects come from a large pool, and
// in some header blocks what looks like a message of its own: a part that
// begins there takes it for one, with a subject that a later part may be
// the first to give a message of the file.
std::string WithMessagesInHeaders(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  const auto subject = [&] { return "Subj:   Topic " + std::to_string(random() % 300) + "\r\n"; };
  std::string bytes = "lead\r\n";
  while (bytes.size() < size) {
    bytes += kSep + " msg\r\nFrom:   A\r\nTo:     B\r\n" + subject();
    if (random() % 3 == 0) {
      bytes += kSep + " in the header\r\nFrom:   C\r\nTo:     D\r\n" + subject();
    } else {
      bytes += "x\r\ny\r\nz\r\nw\r\n";
    }
    const size_t lines = random() % 30;
    for (size_t k = 0; k < lines; ++k) bytes += std::string(random() % 70, 'a') + "\r\n";
  }
  return bytes;
}

// A message whose header block holds, right at offset 4096, what looks like
// a message with a subject that no earlier message has, and that a later
// message has after another new one: a part from 4096 takes the look-alike
// for a message of its own.
std::string LookAlikeAtAPartEdge() {
  const auto message = [](const std::string& subject, size_t bodyBytes) {
    return kSep + " m\r\nFrom:   A\r\nTo:     B\r\nSubj:   " + subject +
           "\r\n1\r\n2\r\n3\r\n4\r\n" + std::string(bodyBytes, 'b') + "\r\n";
  };
  std::string bytes = "lead\r\n" + message("First", 0);
  const std::string head = kSep + " m\r\nFrom:   A\r\nx\r\n";
  bytes += message("First", 4096 - bytes.size() - head.size() - message("First", 0).size());
  bytes += head + kSep + " look-alike\r\nFrom:   C\r\nTo:     D\r\nSubj:   Unique\r\ny\r\nz\r\n";
  for (int k = 0; k < 9; ++k) bytes += "body\r\n";  // beyond both header blocks
  bytes += message("Second", 10) + message("Unique", 10);
  while (bytes.size() < 9000) bytes += message("First", 100);
  return bytes;
}

// Random bytes that favour line ends and the separator's bytes.
std::string Hostile(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  const char favoured[] = {'\r', '\n', '\x0C', '\xC4', 'a', ' '};
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = random() % 3 == 0 ? static_cast<char>(random()) : favoured[random() % 6];
    if (c == '\x1A') c = '\n';
  }
  return bytes;
}

TEST(ParallelLoadTest, TheSameIndexAsOneScan) {
  TempDir dir;
  Settings noHeader;
  noHeader.headerLines = 0;
  Settings longHeader;
  longHeader.headerLines = 255;
  Settings emptySeparator;
  emptySeparator.separator = "";
  Settings neverMatches;
  neverMatches.separator = "x\r";
  Settings sevenHeaderLines;
  sevenHeaderLines.headerLines = 7;
  Settings subjectBeyondHeader;
  subjectBeyondHeader.fieldOffset = 5;
  const std::string endMark = Generated(3, 1 << 20) + "\x1A" + Generated(4, 1 << 19);
  // A body over many parts, each of which finds no message of its own.
  std::string longBody = Generated(10, 1 << 18) + kSep + " long\r\nFrom:   A\r\nTo:     B\r\n" +
                         "Subj:   Hello\r\ndate\r\n";
  for (int k = 0; k < 60000; ++k) longBody += k % 3 == 0 ? "body line\r" : "body line\r\n";
  const std::string lastBody = longBody;
  longBody += Generated(11, 1 << 18);
  const struct {
    const char* name;
    std::string bytes;
    Settings settings;
  } cases[] = {
      {"generated", Generated(1, 3 << 20), Settings{}},
      {"generated, no header lines", Generated(2, 2 << 20), noHeader},
      {"generated, 255 header lines", Generated(2, 2 << 20), longHeader},
      {"end mark in the middle", endMark, Settings{}},
      {"hostile", Hostile(5, 2 << 20), Settings{}},
      {"hostile, 255 header lines", Hostile(6, 2 << 20), longHeader},
      {"hostile, empty separator", Hostile(7, 1 << 20), emptySeparator},
      {"separator that matches no line", Generated(8, 1 << 20), neverMatches},
      {"subject beyond the header block", Generated(9, 1 << 20), subjectBeyondHeader},
      {"messages within header blocks", WithMessagesInHeaders(12, 1 << 20), sevenHeaderLines},
      {"a look-alike message at a part's edge", LookAlikeAtAPartEdge(), sevenHeaderLines},
      {"one line of zeros", std::string(1 << 20, '\0'), Settings{}},
      {"reply kludges", WithReplyKludges(14, 1 << 20), Settings{}},
      {"a body longer than the parts", longBody, Settings{}},
      {"a body that runs to the end", Generated(12, 1 << 18) + longBody, neverMatches},
      {"a last body without a line end", lastBody + "last", Settings{}},
      {"a last body with a line end", lastBody + "last\n", Settings{}},
      {"a long body cut by an end mark", lastBody + "x\x1A" + Generated(13, 1 << 16), Settings{}},
  };
  for (const auto& c : cases) {
    MessageFile file;
    ASSERT_TRUE(file.Open(dir.Write("parts.msg", c.bytes)));
    const Indexed whole = WholeScan(file, c.settings);
    for (const int parts : {2, 3, 7, 16}) {
      for (const int64_t partBytes : {int64_t{4096}, int64_t{65536}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.name << ", " << parts << " parts of at least " << partBytes << " bytes");
        const Indexed split = InParts(file, c.settings, parts, partBytes);
        EXPECT_FALSE(split.aborted);
        ASSERT_EQ(split.entries.size(), whole.entries.size());
        EXPECT_EQ(split.entries, whole.entries);
        EXPECT_EQ(split.linksMade, whole.linksMade);
        EXPECT_EQ(split.fieldKeys, whole.fieldKeys);
        EXPECT_EQ(split.replyKeys, whole.replyKeys);
      }
    }
    SCOPED_TRACE(::testing::Message() << c.name << ", held in memory");
    MessageFile held;
    held.Open(testing::HeldCopy(c.bytes));
    const Indexed split = InParts(held, c.settings, 7, 4096);
    EXPECT_EQ(split.entries, whole.entries);
    EXPECT_EQ(split.fieldKeys, whole.fieldKeys);
    EXPECT_EQ(split.replyKeys, whole.replyKeys);
  }
}

TEST(ParallelLoadTest, AFailedReadEndsTheDataWhereOneScanEndsIt) {
  const std::string bytes = Generated(11, 3 << 20);
  for (const int64_t failFrom : {int64_t{5000}, int64_t{1} << 20, int64_t{(2 << 20) + 777}}) {
    SCOPED_TRACE(failFrom);
    const auto open = [&](MessageFile& file) {
      auto source = std::make_unique<testing::MemorySource>(bytes);
      source->failFrom = failFrom;
      file.Open(std::move(source));
    };
    MessageFile one;
    open(one);
    MessageList wholeMessages;
    const Settings settings;  // outlives the scanner, which refers to it
    IndexScanner scanner(one, settings);
    ASSERT_FALSE(scanner.Scan(wholeMessages, {}));
    LinkBySubjectNumbers(wholeMessages);
    const Indexed whole = Collect(wholeMessages, false);
    EXPECT_EQ(one.ReadError(), EIO);
    for (const int parts : {3, 7}) {
      MessageFile split;
      open(split);
      EXPECT_EQ(InParts(split, settings, parts, 65536).entries, whole.entries) << parts;
      EXPECT_EQ(split.ReadError(), EIO) << parts;
    }
  }
}

// Fails every read made on the thread that made it: a part's second scan
// runs on the loading thread, the first scans on threads of their own, so
// the part's bytes read differently the second time (a read that fails
// only when tried again).
class FailsOnThisThread : public testing::MemorySource {
 public:
  using MemorySource::MemorySource;
  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
    if (std::this_thread::get_id() == owner_) return {0, EIO};
    return MemorySource::ReadAt(offset, buffer, size);
  }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

TEST(ParallelLoadTest, ASecondScanThatReadsNothingEndsTheData) {
  Settings settings;
  settings.headerLines = 7;
  const auto message = [](size_t bodyBytes) {
    return kSep + " m\r\nFrom:   A\r\nTo:     B\r\nSubj:   S\r\n1\r\n2\r\n3\r\n4\r\n" +
           std::string(bodyBytes, 'b') + "\r\n";
  };
  // The second part begins at a separator-like line in the header block of
  // the first part's last message, whose header takes the next message's
  // separator line in turn: the second part is scanned again from there.
  std::string bytes = "lead\r\n";
  const std::string head = kSep + " m\r\nFrom:   A\r\n";
  bytes += message(4096 - bytes.size() - head.size() - message(0).size());
  bytes += head + kSep + " look\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\nbody\r\n";
  while (bytes.size() < 9000) bytes += message(100);
  MessageFile file;
  file.Open(std::make_unique<FailsOnThisThread>(bytes));
  MessageList messages;
  int polls = 0;  // a load that waits for ever is stopped, and fails here
  EXPECT_FALSE(LoadInParts(
      file, settings, messages, [&polls] { return ++polls > 2000; }, 2, 4096));
  EXPECT_EQ(messages.Count(), 2);
  EXPECT_EQ(file.ReadError(), EIO);
}

TEST(ParallelLoadTest, AnAbortWhileThePartsAreScannedStopsTheLoad) {
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("parts.msg", Generated(10, 4 << 20))));
  MessageList messages;
  EXPECT_TRUE(LoadInParts(
      file, Settings{}, messages, [] { return true; }, 4, 65536));
}

// Seven parts, whose scans, lookups and links ask for threads in turn: with
// none, or fewer than the scans want, the scans run on those that start
// or on the loading thread; with more, some lookups get threads and the
// rest run on the loading thread.
TEST(ParallelLoadTest, TheSameIndexWhenThreadsRunOut) {
  TempDir dir;
  Settings sevenHeaderLines;
  sevenHeaderLines.headerLines = 7;
  const struct {
    const char* name;
    std::string bytes;
    Settings settings;
  } cases[] = {
      {"generated", Generated(1, 3 << 20), Settings{}},
      {"messages within header blocks", WithMessagesInHeaders(12, 1 << 20), sevenHeaderLines},
  };
  for (const auto& c : cases) {
    MessageFile file;
    ASSERT_TRUE(file.Open(dir.Write("parts.msg", c.bytes)));
    const Indexed whole = WholeScan(file, c.settings);
    for (const int given : {0, 1, 3, 7, 9}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << given << " threads given");
      const Indexed split = InParts(file, c.settings, 7, 65536, ThreadsUpTo(given));
      EXPECT_FALSE(split.aborted);
      EXPECT_EQ(split.entries, whole.entries);
      EXPECT_EQ(split.linksMade, whole.linksMade);
      EXPECT_EQ(split.fieldKeys, whole.fieldKeys);
    }
  }
}

TEST(ParallelLoadTest, AnAbortStopsTheScansOnTheLoadingThread) {
  auto source = std::make_unique<testing::MemorySource>(Generated(10, 4 << 20));
  source->readDelay = std::chrono::milliseconds(2);  // so that a poll comes before the end
  MessageFile file;
  file.Open(std::move(source));
  MessageList messages;
  int polls = 0;
  EXPECT_TRUE(LoadInParts(
      file, Settings{}, messages, [&polls] { return ++polls == 2; }, 4, 65536, ThreadsUpTo(0)));
  EXPECT_EQ(polls, 2);
}

TEST(ParallelLoadTest, AScanThatFindsNoMemoryIsThrownOnTheLoadingThread) {
  MessageFile file;
  file.Open(std::make_unique<testing::NoMemoryOnWorkers>(Generated(13, 1 << 20)));
  MessageList messages;
  EXPECT_THROW(LoadInParts(file, Settings{}, messages, {}, 4, 65536), std::bad_alloc);
}

}  // namespace
}  // namespace tamrix
