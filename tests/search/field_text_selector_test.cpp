#include "search/field_text_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/link_threads.h"
#include "msgbase/loader.h"
#include "search/select_fixture.h"
#include "support/scarce_threads.h"

namespace tamrix::testing {
namespace {

// Fields equal only as values (case, "Re:", the cuts), a thread whose
// messages lie apart, values beyond the bytes a quick read takes, and
// more senders than the key table numbers, so that late ones keep hash
// keys.
std::string Mixed() {
  std::vector<std::string> messages = {
      Message("Sysop", "All", "Re: Re: Meeting", {"0"}),
      Message("SYSOP", "Ivan Petrov", "Meeting", {"1"}),
      Message("Ivan", "ivan", "Other", {"2"}),
      Message(std::string(600, 'L') + "x", "All", "RE: meeting", {"3"}),
      Message("Alexander Alexandrovich Pushkin", "", "A subject longer than fifty characters, by far one", {"4"}),
  };
  for (int m = 0; m < static_cast<int>(FieldKeys::kMaxNumbers) + 40; ++m) {
    messages.push_back(Message("Poster " + std::to_string(m), m % 3 == 0 ? "All" : "Sysop",
                               m % 5 == 0 ? "Re: Other" : "Topic " + std::to_string(m % 7), {}));
  }
  return Dump(messages);
}

// The messages whose field value holds pattern, each value read.
std::vector<int> ByDefinition(FieldKind kind, SelectFixture& run, const std::string& pattern) {
  const SkipTable table = BuildSkipTable(pattern);
  std::vector<int> selected;
  for (int m = 0; m < run.messages.Count(); ++m) {
    const std::string value = FieldValue(kind, run.messages.At(m), run.file, run.settings);
    if (FindFolded(value, table, pattern) != -1) selected.push_back(m);
  }
  return selected;
}

// threads 0: no read ahead.
std::vector<int> Selected(FieldKind kind, const MessageList& messages, SelectFixture& run,
                          const std::string& pattern, int threads,
                          const ThreadStarter& starter = StartThread) {
  const SkipTable table = BuildSkipTable(pattern);
  FieldTextSelector selector(kind, pattern, table, messages, run.file, run.settings);
  if (threads > 0) {
    EXPECT_TRUE(selector.ReadAhead(threads, [] { return false; }, starter));
  }
  std::vector<int> selected;
  for (int m = 0; m < messages.Count(); ++m) {
    if (selector.Matches(m)) selected.push_back(m);
  }
  return selected;
}

// From the keys and the thread links, from the headers alone (no keys,
// threads not linked), each with and without reading ahead on threads,
// and with threads that cannot start: the same messages.
TEST(FieldTextSelectorTest, KeysLinksAndHeadersSelectTheSameMessagesReadAheadOrNot) {
  SelectFixture run(Mixed());
  LinkThreads(run.messages, run.file, run.settings, [] { return false; });
  ASSERT_TRUE(run.messages.HasFieldKeys());
  ASSERT_TRUE(run.messages.ThreadsLinked());
  ASSERT_FALSE(FieldKeys::IsNumber(run.messages.FieldKeyOf(FieldKind::From, run.messages.Count() - 1)));
  MessageList bare;
  for (int m = 0; m < run.messages.Count(); ++m) bare.Append(run.messages.At(m));
  const std::vector<std::pair<FieldKind, std::string>> asked = {
      {FieldKind::From, "SYSOP"},   {FieldKind::From, "POSTER 41"}, {FieldKind::From, "LX"},
      {FieldKind::From, "PUSHKIN"}, {FieldKind::To, "IVAN"},        {FieldKind::To, "ALL"},
      {FieldKind::Subj, "MEETING"}, {FieldKind::Subj, "OTHER"},     {FieldKind::Subj, "BY FAR"},
      {FieldKind::Subj, "TOPIC 3"}, {FieldKind::Subj, "NOWHERE"},
  };
  for (const auto& [kind, pattern] : asked) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " " << pattern);
    const std::vector<int> expected = ByDefinition(kind, run, pattern);
    for (const MessageList* messages : {&run.messages, &bare}) {
      EXPECT_EQ(Selected(kind, *messages, run, pattern, 0), expected);
      EXPECT_EQ(Selected(kind, *messages, run, pattern, 3), expected);
      EXPECT_EQ(Selected(kind, *messages, run, pattern, 3, ThreadsUpTo(0)), expected);
    }
  }
}

TEST(FieldTextSelectorTest, AnAbortStopsTheReadAhead) {
  SelectFixture run(Mixed());
  const SkipTable table = BuildSkipTable("SYSOP");
  FieldTextSelector selector(FieldKind::From, "SYSOP", table, run.messages, run.file, run.settings);
  EXPECT_FALSE(selector.ReadAhead(2, [] { return true; }));
}

}  // namespace
}  // namespace tamrix::testing
