// The search, the filters and saving on a dump whose messages are in
// pages of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "msgbase/link_threads.h"
#include "platform/cp866.h"
#include "search/field_selector.h"
#include "search/match_lines.h"
#include "search/message_search.h"
#include "search/message_writer.h"
#include "search/output_file.h"
#include "search/parallel_search.h"
#include "search/select_fixture.h"

namespace tamrix {
namespace {

using testing::Dump;
using testing::Message;
using testing::SelectFixture;

// "Женя" and "Привет" in CP866, UTF-8 and CP1251.
const std::string kName866 = "\x86\xA5\xAD\xEF";
const std::string kNameUtf8 = "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F";
const std::string kName1251 = "\xC6\xE5\xED\xFF";
const std::string kWord866 = "\x8F\xE0\xA8\xA2\xA5\xE2";
const std::string kWordUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kWord1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kChrsUtf8 = "\x01" "CHRS: UTF-8 4";
const std::string kChrs1251 = "\x01" "CHRS: CP1251 2";

// Message 0 in CP866, 1 in UTF-8 and 3 in CP1251 as their kludges say; 2
// in UTF-8 without a kludge, so read as CP866.
const std::vector<std::string> kMessages = {
    Message(kName866, "All", kWord866, {"Hello", kWord866 + "!"}),
    Message(kNameUtf8, "All", kWordUtf8, {kChrsUtf8, "Hello", kWordUtf8 + "!"}),
    Message(kNameUtf8, "All", kWordUtf8, {"Hello", kWordUtf8 + "!"}),
    Message(kName1251, "All", "Re: " + kWord1251, {kChrs1251, kWord1251}),
};

std::vector<int> Hits(const MessageList& messages) {
  std::vector<int> hits;
  for (int i = 0; i < messages.Count(); ++i) {
    if (messages.At(i).IsHit()) hits.push_back(i);
  }
  return hits;
}

TEST(PageSearchTest, AWordIsFoundInTheTextConvertedFromTheMessagesPage) {
  SelectFixture f(Dump(kMessages));
  // In small letters: "привет".
  const std::string pattern = FoldString("\xAF\xE0\xA8\xA2\xA5\xE2");
  const SkipTable skipTable = BuildSkipTable(pattern);
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(SearchMessages(f.messages, f.file, pattern, skipTable, {}, {}, threads), 3);
    EXPECT_EQ(Hits(f.messages), (std::vector<int>{0, 1, 3}));
  }
  // One message at a time, as a pattern the batch search does not suit is searched.
  const MessageSearch search(pattern, skipTable);
  MessageText text;
  std::vector<int> hits;
  for (int i = 0; i < f.messages.Count(); ++i) {
    MessageEntry& entry = f.messages.At(i);
    if (search.Scan(entry, f.file, text.For(f.messages.Pages(), entry))) hits.push_back(i);
  }
  EXPECT_EQ(hits, (std::vector<int>{0, 1, 3}));
  // The bytes the UTF-8 message has are not what it shows.
  const std::string raw = FoldString(kWordUtf8);
  EXPECT_EQ(SearchMessages(f.messages, f.file, raw, BuildSkipTable(raw), {}, {}, 1), 1);
  EXPECT_EQ(Hits(f.messages), (std::vector<int>{2}));
}

TEST(PageSearchTest, TheMatchLinesOfABodyInItsOwnPageAreThoseOfItsConvertedText) {
  // A long body, so that its lines would be scanned in parts on threads.
  std::vector<std::string> body = {kChrsUtf8};
  for (int i = 2; i <= 3000; ++i) body.push_back(i % 1000 == 0 ? kWordUtf8 : "line");
  SelectFixture f(Dump({Message(kNameUtf8, "All", "Long", body)}));
  const MessageEntry& entry = f.messages.At(0);
  const std::string pattern = FoldString(kWord866);
  const SkipTable skipTable = BuildSkipTable(pattern);
  const MessageSearch search(pattern, skipTable);
  LineTable table(entry.bodyPos, entry.bodyLines, 4);
  MessageText text;
  MessageText* read = text.For(f.messages.Pages(), entry);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(NextMatchLine(f.file, table, search, 1, entry.bodyLines, read), 1000);
  EXPECT_EQ(NextMatchLine(f.file, table, search, 1001, entry.bodyLines, read), 2000);
  EXPECT_EQ(PreviousMatchLine(f.file, table, search, 2000, read), 1000);
  EXPECT_EQ(NextMatchLine(f.file, table, search, 1, entry.bodyLines), 0);  // the bytes as they stand
}

TEST(PageSearchTest, TheFiltersCompareTheConvertedFields) {
  SelectFixture f(Dump(kMessages));
  const auto selected = [&](FieldKind kind, int of) {
    FieldSelector selector(kind, f.messages, of, f.file, f.settings);
    std::vector<int> matches;
    for (int i = 0; i < f.messages.Count(); ++i) {
      if (selector.Matches(i)) matches.push_back(i);
    }
    return matches;
  };
  // From by the loader's keys; Subj read from the headers before the
  // threads are linked, and by the threads after.
  EXPECT_EQ(selected(FieldKind::From, 1), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(selected(FieldKind::From, 2), (std::vector<int>{2}));
  EXPECT_EQ(selected(FieldKind::Subj, 3), (std::vector<int>{0, 1, 3}));
  LinkThreads(f.messages, f.file, f.settings, {});
  EXPECT_EQ(selected(FieldKind::Subj, 0), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(f.messages.At(1).prevInThread, 0);
  EXPECT_EQ(f.messages.At(1).nextInThread, 3);
}

TEST(PageSearchTest, ASaveWritesTheMessagesOwnBytes) {
  SelectFixture f(Dump(kMessages));
  const std::string name = f.dir.Path("out.txt");
  OutputFile output;
  ASSERT_TRUE(output.Open(name, OpenMode::Overwrite, {}));
  EXPECT_TRUE(WriteMessage(f.messages.At(1), f.settings.headerLines, f.file, output));
  EXPECT_TRUE(WriteMessage(f.messages.At(3), f.settings.headerLines, f.file, output));
  EXPECT_TRUE(output.Close());
  std::ifstream in(name, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, kMessages[1] + kMessages[3]);
}

}  // namespace
}  // namespace tamrix
