#include "msgbase/message_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/memory_source.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::TempDir;

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what ReadLine returns until AtEnd
  std::vector<int64_t> tells;      // Tell after each line
};

TEST(MessageFileTest, LineEndsAndEndOfFile) {
  const std::vector<LineCase> cases = {
      {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}, {4, 8}},
      {"lone cr", "ab\rcd\r", {"ab", "cd"}, {3, 6}},
      {"lone lf", "ab\ncd\n", {"ab", "cd"}, {3, 6}},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}, {3, 5, 7, 8}},
      {"lf then cr is two ends", "a\n\rb", {"a", "", "b"}, {2, 3, 4}},
      {"cr cr is an empty line", "a\r\rb", {"a", "", "b"}, {2, 3, 4}},
      {"cr lf lf", "a\r\n\nb", {"a", "", "b"}, {3, 4, 5}},
      {"sub ends the file",
       "a\r\nb\x1A"
       "c\r\n",
       {"a", "b"},
       {3, 4}},
      {"sub first",
       "\x1A"
       "abc",
       {},
       {}},
      {"cr before sub", "a\r\x1A\n", {"a"}, {2}},
      {"empty", "", {}, {}},
      {"cp866 bytes kept", "\x0C\xC4\xE0\x8D\r\n", {"\x0C\xC4\xE0\x8D"}, {6}},
  };
  TempDir dir;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    MessageFile file;
    ASSERT_TRUE(file.Open(dir.Write("lines.txt", c.bytes)));
    std::vector<std::string> lines;
    std::vector<int64_t> tells;
    while (!file.AtEnd() && lines.size() < 10) {
      lines.push_back(file.ReadLine());
      tells.push_back(file.Tell());
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(tells, c.tells);
    const int64_t end = file.Tell();
    EXPECT_EQ(file.ReadLine(), "");  // at the end: empty, and no move
    EXPECT_EQ(file.Tell(), end);
  }
}

TEST(MessageFileTest, ReadLineCutsAt255AndReadWholeLineDoesNot) {
  const std::string longLine(300, 'x');
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("long.txt", longLine + "\r\nnext\r\n")));
  EXPECT_EQ(file.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(file.Tell(), 302);
  EXPECT_EQ(file.ReadLine(), "next");
  file.Seek(0);
  std::string whole;
  file.ReadWholeLine(whole);
  EXPECT_EQ(whole, longLine);
  file.SkipLine();
  EXPECT_TRUE(file.AtEnd());
}

TEST(MessageFileTest, SkipLineStartingWith) {
  const std::string x300(300, 'x');
  const struct {
    std::string line;
    std::string prefix;
    bool starts;
  } cases[] = {
      {"\x0C\xC4 more", "\x0C\xC4", true},
      {"\x0C\xC4", "\x0C\xC4", true},
      {"\x0C", "\x0C\xC4", false},
      {"\x0C\xC3", "\x0C\xC4", false},
      {"Ab", "AB", false},
      {"", "", true},
      {"text", "", true},
      {x300, std::string(255, 'x'), true},
      {x300, std::string(256, 'x'), false},  // ReadLine returns only 255 of them
  };
  TempDir dir;
  for (const auto& c : cases) {
    // Once with the line well inside the buffer, once starting one byte
    // before its end.
    for (const size_t before : {size_t{4}, MessageFile::kBufferSize - 1}) {
      SCOPED_TRACE(::testing::Message() << '"' << c.line.substr(0, 8) << "\" at " << before);
      MessageFile file;
      const std::string bytes =
          std::string(before - 2, '-') + "\r\n" + c.line + "\r\nnext\r\n" + "\x0C\xC4";
      ASSERT_TRUE(file.Open(dir.Write("prefix.txt", bytes)));
      file.SkipLine();
      EXPECT_EQ(file.SkipLineStartingWith(c.prefix), c.starts);
      EXPECT_EQ(file.ReadLine(), "next");
    }
  }
}

// Line starts and contents of lines of random lengths (some far longer
// than the buffer), with random line ends, over several buffers.
struct RandomText {
  explicit RandomText(unsigned seed) {
    std::mt19937 random(seed);
    const char* ends[] = {"\r\n", "\r", "\n"};
    while (bytes.size() < 3 * MessageFile::kBufferSize) {
      const size_t length =
          random() % 20 == 0 ? random() % (MessageFile::kBufferSize * 3 / 4) : random() % 120;
      starts.push_back(static_cast<int64_t>(bytes.size()));
      std::string line(length, 'a');
      for (char& c : line) c = static_cast<char>('a' + random() % 26);
      lines.push_back(line);
      const bool afterCr = !bytes.empty() && bytes.back() == '\r';
      bytes += line;
      // An LF right after a CR would join the previous line end.
      bytes += line.empty() && afterCr ? "\r" : ends[random() % 3];
    }
  }
  std::string bytes;
  std::vector<int64_t> starts;
  std::vector<std::string> lines;
};

