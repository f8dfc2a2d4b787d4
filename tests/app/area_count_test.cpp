/*
 * Builds small message dumps in temporary files, counts them with CountArea and checks the
 * figures. Where the line layout is the point, the expected number comes from running LoadMessages
 * on the same file, so counter and loader are held to the same rules. The other tests use fixed
 * numbers for converted, compressed, probed, stopped and missing input. The result has two layers:
 * an error when the file cannot be read, and an empty optional when the count was stopped.
 */
#include "app/areas/area_count.h"

#include <gtest/gtest.h>

#include <string>

#include "msgbase/loader.h"
#include "msgbase/message_file.h"
#include "platform/text_converter.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

// One message is a separator line (form feed and a rule), four header lines and one body line, all
// with the same line end. The subject and body hold CP866 letters above ASCII, so a conversion to
// UTF-8 really changes the bytes.
std::string Message(int i, std::string_view end = "\r\n") {
  const std::string e(end);
  return "\x0C\xC4 " + std::to_string(i) + e + "From:   A" + e + "To:     B" + e +
         "Subj:   \x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0" + e + "date" + e +
         "\xE2\xA5\xAA\xE1\xE2 \xAF\xA8\xE1\xEC\xAC\xA0" + e;
}

std::string Dump(int count, std::string_view end = "\r\n") {
  std::string dump = "lead" + std::string(end);
  for (int i = 0; i < count; ++i) dump += Message(i, end);
  return dump;
}

// EXPECT_TRUE is used because gtest's ASSERT macros return without a value, which a function
// returning int64_t cannot do.
int64_t LoadedCount(const std::string& path) {
  MessageFile file;
  EXPECT_TRUE(file.Open(path));
  MessageList messages;
  LoadMessages(file, Settings{}, messages, [] { return false; });
  return messages.Count();
}

// The count is the loader's, whatever the line ends, the lead lines and
// the text before the first separator line.
TEST(AreaCountTest, CountsAsTheLoaderIndexes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"CR LF", Dump(7)},
      {"LF", Dump(5, "\n")},
      {"CR", Dump(4, "\r")},
      {"a separator on the lead line", Message(0) + Message(1) + Message(2)},
      {"text before the first separator", "lead\r\nstray text\r\n" + Message(0) + Message(1)},
      {"a separator among the header lines", "lead\r\n\x0C\xC4\r\nFrom: A\r\n" + Message(1) + Message(2)},
      {"a separator right after the header", "lead\r\n\x0C\xC4\r\n1\r\n2\r\n3\r\n4\r\n" + Message(1)},
      {"no separator at all", "lead\r\njust text\r\n"},
      {"nothing after the lead line", "lead\r\n"},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.Write("d.msg", c.bytes);
    const Result<std::optional<AreaFigures>> figures =
        CountArea(path, Settings{}, std::nullopt, false, [] { return false; });
    // Both layers are checked before the figures are read, since dereferencing an empty optional
    // is undefined.
    ASSERT_TRUE(figures);
    ASSERT_TRUE(*figures);
    EXPECT_EQ((*figures)->messages, LoadedCount(path));
    EXPECT_EQ((*figures)->page, "CP866");
  }
}

// A dump in another page is counted in its own page; a compressed one
// through its codec.
TEST(AreaCountTest, CountsOtherPagesAndCompressedDumps) {
  const std::string dump = Dump(30);
  TextConverter toUtf8;
  ASSERT_TRUE(toUtf8.Open("CP866", "UTF-8"));
  std::string utf8;
  toUtf8.Convert(dump, utf8, true);
  testing::TempDir dir;
  const std::string plain = dir.Write("plain.msg", dump);
  ASSERT_EQ(std::system(("gzip -c " + plain + " > " + dir.Path("z.gz")).c_str()), 0);
  struct Case {
    std::string path;
    const char* page;
  };
  // Both files come from the same 30 messages, so only the page may differ: the compressed one
  // keeps the CP866 of its contents.
  const Case cases[] = {{dir.Write("utf8.msg", utf8), "UTF-8"}, {dir.Path("z.gz"), "CP866"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Result<std::optional<AreaFigures>> figures =
        CountArea(c.path, Settings{}, std::nullopt, false, [] { return false; });
    ASSERT_TRUE(figures) << figures.error().Message();
    ASSERT_TRUE(*figures);
    EXPECT_EQ((*figures)->messages, 30);
    EXPECT_EQ((*figures)->page, c.page);
  }
}

// A probe reads no further than the first 4 MB of a file without a
// separator line; a stop request ends the count; a file that cannot be
// read gives the system's reason.
TEST(AreaCountTest, ProbesStopsAndRefuses) {
  testing::TempDir dir;
  // Each line is 16 bytes, and the loop runs until the text exceeds the probe size, which puts the
  // only separator line out of the probe's reach.
  std::string lines;
  while (lines.size() <= kDumpProbeBytes) lines += "a line of text\r\n";
  const std::string text = dir.Write("text.txt", "lead\r\n" + lines + Message(0));
  const auto never = [] { return false; };
  const Result<std::optional<AreaFigures>> probed = CountArea(text, Settings{}, std::nullopt, true, never);
  ASSERT_TRUE(probed && *probed);
  EXPECT_FALSE((*probed)->dump);
  const Result<std::optional<AreaFigures>> whole = CountArea(text, Settings{}, std::nullopt, false, never);
  ASSERT_TRUE(whole && *whole);
  EXPECT_TRUE((*whole)->dump);
  // The text ahead of the only separator counts as a message as well: 1 + 1 = 2.
  EXPECT_EQ((*whole)->messages, 2);

  const Result<std::optional<AreaFigures>> stopped =
      CountArea(text, Settings{}, std::nullopt, false, [] { return true; });
  // Stopping is not an error: the result succeeds but holds no figures.
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(*stopped);

  const Result<std::optional<AreaFigures>> missing =
      CountArea(dir.Path("none"), Settings{}, std::nullopt, false, never);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Message(), "No such file or directory");
}

}  // namespace
}  // namespace tamrix
