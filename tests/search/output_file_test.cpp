#include "search/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_services.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// No file is protected in these tests.
constexpr std::span<const FileIdentity> kNone;

TEST(OutputFileTest, AppendingCutsAtTheFirstEndMarkOfTheLast128Bytes) {
  struct Case {
    const char* name;
    std::string before;
    std::string kept;
  };
  const Case cases[] = {
      {"no end mark", "old\r\n", "old\r\n"},
      {"an end mark at the end", "old\r\n\x1A", "old\r\n"},
      {"only an end mark", "\x1A", ""},
      {"the first of two", std::string("abc\x1A") + "def\x1Aghi", "abc"},
      {"the first of the last 128 bytes", std::string(10, 'x') + "\x1A" + std::string(127, 'y'),
       std::string(10, 'x')},
      {"just before the last 128 bytes", std::string(10, 'x') + "\x1A" + std::string(128, 'y'),
       std::string(10, 'x') + "\x1A" + std::string(128, 'y')},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string name = dir.Path("out.txt");
    WriteFile(name, c.before);
    OutputFile output;
    ASSERT_TRUE(output.Open(name, OpenMode::Append, kNone));
    EXPECT_TRUE(output.Write("new"));
    EXPECT_TRUE(output.Close());
    EXPECT_EQ(ReadFile(name), c.kept + "new");
  }
}

TEST(OutputFileTest, OverwriteCreatesWithTheUmaskOrEmpties) {
  TempDir dir;
  const std::string name = dir.Path("out.txt");
  const mode_t previous = umask(027);
  OutputFile output;
  const bool opened = output.Open(name, OpenMode::Overwrite, kNone);
  umask(previous);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(output.Write("first"));
  EXPECT_TRUE(output.Close());
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_TRUE(output.Open(name, OpenMode::Overwrite, kNone));
  EXPECT_TRUE(output.Write("second"));
  EXPECT_TRUE(output.Close());
  EXPECT_EQ(ReadFile(name), "second");
}

// A save that fails before anything is written removes the file it
// created, and only that: a file that existed before keeps its name
// (emptied, as overwriting does).
TEST(OutputFileTest, AFailedOutputLeavesNoNewFileBehind) {
  TempDir dir;
  const std::string created = dir.Path("new.txt");
  const std::string existing = dir.Path("old.txt");
  WriteFile(existing, "old");
  for (const std::string& name : {created, existing}) {
    OutputFile output;
    ASSERT_TRUE(output.Open(name, OpenMode::Overwrite, kNone));
    EXPECT_TRUE(output.Write("text"));
    output.Fail();
    EXPECT_FALSE(output.Close());
  }
  EXPECT_FALSE(FileExists(created));
  EXPECT_EQ(ReadFile(existing), "");

  // A real write error: a file-size limit of nothing.
  struct rlimit limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit none = {0, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  OutputFile output;
  const bool opened = output.Open(created, OpenMode::Overwrite, kNone);
  const bool wrote = opened && output.Write("text") && output.Close();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(FileExists(created));
}

TEST(OutputFileTest, AppendTakesAnExistingFileOnly) {
  TempDir dir;
  OutputFile output;
  EXPECT_FALSE(output.Open(dir.Path("missing"), OpenMode::Append, kNone));
  EXPECT_FALSE(output.Write("x"));
  EXPECT_FALSE(output.Close());
  EXPECT_EQ(ReadFile(dir.Path("missing")), "<missing>");
}

// A terminal is refused at the opening, in either mode, and gets no byte:
// it would take the messages' bytes as its own control sequences. /dev/null,
// a character device too, is still taken.
// Every protected file is refused, under its name or a link, and left as it
// was: the dump shown (a temporary copy) and the file it was made from.
TEST(OutputFileTest, EveryProtectedFileIsRefused) {
  TempDir dir;
  const std::string named = dir.Write("dump.msg.gz", "compressed");
  const std::string copy = dir.Write("copy", "converted");
  ASSERT_EQ(symlink(named.c_str(), dir.Path("link").c_str()), 0);
  struct stat a {};
  struct stat b {};
  ASSERT_EQ(stat(named.c_str(), &a), 0);
  ASSERT_EQ(stat(copy.c_str(), &b), 0);
  const FileIdentity dump[] = {{b.st_dev, b.st_ino}, {a.st_dev, a.st_ino}};
  for (const std::string& name : {named, copy, dir.Path("link")}) {
    for (const OpenMode mode : {OpenMode::Overwrite, OpenMode::Append}) {
      OutputFile output;
      EXPECT_FALSE(output.Open(name, mode, dump)) << name;
    }
  }
  EXPECT_EQ(ReadFile(named), "compressed");
  EXPECT_EQ(ReadFile(copy), "converted");
  OutputFile other;
  EXPECT_TRUE(other.Open(dir.Path("out.txt"), OpenMode::Overwrite, dump));
  EXPECT_TRUE(other.Close());
}

TEST(OutputFileTest, ATerminalIsRefusedBeforeAnythingIsWritten) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);  // so that the master sees no hang-up
  ASSERT_GE(held, 0);
  for (const OpenMode mode : {OpenMode::Overwrite, OpenMode::Append}) {
    OutputFile output;
    EXPECT_FALSE(output.Open(terminal, mode, kNone));
    EXPECT_FALSE(output.Write("\x1b]52;c;SGVsbG8=\x07"));
    EXPECT_FALSE(output.Close());
  }
  pollfd pending{master, POLLIN, 0};
  EXPECT_EQ(poll(&pending, 1, 0), 0) << "bytes reached the terminal";
  close(held);
  close(master);

  OutputFile devNull;
  EXPECT_TRUE(devNull.Open("/dev/null", OpenMode::Overwrite, kNone));
  EXPECT_TRUE(devNull.Write("x"));
  EXPECT_TRUE(devNull.Close());
}

}  // namespace
}  // namespace tamrix::testing
