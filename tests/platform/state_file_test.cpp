/*
 * Checks the helpers that make private folders, replace a file as a whole and read a small file
 * under a size cap. Each test works in its own temporary folder; Names and ModeOf look at what is
 * really on disk afterwards, so leftover files and wrong permissions show as well as wrong
 * contents.
 */
#include "platform/state_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tamrix {
namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  // Entries come in no set order, so callers compare a single name or the count.
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  // Drops the file type and keeps the permission bits.
  return status.st_mode & 07777;
}

TEST(StateFileTest, MakesPrivateFoldersDownToTheLast) {
  testing::TempDir dir;
  const std::string folder = dir.Path("a/b/c");
  ASSERT_TRUE(MakePrivateFolder(folder));
  EXPECT_EQ(ModeOf(dir.Path("a")), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(MakePrivateFolder(folder)) << "a folder that is there already";
  // A regular file in the middle of the path: no folder can be made below it.
  dir.Write("file", "x");
  const Result<void> underFile = MakePrivateFolder(dir.Path("file/state"));
  ASSERT_FALSE(underFile);
  EXPECT_NE(underFile.error().Message().find("file/state"), std::string::npos);
}

TEST(StateFileTest, ReplacesAFileWholeAndLeavesNoOtherFile) {
  testing::TempDir dir;
  const std::string path = dir.Path("kept");
  ASSERT_TRUE(ReplaceFile(path, "first\n"));
  ASSERT_TRUE(ReplaceFile(path, "second, longer\n"));
  EXPECT_EQ(testing::ReadFile(path), "second, longer\n");
  EXPECT_EQ(ModeOf(path), 0600u);
  // Any helper file left beside the target would be listed here.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"kept"});
  // A folder in the way of the rename: the error, and nothing left behind.
  ASSERT_EQ(mkdir(dir.Path("busy").c_str(), 0700), 0);
  dir.Write("busy/inside", "x");
  EXPECT_FALSE(ReplaceFile(dir.Path("busy"), "text"));
  // The two are "kept" and "busy".
  EXPECT_EQ(Names(dir.Path()).size(), 2u);
  EXPECT_FALSE(ReplaceFile(dir.Path("missing/kept"), "text"));
}

TEST(StateFileTest, ReadsASmallFileWhole) {
  testing::TempDir dir;
  const std::string path = dir.Write("small", "1234567890");
  const Result<std::optional<std::string>> read = ReadSmallFile(path, 10);
  // The outer result tells whether reading worked, the inner optional whether the file exists. A
  // missing file is therefore a success without a value.
  ASSERT_TRUE(read && *read);
  EXPECT_EQ(**read, "1234567890");
  const Result<std::optional<std::string>> missing = ReadSmallFile(dir.Path("none"), 10);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  // Ten bytes pass with a cap of 10; with 9 the read fails instead of returning the first nine.
  EXPECT_FALSE(ReadSmallFile(path, 9)) << "beyond the cap";
  EXPECT_FALSE(ReadSmallFile(dir.Path(), 10)) << "a folder";
}

}  // namespace
}  // namespace tamrix
