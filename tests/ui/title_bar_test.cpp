#include "ui/title_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::Padded;
using testing::RowAttrs;
using testing::RowChars;
using testing::VirtualConsole;

TEST(TitleBarTest, ShowsTheBareFileNameThenTheBanner) {
  struct Case {
    std::string path;
    std::string shown;  // the name as it stands from column 2
  };
  const std::string longName = "A_VERY_LONG_FILE_NAME.MSG";
  const std::string hugeName(70, 'N');
  const Case cases[] = {
      {"DUMP.MSG", "DUMP.MSG"},
      {"C:\\MAIL\\AREA.1\\DUMP.MSG", "DUMP.MSG"},
      {"D:DUMP.MSG", "DUMP.MSG"},
      {"/home/user/mail/dump.msg", "dump.msg"},
      {"MAIL/", ""},
      {longName, longName},                // longer than 16: pushes the banner right
      {hugeName, hugeName.substr(0, 64)},  // the name is cut at 64 characters
  };
  for (const Case& c : cases) {
    VirtualConsole v;
    TitleBar bar(v.console, 1, 1, 80, 1, 0x30, c.path);
    const std::string name = c.shown.size() < 16 ? Padded(c.shown, 16) : c.shown;
    EXPECT_EQ(RowChars(v.screen, 1), Padded(" " + name + "Tamrix v" + std::string(kVersion), 80)) << c.path;
    EXPECT_EQ(RowAttrs(v.screen, 1), std::vector<uint8_t>(80, 0x30)) << c.path;
  }
}

TEST(TitleBarTest, FreeMemoryEndsInColumnWidthMinusTwo) {
  VirtualConsole v;
  TitleBar bar(v.console, 1, 1, 80, 1, 0x30, "DUMP.MSG");
  v.screen.WriteChars("#", 1, 72);         // the cell left of the field is not touched
  v.screen.SetAttributes(1, 1, 75, 0x4E);  // characters only: the attribute stays

  struct Step {
    uint64_t bytes;
    std::string field;  // columns 72 to 80
  };
  const Step steps[] = {
      {123456, "#123456  "}, {99999, "# 99999  "},    // five digits: column 73 becomes blank
      {7, "#     7  "},      {5000000, "# 4882K  "},  // figures of more than six digits as K or M
      {999999, "#999999  "},
  };
  for (const Step& s : steps) {
    v.freeBytes = s.bytes;
    bar.ShowFreeMemory();
    EXPECT_EQ(RowChars(v.screen, 1, 72), s.field) << s.bytes;
  }
  EXPECT_EQ(v.screen.At(1, 75).attr, 0x4E);
  EXPECT_EQ(v.screen.At(1, 74).attr, 0x30);
}

TEST(TitleBarTest, NarrowBarsKeepEveryWriteInsideTheBar) {
  for (int right : {1, 3, 7, 12}) {
    VirtualConsole v(20, 3);
    v.screen.SetWindow({1, 1, 20, 3});
    for (int row = 1; row <= 3; ++row) v.screen.FillCells(20, 'x', row, 1, 0x07);
    TitleBar bar(v.console, 1, 2, static_cast<uint8_t>(right), 2, 0x30, "C:\\DUMP.MSG");
    v.freeBytes = 4000000000;
    bar.ShowFreeMemory();
    EXPECT_EQ(RowChars(v.screen, 1), std::string(20, 'x')) << right;
    EXPECT_EQ(RowChars(v.screen, 2, right + 1), std::string(20 - right, 'x')) << right;
    EXPECT_EQ(RowChars(v.screen, 3), std::string(20, 'x')) << right;
  }
}

}  // namespace
}  // namespace tamrix
