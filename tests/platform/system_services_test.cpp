#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::TempDir;

// Each folder, listed and searched by trying each spelling, gives the same
// file: the exact name, else the first regular file in byte order.
TEST(SystemServicesTest, FindRegularFileAnyCaseListedOrTriedAlike) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string found;
  };
  const Case cases[] = {
      {{}, {}, {}, ""},
      {{"tamrix.ctl"}, {}, {}, "tamrix.ctl"},
      {{"tamrix.ctl", "TAMRIX.ctl", "tAMRIX.CTL"}, {}, {}, "TAMRIX.ctl"},
      {{"tamrix.ctl", "TAMRIX.CTL"}, {}, {}, "TAMRIX.CTL"},
      {{"tamrix.ctl"}, {"Tamrix.ctl"}, {}, "tamrix.ctl"},
      {{"TAMRIX.CTL.bak", "TAMRIX.CT", "TAMRIX-CTL"}, {}, {}, ""},
      {{"target"}, {}, {{"tamriX.ctl", "target"}, {"TAMRIx.ctl", "missing"}}, "tamriX.ctl"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TempDir dir;
    for (const std::string& file : c.files) dir.Write(file, "");
    for (const std::string& folder : c.folders) ASSERT_EQ(mkdir(dir.Path(folder).c_str(), 0755), 0);
    for (const auto& [name, target] : c.links) {
      ASSERT_EQ(symlink(target.c_str(), dir.Path(name).c_str()), 0);
    }
    const std::string expected = c.found.empty() ? "" : dir.Path(c.found);
    for (const int64_t listLimit : {int64_t{1} << 40, int64_t{0}}) {
      EXPECT_EQ(FindRegularFileAnyCase(dir.Path() + "/", "TAMRIX.CTL", listLimit), expected)
          << "case " << i << ", list limit " << listLimit;
    }
  }
}

// The empty folder name is the current directory; a missing folder has nothing.
TEST(SystemServicesTest, FindRegularFileAnyCaseInTheCurrentAndAMissingFolder) {
  TempDir dir;
  dir.Write("Tamrix.ctl", "");
  const testing::InDirectory inside(dir.Path());
  for (const int64_t listLimit : {int64_t{1} << 40, int64_t{0}}) {
    EXPECT_EQ(FindRegularFileAnyCase("", "TAMRIX.CTL", listLimit), "Tamrix.ctl");
    EXPECT_EQ(FindRegularFileAnyCase(dir.Path("none") + "/", "TAMRIX.CTL", listLimit), "");
  }
}

}  // namespace
}  // namespace tamrix
