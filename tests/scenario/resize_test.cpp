// Changes of the terminal's size while the viewer runs.
#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "scenario/viewer_run.h"

namespace tamrix::testing {
namespace {

// The second message's 60 lines are more than even a 40-row screen can show, so its layout depends
// on the height. The word hello stands in the first two messages and not in the third, which a
// search for it leaves out.
std::string Threads() {
  std::vector<std::string> longBody;
  for (int i = 1; i <= 60; ++i) longBody.push_back("body line " + std::to_string(i) + " hello");
  return Dump({Message("Sysop", "All", "Alpha", {"hello there", "> quoted", ""}),
               Message("Ivan", "Sysop", "Re: alpha", longBody),
               Message("Olga", "Ivan", "Beta", {"no match", ""})});
}

// The screen after a resize is the screen a fresh start at the new size
// shows for the same keys.
TEST(ResizeTest, LayoutFollowsTheNewSize) {
  // Both scripts must end at columns x rows: resized gets there by its last @ step, while fresh
  // starts at that size and has no @ step.
  struct Case {
    const char* resized;
    const char* fresh;
    int columns, rows;
  };
  const Case cases[] = {
      {"Right Space Tab @120x40", "Right Space Tab", 120, 40},
      {"@120x40 Right Space @80x25 Tab", "Right Space Tab", 80, 25},
      {"S \"hello\" Enter Right @100x30", "S \"hello\" Enter Right", 100, 30},
      {"L @120x40 Down Enter", "L Down Enter", 120, 40},  // applied once the list closes
      {"F1 @90x30 x Right", "Right", 90, 30},
  };
  for (const Case& c : cases) {
    ViewerRun resized(Threads());
    resized.Play(c.resized);
    ViewerRun fresh(Threads(), c.columns, c.rows);
    fresh.Play(c.fresh);
    EXPECT_EQ(resized.screen.Columns(), c.columns) << c.resized;
    EXPECT_EQ(resized.rows, fresh.rows) << c.resized;
    // Cells carry attributes as well as characters, so a wrong colour fails here even where the
    // row texts agree.
    EXPECT_EQ(resized.cells, fresh.cells) << c.resized;
    EXPECT_EQ(resized.current, fresh.current) << c.resized;
    EXPECT_EQ(resized.bookmark, fresh.bookmark) << c.resized;
    EXPECT_EQ(resized.viewMode, fresh.viewMode) << c.resized;
  }
}

// Every band spans the screen, however large: at the start and after a
// resize, in the browse loop and in the contents list.
TEST(ResizeTest, TheBandsSpanScreensOfAnySize) {
  const Settings settings;
  const int ruleRow = settings.headerLines + 2;
  for (const auto& [columns, rows] : {std::pair{300, 40}, std::pair{80, 300}, std::pair{1000, 1000}}) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    for (const std::string& script : {std::string("Right"), "Right @" + size, "@" + size + " L"}) {
      const bool started = script.find('@') == std::string::npos;
      const bool list = script.ends_with(" L");
      ViewerRun run(Threads(), started ? columns : 80, started ? rows : 25);
      run.Play(script);
      const std::string label = size + " after " + script;
      ASSERT_EQ(run.rows.size(), static_cast<size_t>(rows)) << label;
      ASSERT_EQ(run.screen.Columns(), columns) << label;
      for (int column = 1; column <= columns; ++column) {
        ASSERT_EQ(run.Attr(1, column), settings.barColour) << label << ": title bar, column " << column;
        ASSERT_EQ(run.Attr(rows, column), settings.barColour) << label << ": status bar, column " << column;
        if (list) {
          ASSERT_EQ(run.Attr(ruleRow + 1, column), settings.cursorBarColour)
              << label << ": the list's bar, column " << column;
        }
      }
      EXPECT_EQ(run.Row(rows).substr(run.Row(rows).size() - 8), "F1-Help ") << label;
      EXPECT_NE(run.Char(1, columns - 2), ' ') << label << ": free memory at the right end";
      EXPECT_EQ(run.Char(1, columns - 1), ' ') << label << ": free memory at the right end";
      EXPECT_EQ(run.Char(ruleRow, columns), 0xC4) << label << ": the rule line";
      if (!list) {
        EXPECT_TRUE(run.Row(ruleRow + 1).starts_with("body line 1 hello")) << label;
      }
    }
  }
}

TEST(ResizeTest, TooSmallShowsANoticeUntilTheSizeFits) {
  ViewerRun small(Threads());
  small.Play("Right @30x8");
  EXPECT_EQ(small.screen.Columns(), 30);
  // The notice is cut at the screen's 30 columns, just before the size it would name.
  EXPECT_EQ(small.Row(1), "screen too small: 30x8, needs ");
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(small.Row(row), std::string(30, ' '));

  ViewerRun back(Threads());
  // Left is typed while only the notice shows and must be dropped: current stays at 1, where Right
  // put it.
  back.Play("Right Space @30x8 Left @80x25");
  ViewerRun fresh(Threads());
  fresh.Play("Right Space");
  EXPECT_EQ(back.cells, fresh.cells);
  EXPECT_EQ(back.current, 1);
}

TEST(ResizeTest, AltXQuitsWhileTheScreenIsTooSmall) {
  ViewerRun run(Threads());
  run.Play("S \"hello\" Enter @20x5 M-x");
  EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u);
  EXPECT_EQ(run.viewer().view().Mode(), ViewMode::All);
  EXPECT_EQ(run.viewer().view().Results(), nullptr);
}

