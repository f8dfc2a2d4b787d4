#include "msgbase/link_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/join_lines.h"
#include "msgbase/loader.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::TempDir;

using Links = std::vector<std::pair<int, int>>;  // prevInThread, nextInThread

// The linking pass as a direct transcription: each thread head compares
// its subject with every later message's.
void QuadraticLinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                          const AbortPoll& poll) {
  const int n = messages.Count();
  std::vector<std::string> subjects;
  for (int i = 0; i < n; ++i) {
    subjects.push_back(FieldValue(FieldKind::Subj, messages.At(i), file, settings));
    if (poll()) return;
  }
  int i = 0;
  do {
    if (messages.At(i).prevInThread == -1) {
      int last = i;
      int j = i + 1;
      while (j <= n - 1) {
        while (j <= n - 1 && subjects[j] != subjects[i]) ++j;
        if (j > n - 1) break;
        messages.At(j).prevInThread = static_cast<int32_t>(last);
        messages.At(last).nextInThread = static_cast<int32_t>(j);
        last = j;
        ++j;
      }
    }
    ++i;
    if (poll()) break;
  } while (i < n - 1);
}

Links LinksOf(const MessageList& messages) {
  Links links;
  for (int i = 0; i < messages.Count(); ++i) {
    links.emplace_back(messages.At(i).prevInThread, messages.At(i).nextInThread);
  }
  return links;
}

// A dump of one message per Subj line, loaded.
struct Dump {
  // headerLines below 2 puts the Subj line beyond the header block, where
  // the loader takes no subjects.
  explicit Dump(const std::vector<std::string>& subjLines, uint8_t headerLines = 3) {
    settings.headerLines = headerLines;
    std::vector<std::string> lines = {"lead"};
    for (const std::string& subj : subjLines) {
      lines.insert(lines.end(), {"\x0C\xC4", "From:   A", "To:     B", subj, "date", "body", ""});
    }
    loaded = file.Open(dir.Write("threads.msg", JoinLines(lines))) &&
             !LoadMessages(file, settings, messages, {}) &&
             messages.Count() == static_cast<int>(subjLines.size());
  }
  // Links with the pass under test, aborting at poll abortAt (never when
  // 0); returns the links and counts the polls made.
  Links Link(int abortAt, int& polls) {
    MessageList copy = messages;
    polls = 0;
    LinkThreads(copy, file, settings, [&] { return ++polls == abortAt; });
    return LinksOf(copy);
  }
  Links Reference(int abortAt, int& polls) {
    MessageList copy = messages;
    for (int i = 0; i < copy.Count(); ++i) {  // unlinked, as the model starts
      copy.At(i).prevInThread = -1;
      copy.At(i).nextInThread = -1;
    }
    polls = 0;
    QuadraticLinkThreads(copy, file, settings, [&] { return ++polls == abortAt; });
    return LinksOf(copy);
  }
  TempDir dir;
  Settings settings;
  MessageFile file;
  MessageList messages;
  bool loaded = false;
};

TEST(LinkThreadsTest, Threads) {
  const std::string x50(50, 'x');
  const struct {
    const char* name;
    std::vector<std::string> subjects;
    Links links;
  } cases[] = {
      {"one message", {"Subj:   Hello"}, {{-1, -1}}},
      {"re prefixes",
       {"Subj:   Hello", "Subj:   Re: hello", "Subj:   RE: Re:   HELLO"},
       {{-1, 1}, {0, 2}, {1, -1}}},
      {"interleaved",
       {"Subj:   A", "Subj:   B", "Subj:   A", "Subj:   B"},
       {{-1, 2}, {-1, 3}, {0, -1}, {1, -1}}},
      {"longer subject differs", {"Subj:   Hello", "Subj:   Hello world"}, {{-1, -1}, {-1, -1}}},
      {"first 50 characters decide",
       {"Subj:   " + x50 + "1", "Subj:   " + x50 + "2"},
       {{-1, 1}, {0, -1}}},
      {"short and empty subjects are one thread",
       {"Subj:", "Subj:   x", "Subj:   ", "Subj:   Re:"},
       {{-1, 2}, {-1, -1}, {0, 3}, {2, -1}}},
      {"blank at fieldColumn keeps RE:",
       {"Subj:   x", "Subj:    Re: x", "Subj:   Re: x"},
       {{-1, 2}, {-1, -1}, {0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dump dump(c.subjects);
    ASSERT_TRUE(dump.loaded);
    int polls = 0;
    EXPECT_EQ(dump.Link(0, polls), c.links);
    const int n = static_cast<int>(c.subjects.size());
    EXPECT_EQ(polls, n + std::max(1, n - 1));  // per message, then per index
  }
}

// Subj lines drawn from a few subjects with prefixes and case changes that
// normalise away, and some that do not (a blank at fieldColumn, "RE :").
std::vector<std::string> RandomSubjects(int count, unsigned seed) {
  const char* bases[] = {"Modem", "modem", "Editor setup", "\xAF\xE0\xA8\xA2\xA5\xE2", "", "x"};
  const char* prefixes[] = {"", "", "Re: ", "RE:", "re:  Re: ", " Re: ", "RE : ", "Re:\t"};
  std::mt19937 random(seed);
  std::vector<std::string> subjects;
  for (int i = 0; i < count; ++i) {
    subjects.push_back(std::string("Subj:   ") + prefixes[random() % 8] + bases[random() % 6]);
  }
  return subjects;
}

TEST(LinkThreadsTest, SameLinksAsComparingEveryPairWithAbortsInBothPhases) {
  for (const int n : {1, 2, 3, 40, 500, 3000}) {
    for (const uint8_t headerLines : {3, 1}) {
      Dump dump(RandomSubjects(n, static_cast<unsigned>(n)), headerLines);
      ASSERT_TRUE(dump.loaded);
      const int phase2 = std::max(1, n - 1);
      // 0: no abort; then the first, a middle and the last poll of each phase.
      for (const int abortAt : {0, 1, (n + 1) / 2, n, n + 1, n + (phase2 + 1) / 2, n + phase2}) {
        SCOPED_TRACE(::testing::Message() << n << " messages, abort at poll " << abortAt);
        int polls = 0;
        int referencePolls = 0;
        const Links links = dump.Link(abortAt, polls);
        EXPECT_EQ(links, dump.Reference(abortAt, referencePolls));
        EXPECT_EQ(polls, referencePolls);
        if (abortAt >= 1 && abortAt <= n) {
          EXPECT_EQ(links, Links(static_cast<size_t>(n), {-1, -1}));
        }
      }
    }
  }
}

TEST(LinkThreadsTest, AbortInPhaseTwoCompletesTheThreadsWhoseHeadHadItsTurn) {
  Dump dump({"Subj:   A", "Subj:   B", "Subj:   A", "Subj:   C", "Subj:   B", "Subj:   C"});
  ASSERT_TRUE(dump.loaded);
  int polls = 0;
  // Poll 7 follows message 0's turn: A is linked in full, B and C not.
  EXPECT_EQ(dump.Link(7, polls), (Links{{-1, 2}, {-1, -1}, {0, -1}, {-1, -1}, {-1, -1}, {-1, -1}}));
  EXPECT_EQ(polls, 7);
}

}  // namespace
}  // namespace tamrix
