// A message store on the virtual screen: read with the default layout
// whatever the settings give plain dumps.
#include <gtest/gtest.h>

#include "input/store_fixtures.h"
#include "scenario/viewer_run.h"
#include "support/screen_probe.h"

namespace tamrix::testing {
namespace {

TEST(StoreTest, StoreIsReadWithTheDefaultLayout) {
  Settings settings;
  settings.separator = "=====";
  // With this value in use the body would start at row 9, headerLines + 3, and not at row 6 as
  // expected below.
  settings.headerLines = 6;
  settings.leadLines = 3;
  settings.fieldColumn = 1;
  settings.bodyColour = 0x02;
  fixtures::StoreMessage first;
  first.text = "First text\r";
  fixtures::StoreMessage second;
  second.subject = "Re: Modem";
  second.text = "Second text\r";
  ViewerRun run(fixtures::SquishOf({first, second}).sqd, 80, 25, settings, "ECHO.SQD");
  run.Play("");
  EXPECT_EQ(run.Row(2), Padded("From:   Sergey Petrov                   2:5020/1"));
  EXPECT_EQ(run.Row(4), Padded("Subj:   Modem"));
  EXPECT_EQ(run.Row(6), Padded("First text"));
  // The CR that ends "First text" brings no visible text of its own, so the row below is blank.
  EXPECT_EQ(run.Row(7), Padded(""));
  EXPECT_EQ(run.Attr(6, 1), 0x02) << "the colours stay the settings'";
  EXPECT_EQ(run.count, 2);
  // The status text is cut to 72 of the 80 columns; the 8 characters of "F1-Help " end the row.
  EXPECT_EQ(run.Row(25), Padded("View All - 1 of 2 (1 left)").substr(0, 72) + "F1-Help ");
}

}  // namespace
}  // namespace tamrix::testing
