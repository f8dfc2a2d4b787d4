#include "app/areas/area_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tamrix {
namespace {

std::vector<std::string> Shown(const std::vector<AreaName>& areas) {
  std::vector<std::string> shown;
  for (const AreaName& area : areas) {
    shown.push_back(area.shown + (area.refusal.empty() ? "" : " (" + area.refusal + ")"));
  }
  return shown;
}

// A folder of N.MSG files: one message, its 190-byte header and its text.
void WriteMessageFolder(const std::string& folder) {
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string header(190, '\0');
  header.replace(0, 1, "A");
  header.replace(36, 1, "B");
  header.replace(72, 1, "S");
  const int fd = open((folder + "/1.msg").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const std::string bytes = header + "text\r";
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// A folder stands for its regular files and stores in name order; other
// folders and special files are passed over, a link that leads nowhere is
// listed with its reason. Whether a file holds a dump is the counting's
// to tell.
TEST(AreaNamesTest, AFolderListsItsFilesAndStoresInNameOrder) {
  testing::TempDir dir;
  dir.Write("b.msg", "lead\r\n");
  dir.Write("a.txt", "not a dump");
  ASSERT_EQ(mkdir(dir.Path("plain").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink(dir.Path("gone").c_str(), dir.Path("c-link").c_str()), 0);
  WriteMessageFolder(dir.Path("netmail"));
  const std::vector<AreaName> areas = ListAreas({dir.Path()});
  EXPECT_EQ(Shown(areas), (std::vector<std::string>{"a.txt", "b.msg",
                                                    "c-link (No such file or directory)", "netmail"}));
  ASSERT_EQ(areas.size(), 4u);
  EXPECT_TRUE(areas[0].inFolder);
  EXPECT_EQ(areas[1].bytes, 6u);
  EXPECT_FALSE(areas[3].inFolder);  // a store is an area whatever it holds
  EXPECT_FALSE(IsFolderOfAreas(dir.Path("netmail")));
  EXPECT_TRUE(IsFolderOfAreas(dir.Path()));
}

// Named files stay in the order given, standard input among them; a name
// that cannot be opened is an area with its reason.
TEST(AreaNamesTest, NamedFilesKeepTheirOrderAndTheirReasons) {
  testing::TempDir dir;
  const std::string b = dir.Write("b.msg", "x");
  const std::string a = dir.Write("a.msg", "x");
  const std::string locked = dir.Write("locked.msg", "x");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const bool rootReads = access(locked.c_str(), R_OK) == 0;
  const std::vector<AreaName> areas = ListAreas({b, "-", a, dir.Path("none.msg"), locked});
  const std::vector<std::string> shown = Shown(areas);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], b);
  EXPECT_EQ(shown[1], "-");
  EXPECT_EQ(shown[2], a);
  EXPECT_EQ(shown[3], dir.Path("none.msg") + " (No such file or directory)");
  EXPECT_EQ(shown[4], rootReads ? locked : locked + " (Permission denied)");
  EXPECT_FALSE(areas[0].inFolder);
}

}  // namespace
}  // namespace tamrix
