#include "search/message_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "msgbase/loader.h"
#include "search/select_fixture.h"
#include "support/file_size_limit.h"
#include "support/memory_source.h"

namespace tamrix::testing {
namespace {

constexpr std::span<const FileIdentity> kNone;

// Body lines enough for a long message, each "line N" unless a case puts
// another line or line end at N.
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

struct Saved {
  std::string bytes;
  bool written = false;
  uint64_t bufferedReads = 0;  // the file's buffered reads the save made
};

// What was saved into out, read back.
Saved Read(Saved saved, const std::string& out) {
  saved.bytes = ReadFile(out);
  return saved;
}

// Saves the first message of what file reads into a new file.
Saved SaveFirst(MessageFile& file, const std::string& out) {
  Settings settings;
  MessageList messages;
  LoadMessages(file, settings, messages, [] { return false; });
  Saved saved;
  if (messages.Count() < 1) return saved;
  OutputFile output;
  if (!output.Open(out, OpenMode::Overwrite, kNone)) return saved;
  const uint64_t before = file.DiskReads();
  saved.written = WriteMessage(messages.At(0), settings.headerLines, file, output);
  saved.bufferedReads = file.DiskReads() - before;
  saved.written = output.Close() && saved.written;
  return saved;
}

// The copy of a file's lines from a mapping of it and the buffered path
// (the same bytes from memory, with no descriptor to map) write the same
// file.
TEST(MessageWriterTest, TheMappedCopyWritesWhatTheBufferedPathWrites) {
  const std::string longLine(3 << 20, 'L');  // past the largest piece checked
  struct Case {
    const char* name;
    int count;         // body lines
    int at;            // the body line changed
    std::string line;  // and what it is, with its line end
    std::string saved;
    bool wholeMapped;
  };
  const Case cases[] = {
      {"CR LF throughout", 3000, 0, "line 0\r\n", "line 0\r\n", true},
      {"a line longer than a piece", 3000, 1500, longLine + "\r\n", longLine + "\r\n", false},
      {"LF ends from the middle on", 3000, 1200, "lf\nlf\nlf\n", "lf\r\nlf\r\nlf\r\n", false},
      {"a lone CR", 3000, 1100, "cr\rcr\r\n", "cr\r\ncr\r\n", false},
      // Megabytes of lines, mapped a piece at a time, and one that needs a
      // change far into them.
      {"CR LF throughout, megabytes", 400000, 0, "line 0\r\n", "line 0\r\n", true},
      {"a lone CR megabytes in", 400000, 390000, "cr\rcr\r\n", "cr\r\ncr\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> body = Lines(c.count);
    const std::string mark = "\x01MARK\x01";
    body[c.at] = mark;
    std::string message = Message("Sysop", "All", "Long", body);
    std::string saved = message;
    const std::string placed = mark + "\r\n";
    message.replace(message.find(placed), placed.size(), c.line);
    saved.replace(saved.find(placed), placed.size(), c.saved);
    const std::string dump = Dump({message, Message("Ivan", "Sysop", "Next", {"x"})});

    TempDir dir;
    MessageFile onDisk;
    ASSERT_TRUE(onDisk.Open(dir.Write("dump.msg", dump)));
    const Saved copied = Read(SaveFirst(onDisk, dir.Path("copied.txt")), dir.Path("copied.txt"));
    MessageFile inMemory;
    inMemory.Open(std::make_unique<MemorySource>(dump));
    const Saved buffered =
        Read(SaveFirst(inMemory, dir.Path("buffered.txt")), dir.Path("buffered.txt"));

    EXPECT_TRUE(copied.written);
    EXPECT_TRUE(buffered.written);
    EXPECT_TRUE(copied.bytes == saved) << copied.bytes.size() << " bytes, not " << saved.size();
    EXPECT_TRUE(buffered.bytes == copied.bytes);
    EXPECT_EQ(copied.bufferedReads == 0, c.wholeMapped);
  }
}

// A dump in another page is viewed through its CP866 image: its lines go
// back into the dump's page, so none is copied as the image holds it.
TEST(MessageWriterTest, LinesOfADumpInAnotherPageAreConvertedBack) {
  const std::string cp866 = "\xAF\xE0\xA8\xA2\xA5\xE2";  // the same word in each page
  const std::string cp1251 = "\xEF\xF0\xE8\xE2\xE5\xF2";
  std::vector<std::string> body = Lines(3000);
  body[7] = cp866;
  const std::string image =
      Dump({Message("Sysop", "All", "Long", body), Message("a", "b", "c", {})});
  TempDir dir;
  PreparedDump prepared;
  prepared.descriptor.Reset(open(dir.Write("image.msg", image).c_str(), O_RDONLY | O_CLOEXEC));
  prepared.codePage = CodePage::Cp1251;
  MessageFile file;
  ASSERT_TRUE(file.Open(std::move(prepared)));
  const Saved saved = Read(SaveFirst(file, dir.Path("out.txt")), dir.Path("out.txt"));
  std::string expected = Message("Sysop", "All", "Long", body);
  expected.replace(expected.find(cp866), cp866.size(), cp1251);
  // The separator's box lines have no CP1251 letter (no separator was kept).
  expected.replace(expected.find("\xC4\xC4\xC4"), 3, "???");
  EXPECT_TRUE(saved.written);
  EXPECT_TRUE(saved.bytes == expected);
}

// A full device, and in a child the file-size limit (which a SIGXFSZ that
// is not ignored would end the child for), fail a mapped copy as they fail
// a write: what fitted is written, and the save is a failure.
TEST(MessageWriterTest, TheMappedCopyFailsAsAWriteDoes) {
  const std::string message = Message("Sysop", "All", "Long", Lines(5000));
  const std::string dump = Dump({message, Message("a", "b", "c", {})});
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("dump.msg", dump)));
  const Saved full = SaveFirst(file, "/dev/full");
  EXPECT_FALSE(full.written);

  const rlim_t limit = 50000;
  ASSERT_GT(message.size(), limit);
  EXPECT_TRUE(HoldsInChildUnderFileSizeLimit(
      limit, [&] { return !SaveFirst(file, dir.Path("limited.txt")).written; }));
  EXPECT_TRUE(ReadFile(dir.Path("limited.txt")) == message.substr(0, limit));
}

}  // namespace
}  // namespace tamrix::testing