TEST(MessageFileTest, SeeksToAnyLineStartReadThatLine) {
  const RandomText text(7);
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("random.txt", text.bytes)));
  for (size_t i = 0; i < text.lines.size(); ++i) {
    ASSERT_EQ(file.Tell(), text.starts[i]);
    std::string line;
    file.ReadWholeLine(line);
    ASSERT_EQ(line, text.lines[i]) << "line " << i;
  }
  EXPECT_TRUE(file.AtEnd());
  std::mt19937 random(3);
  for (int k = 0; k < 300; ++k) {
    const size_t i = random() % text.lines.size();
    file.Seek(text.starts[i]);
    ASSERT_EQ(file.ReadLine(), text.lines[i].substr(0, 255)) << "line " << i;
    if (i + 1 < text.lines.size()) {
      ASSERT_EQ(file.Tell(), text.starts[i + 1]);
    }
  }
}

TEST(MessageFileTest, SeekBackToALineThatCrossedARefillNeedsNoRead) {
  // A line that starts 10 bytes before the end of the first buffer.
  const size_t head = MessageFile::kBufferSize - 10;
  const std::string bytes = std::string(head - 2, 'h') + "\r\n" + std::string(100, 'x') + "\r\n";
  TempDir dir;
  MessageFile file;
  ASSERT_TRUE(file.Open(dir.Write("cross.txt", bytes)));
  file.SkipLine();
  const int64_t start = file.Tell();
  ASSERT_EQ(start, static_cast<int64_t>(head));
  EXPECT_EQ(file.ReadLine(), std::string(100, 'x'));
  const uint64_t reads = file.DiskReads();
  file.Seek(start);
  EXPECT_EQ(file.ReadLine(), std::string(100, 'x'));
  file.Seek(0);
  EXPECT_EQ(file.ReadLine().size(), 255u);
  EXPECT_EQ(file.DiskReads(), reads + 1);  // only the move to the start reads
}

TEST(MessageFileTest, OffsetsBeyondFourGigabytes) {
  TempDir dir;
  const std::string path = dir.Write("sparse.txt", "first\r\n");
  const int64_t far = (int64_t{5} << 30) + 3;
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "far\r\nend", 8, far), 8);
  close(fd);
  MessageFile file;
  ASSERT_TRUE(file.Open(path));
  file.Seek(far);
  EXPECT_EQ(file.ReadLine(), "far");
  EXPECT_EQ(file.Tell(), far + 5);
  EXPECT_EQ(file.ReadLine(), "end");
  EXPECT_TRUE(file.AtEnd());
}

TEST(MessageFileTest, OpensOnlyRegularFilesAndReadsWithoutWriteAccess) {
  TempDir dir;
  MessageFile file;
  const Result<void> directory = file.Open(dir.Path());
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error().Message(), "cannot be read");
  EXPECT_FALSE(file.IsOpen());
  const Result<void> missing = file.Open(dir.Path() + "/missing.msg");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  const std::string path = dir.Write("readonly.msg", "text\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.ReadLine(), "text");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(file.Identity(), (FileIdentity{st.st_dev, st.st_ino}));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "");
}

// Lines of 60 bytes, as many as fill three buffers.
std::string ThreeBuffersOfLines() {
  std::string bytes;
  for (int i = 0; bytes.size() < 3 * MessageFile::kBufferSize; ++i) {
    const std::string number = std::to_string(i);
    bytes += std::string(58 - number.size(), 'L') + number + "\r\n";
  }
  return bytes;
}

// Every line ReadLine returns from the read position until AtEnd.
std::vector<std::string> LinesToTheEnd(MessageFile& file) {
  std::vector<std::string> lines;
  while (!file.AtEnd()) lines.push_back(file.ReadLine());
  return lines;
}

// A read that fails ends the lines where it failed, as the end of the file
// would (the line it cuts comes back cut), but it is reported as the read
// error; once the fault has passed, the lines from there read again.
TEST(MessageFileTest, ReadErrorIsToldFromTheEnd) {
  auto source = std::make_unique<testing::MemorySource>(ThreeBuffersOfLines());
  testing::MemorySource& bytes = *source;
  MessageFile healthy;
  healthy.Open(std::make_unique<testing::MemorySource>(bytes.bytes));
  const std::vector<std::string> all = LinesToTheEnd(healthy);
  EXPECT_EQ(healthy.ReadError(), 0);

  bytes.failFrom = 2 * MessageFile::kBufferSize - 1;
  MessageFile file;
  file.Open(std::move(source));
  const std::vector<std::string> before = LinesToTheEnd(file);
  EXPECT_EQ(file.ReadError(), EIO);
  ASSERT_GT(before.size(), 1u);
  ASSERT_LT(before.size(), all.size());
  const size_t cut = before.size() - 1;
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<ptrdiff_t>(cut), all.begin()));
  EXPECT_LT(before[cut].size(), all[cut].size());
  EXPECT_TRUE(all[cut].starts_with(before[cut]));
  const int64_t stop = file.Tell();
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.Tell(), stop);
  int32_t count = -1;
  EXPECT_TRUE(file.ReadBufferedLines(10, count).empty());
  EXPECT_EQ(count, 0);
  file.ClearReadError();
  EXPECT_TRUE(file.AtEnd());  // the fault is still there
  EXPECT_EQ(file.ReadError(), EIO);

  bytes.failFrom = testing::MemorySource::kNever;
  file.ClearReadError();
  file.Seek(static_cast<int64_t>(60 * cut));  // the start of the cut line
  const std::vector<std::string> rest = LinesToTheEnd(file);
  EXPECT_EQ(file.ReadError(), 0);
  ASSERT_EQ(cut + rest.size(), all.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), all.begin() + static_cast<ptrdiff_t>(cut)));
}

