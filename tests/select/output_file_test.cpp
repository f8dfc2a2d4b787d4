/*
 * Checks on real files how OutputFile appends, overwrites and refuses. A test opens, writes and
 * closes, and only then reads the file back, so what it compares is what reached the disk.
 */
#include "select/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "select/select_fixture.h"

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
  // With 127 y the file has 10 + 1 + 127 = 138 bytes, so the mark at offset 10 is the first of the
  // last 128 and is cut. With 128 y it has 139, the last 128 start at offset 11 and the mark
  // stays. "abc\x1A" is a literal of its own because the d after it would be read as part of the
  // hex escape.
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
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(previous);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(output.Write("first"));
  EXPECT_TRUE(output.Close());
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // Mode 0666 under umask 027 leaves 0640.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_TRUE(output.Open(name, OpenMode::Overwrite, kNone));
  EXPECT_TRUE(output.Write("second"));
  EXPECT_TRUE(output.Close());
  EXPECT_EQ(ReadFile(name), "second");
}

TEST(OutputFileTest, AppendTakesAnExistingFileOnly) {
  TempDir dir;
  OutputFile output;
  EXPECT_FALSE(output.Open(dir.Path("missing"), OpenMode::Append, kNone));
  EXPECT_FALSE(output.Write("x"));
  EXPECT_FALSE(output.Close());
  // The refused open must not have created the file.
  EXPECT_EQ(ReadFile(dir.Path("missing")), "<missing>");
}

}  // namespace
}  // namespace tamrix::testing
