#include "search/field_selector.h"

#include <gtest/gtest.h>

#include <vector>

#include "msgbase/link_threads.h"
#include "msgbase/loader.h"
#include "msgbase/parallel_load.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Senders, recipients and subjects that are equal only as field values:
// case, leading blanks, "Re:" prefixes, the Cyrillic EN and Latin H, the
// 25- and 50-character cuts, empty fields, long header lines.
std::string Varied() {
  const std::string longSubject = "A subject that is longer than fifty characters, by far";
  return Dump({
      Message("Sysop", "All", "Re: Re: Meeting", {"0"}),
      Message("SYSOP", "Ivan", "Meeting", {"1"}),
      Message("  sysop", "Olga", "x", {"2"}),
      Message("Ivan", "ivan", "RE: meeting", {"3"}),
      Message("\x8D\xA8\xAA", "\xAD\xA8\xAA", "re:meeting", {"4"}),  // Cyrillic "Ник"
      Message("Hik", "HIK", longSubject + " one", {"5"}),
      Message("Alexander Alexandrovich Pushkin", "", longSubject + " two", {"6"}),
      Message("Alexander Alexandrovich PuXXXX", "", "", {"7"}),
      Message("Alexander Alexandrovich", "", "x", {"8"}),
      // Header lines past the bytes a check reads first, and a CR as the
      // last of them (its LF after).
      Message(std::string(600, 'L'), "All", "x", {"9"}),
      Message(std::string(600, 'l') + "x", "Olga", "x", {"10"}),
      Message(std::string(503, 'M'), "ivan", "x", {"11"}),
  });
}

// The messages whose field value equals message of's, read from the file.
std::vector<int> ByDefinition(FieldKind kind, SelectFixture& run, int of) {
  const std::string value = FieldValue(kind, run.messages.At(of), run.file, run.settings);
  std::vector<int> selected;
  for (int m = 0; m < run.messages.Count(); ++m) {
    if (FieldValue(kind, run.messages.At(m), run.file, run.settings) == value) selected.push_back(m);
  }
  return selected;
}

std::vector<int> Selected(FieldKind kind, const MessageList& messages, int of, SelectFixture& run) {
  FieldSelector selector(kind, messages, of, run.file, run.settings);
  std::vector<int> selected;
  for (int m = 0; m < messages.Count(); ++m) {
    if (selector.Matches(m)) selected.push_back(m);
  }
  return selected;
}

// The same selections from the keys and links, from the headers alone (no
// keys, threads not all linked), and from keys that all collide.
TEST(FieldSelectorTest, KeysLinksAndHeadersSelectTheSameMessages) {
  SelectFixture run(Varied());
  ASSERT_TRUE(run.messages.HasFieldKeys());
  LinkThreads(run.messages, run.file, run.settings, [] { return false; });
  ASSERT_TRUE(run.messages.ThreadsLinked());
  MessageList bare;
  MessageList colliding;
  for (int m = 0; m < run.messages.Count(); ++m) {
    bare.Append(run.messages.At(m));
    colliding.Append(run.messages.At(m));
    colliding.AppendFieldKeys(FieldKeys::kHashBit | 42, FieldKeys::kHashBit | 42);
  }
  for (const FieldKind kind : {FieldKind::From, FieldKind::To, FieldKind::Subj}) {
    for (int of = 0; of < run.messages.Count(); ++of) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " of " << of);
      const std::vector<int> expected = ByDefinition(kind, run, of);
      EXPECT_EQ(Selected(kind, run.messages, of, run), expected);
      EXPECT_EQ(Selected(kind, bare, of, run), expected);
      EXPECT_EQ(Selected(kind, colliding, of, run), expected);
    }
  }
}

// Keys are taken while the From and To lines lie in the header block;
// beyond it the headers decide, with the same selection.
TEST(FieldSelectorTest, FieldsBeyondTheHeaderBlockAreReadFromTheFile) {
  for (const uint8_t headerLines : {1, 0}) {  // To is the block's last line, then outside it
    SelectFixture run(Varied());
    run.settings.headerLines = headerLines;
    run.messages = MessageList();
    LoadMessages(run.file, run.settings, run.messages, [] { return false; });
    EXPECT_EQ(run.messages.HasFieldKeys(), headerLines == 1);
    for (const FieldKind kind : {FieldKind::From, FieldKind::To}) {
      EXPECT_EQ(Selected(kind, run.messages, 0, run), ByDefinition(kind, run, 0));
      EXPECT_EQ(Selected(kind, run.messages, 4, run), ByDefinition(kind, run, 4));
    }
  }
}

// More different senders and recipients than a key table numbers: the
// values met after it ran full keep hash keys. "Echo" is met early and
// again late, where a part of a split load has a full table of its own.
constexpr int kCrowd = 3 * static_cast<int>(FieldKeys::kMaxNumbers);
constexpr int kEchoLate = kCrowd - 2;
constexpr int kLate = kCrowd - 5;  // "Late" here and at kLate + 2

std::string Crowded() {
  std::vector<std::string> messages;
  for (int m = 0; m < kCrowd; ++m) {
    const std::string poster = "Poster " + std::to_string(m);
    std::string from = m % 4 == 0 ? "Sysop" : poster;
    if (m == 1 || m == kEchoLate) from = "Echo";
    if (m == kLate || m == kLate + 2) from = "Late";
    messages.push_back(Message(from, m % 2 == 0 ? "All" : "Reader " + std::to_string(m), "x", {}));
  }
  return Dump(messages);
}

TEST(FieldSelectorTest, ValuesBeyondTheKeyTableSelectAsInOneScanWhenTheLoadIsSplit) {
  SelectFixture run(Crowded());
  MessageList split;
  LoadInParts(run.file, run.settings, split, {}, 2, 65536);
  ASSERT_EQ(split.Count(), run.messages.Count());
  const auto isNumber = [](const MessageList& messages, int m) {
    return FieldKeys::IsNumber(messages.FieldKeyOf(FieldKind::From, m));
  };
  // One scan: numbers until the table is full, hash keys after it for the
  // values met only then ("Sysop" keeps its number). Split: "Echo" has its
  // number early and a hash key late, from the second part.
  ASSERT_TRUE(isNumber(run.messages, 1));
  ASSERT_FALSE(isNumber(run.messages, kLate));
  ASSERT_TRUE(isNumber(run.messages, kCrowd - 4));
  ASSERT_TRUE(isNumber(split, 1));
  ASSERT_FALSE(isNumber(split, kEchoLate));
  for (const FieldKind kind : {FieldKind::From, FieldKind::To}) {
    for (const int of : {0, 1, 3, kLate, kEchoLate, kCrowd - 1}) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " of " << of);
      const std::vector<int> expected = ByDefinition(kind, run, of);
      EXPECT_EQ(Selected(kind, run.messages, of, run), expected);
      EXPECT_EQ(Selected(kind, split, of, run), expected);
    }
  }
}

}  // namespace
}  // namespace tamrix::testing