// A read past the buffer, on any thread, keeps its failure as the read
// error too, so that no scan has to hand it on; the first failure stays.
TEST(MessageFileTest, AFailedReadAtIsKeptAsTheReadError) {
  auto source = std::make_unique<testing::MemorySource>(std::string(10000, 'x'));
  testing::MemorySource& bytes = *source;
  bytes.failFrom = 5000;
  MessageFile file;
  file.Open(std::move(source));
  char into[100];
  EXPECT_EQ(file.ReadAt(0, into, sizeof into).bytes, sizeof into);
  EXPECT_EQ(file.ReadError(), 0);
  std::thread([&] { EXPECT_EQ(file.ReadAt(6000, into, sizeof into).error, EIO); }).join();
  EXPECT_EQ(file.ReadError(), EIO);
  bytes.failError = ENOSPC;
  EXPECT_EQ(file.ReadAt(7000, into, sizeof into).error, ENOSPC);
  EXPECT_EQ(file.ReadError(), EIO);
}

// The end of the file met once is not kept: a file cut short reads to its
// new end, and once it is whole again (or grows) every line reads again.
TEST(MessageFileTest, EndOfFileIsNotKept) {
  const std::string bytes = ThreeBuffersOfLines();
  TempDir dir;
  const std::string path = dir.Write("changing.msg", bytes);
  MessageFile file;
  ASSERT_TRUE(file.Open(path));
  const std::vector<std::string> all = LinesToTheEnd(file);
  const int64_t late = static_cast<int64_t>(2 * MessageFile::kBufferSize) + 60 * 10 + 40;
  const size_t lateLine = static_cast<size_t>(late / 60 + 1);

  std::filesystem::resize_file(path, 100);
  file.Seek(late);  // outside the buffer: read from the disk
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_TRUE(file.AtEnd());
  file.Seek(0);
  EXPECT_EQ(LinesToTheEnd(file).size(), 2u);

  dir.Write("changing.msg", bytes + "one more line\r\n");  // the same file, grown
  file.Seek(late);
  file.SkipLine();
  EXPECT_EQ(file.ReadLine(), all[lateLine]);
  std::vector<std::string> grown = LinesToTheEnd(file);
  ASSERT_FALSE(grown.empty());
  EXPECT_EQ(grown.back(), "one more line");
  EXPECT_EQ(file.ReadError(), 0);
}

}  // namespace
}  // namespace tamrix

namespace tamrix {
namespace {

// ReadBufferedLines hands out, without a copy, exactly the lines ReadLine
// would read from the same place: the bytes up to where ReadLine's position
// is after that many lines (a line cut short by 0x1A counts, and the 0x1A
// is left unread).
TEST(MessageFileTest, BufferedLinesAreTheLinesReadLineReads) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t maxLines;
    int32_t lines;
  };
  const std::vector<Case> cases = {
      {"crlf", "ab\r\ncd\r\nef\r\n", 2, 2},
      {"all lines", "ab\r\ncd\r\nef\r\n", 10, 3},
      {"mixed ends", "a\r\nb\rc\nd\n\n", 10, 5},
      {"cut by sub", "ab\r\ncd\x1A" "ef\r\n", 10, 2},
      {"sub at a line start", "ab\r\n\x1A" "cd\r\n", 10, 1},
      {"one line", "ab\r\ncd\r\n", 1, 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("lines.msg", c.bytes);
    MessageFile buffered;
    ASSERT_TRUE(buffered.Open(path));
    buffered.AtEnd();  // fills the buffer
    int32_t lines = -1;
    const std::string_view run = buffered.ReadBufferedLines(c.maxLines, lines);
    EXPECT_EQ(lines, c.lines) << c.name;
    MessageFile byLine;
    ASSERT_TRUE(byLine.Open(path));
    for (int32_t i = 0; i < lines; ++i) byLine.ReadLine();
    EXPECT_EQ(buffered.Tell(), byLine.Tell()) << c.name;
    EXPECT_EQ(run, std::string_view(c.bytes).substr(0, static_cast<size_t>(byLine.Tell())))
        << c.name;
  }
}

}  // namespace
}  // namespace tamrix