// Enough messages for a progress box to look at the keys (every eighth
// message) and for a list longer than the screen.
std::string Senders(int count) {
  std::vector<std::string> messages;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    messages.push_back(Message("Sender " + n, "All", "Topic " + n, {"hello " + n, ""}));
  }
  return Dump(messages);
}

// A resize while a prompt, a question, a notice, the help, the contents
// list or a progress box is open lays the screen out at once: what shows
// is what a start at the new size shows with the element open, the typed
// text and the cursor kept. The screen is taken while the element is
// still open (when the keys run out).
TEST(ResizeTest, OpenElementsAreLaidOutForTheNewSize) {
  struct Case {
    const char* resized;
    const char* fresh;
    int columns, rows;
  };
  const Case cases[] = {
      {"L @120x40", "L", 120, 40},
      {"L Down*3 @100x30", "L Down*3", 100, 30},
      {"L Down*3 @100x30 Down", "L Down*4", 100, 30},
      {"L F1 @90x30", "L F1", 90, 30},  // the help over the list
      {"F1 @90x30", "F1", 90, 30},
      {"S \"hel\" Left @100x30", "S \"hel\" Left", 100, 30},
      {"S \"hel\" @100x30 \"lo\"", "S \"hello\"", 100, 30},
      {"W @60x25", "W", 60, 25},
      {"G \"1\" @60x22", "G \"1\"", 60, 22},
      {"M-f @100x30", "M-f", 100, 30},
      {"Space W @100x30", "Space W", 100, 30},  // Write Marked/Current ?
      // Read by the Searching box; laid out for the question, or for the
      // selection it leads to.
      {"S \"zzz\" Enter @100x30", "S \"zzz\" Enter", 100, 30},
      {"S \"hello\" Enter @100x30", "S \"hello\" Enter", 100, 30},
      // Through the screen-too-small notice and back.
      {"L Down @30x8 @100x30", "L Down", 100, 30},
      {"S \"hel\" @30x8 @100x30", "S \"hel\"", 100, 30},
  };
  for (const Case& c : cases) {
    ViewerRun resized(Senders(20));
    resized.Play(c.resized);
    ViewerRun fresh(Senders(20), c.columns, c.rows);
    fresh.Play(c.fresh);
    ASSERT_EQ(resized.screen.Columns(), c.columns) << c.resized;
    ASSERT_EQ(resized.screen.Rows(), c.rows) << c.resized;
    EXPECT_EQ(resized.rows, fresh.rows) << c.resized;
    EXPECT_EQ(resized.cells, fresh.cells) << c.resized;
    EXPECT_EQ(resized.cursorShown, fresh.cursorShown) << c.resized;
    if (fresh.cursorShown) {
      EXPECT_EQ(resized.cursorRow, fresh.cursorRow) << c.resized;
      EXPECT_EQ(resized.cursorColumn, fresh.cursorColumn) << c.resized;
    }
    EXPECT_EQ(resized.current, fresh.current) << c.resized;
    EXPECT_EQ(resized.viewMode, fresh.viewMode) << c.resized;
  }
}

// The contents list keeps the bar on its message when the screen shrinks
// below it or grows past the end of the list.
TEST(ResizeTest, TheContentsBarStaysOnItsMessage) {
  const Settings settings;
  const int firstRow = settings.headerLines + 3;
  struct Case {
    const char* script;
    int rows;
    const char* barText;
    const char* firstText;  // the list's first row
  };
  const Case cases[] = {
      // The "Building" box may drop the keys typed ahead: "x" does nothing.
      {"L x x Down*29 @80x20", 20, "Sender 30 ", "Sender 17 "},
      {"L x x Down*29 @80x20 @80x25", 25, "Sender 30 ", "Sender 17 "},
      {"L x x End @80x60", 60, "Sender 40 ", "Sender 1 "},
      {"L x x Down*2 @80x20", 20, "Sender 3 ", "Sender 1 "},
  };
  for (const Case& c : cases) {
    ViewerRun run(Senders(40));
    run.Play(c.script);
    ASSERT_EQ(run.rows.size(), static_cast<size_t>(c.rows)) << c.script;
    std::vector<int> barRows;
    for (int row = firstRow; row < c.rows; ++row) {
      if (run.Attr(row, 1) == settings.cursorBarColour) barRows.push_back(row);
    }
    ASSERT_EQ(barRows.size(), 1u) << c.script;
    EXPECT_NE(run.Row(barRows[0]).find(c.barText), std::string::npos) << c.script;
    EXPECT_NE(run.Row(firstRow).find(c.firstText), std::string::npos) << c.script;
    EXPECT_EQ(run.current + 1, std::stoi(std::string(c.barText).substr(7))) << c.script;
  }
}

// Alt-X on the too-small notice ends the run from inside any open
// element, before the keys run out, in the full view; a session started
// afterwards on the same console loads as any other.
TEST(ResizeTest, AltXOnTheTooSmallNoticeEndsTheRunFromAnyElement) {
  for (const char* script : {"L @20x5 M-x", "S \"he\" @20x5 M-x", "F1 @20x5 M-x",
                             "Space W @20x5 M-x", "S \"zzz\" Enter @20x5 M-x",
                             "L Down F1 @20x5 M-x"}) {
    ViewerRun run(Senders(20));
    run.Play(script);
    EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u) << script;
    EXPECT_EQ(run.viewer().view().Mode(), ViewMode::All) << script;
    ASSERT_TRUE(run.Open(run.path)) << script;
    EXPECT_EQ(run.Start(), Session::Started::Ready) << script;
  }
}

}  // namespace
}  // namespace tamrix::testing
