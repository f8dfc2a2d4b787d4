/*
 * Drives a one-row status bar with scripted keys and compares the row, its attributes and the
 * cursor. The bar shows a position text, asks two-way questions and edits a search pattern or a
 * file name in place. A script either ends in a key that closes the prompt or runs out, and
 * WatchEnd, set before the call, then copies the state while the prompt is still open. The results
 * have opposite senses: Ask returns true for an answer, PromptFileName returns true for an escape.
 */
#include "ui/status_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::Padded;
using testing::RowAttrs;
using testing::RowChars;
using testing::VirtualConsole;

constexpr uint8_t kBar = 0x30;

// The bar's row as ShowPosition leaves it on 80 columns.
std::string PositionRow(const std::string& text) { return Padded(text, 72) + "F1-Help "; }

// An 80 x 25 screen with the status bar on row 25.
struct BarFixture : VirtualConsole {
  BarFixture() : bar(console, 1, 25, 80, 25, kBar) {}
  std::string Row() const { return RowChars(screen, 25); }
  void Push(const std::vector<PcKey>& keys) {
    for (PcKey key : keys) keyboard.Push(key);
  }
  // Records the cursor and the bar when the script runs out (the keyboard
  // then answers Esc).
  void WatchEnd() {
    // The handler keeps a pointer to this fixture, so the fixture must stay where it is until the
    // call under test is over.
    keyboard.OnExhausted([this] {
      cursorShownAtEnd = screen.CursorVisible();
      cursorColumnAtEnd = screen.CursorColumn();
      rowAtEnd = Row();
    });
  }

  StatusBar bar;
  // WatchEnd's handler fills these three; they keep their initial values if the script does not
  // run out.
  bool cursorShownAtEnd = false;
  int cursorColumnAtEnd = 0;
  std::string rowAtEnd;
};

TEST(StatusBarTest, ShowsPositionTextAndHelpHint) {
  BarFixture f;
  EXPECT_EQ(f.Row(), PositionRow(""));
  EXPECT_EQ(RowChars(f.screen, 25, 73, 79), "F1-Help");

  struct Case {
    std::string caption;
    uint32_t position, count;
    std::string text;
  };
  // One bar takes the cases in turn, so a shorter text must also blank the end of a longer one
  // before it. The 7 of 2 case wraps: 2 - 7 = -5, which is 4294967291 in 32 bits.
  const Case cases[] = {
      {"View All", 5, 120, "View All - 5 of 120 (115 left)"},
      {"View searched", 3, 3, "View searched - 3 of 3 (0 left)"},
      {"View All", 65535, 65535, "View All - 65535 of 65535 (0 left)"},
      {"View All", 1, 1000000, "View All - 1 of 1000000 (999999 left)"},
      {"View All", 7, 2, "View All - 7 of 2 (4294967291 left)"},  // difference modulo 2^32
      {"View All", 0, 120, "View All"},  // position 0: the caption alone, the rest blanked
      {"File write error :-( Press key...", 0, 0, "File write error :-( Press key..."},
  };
  for (const Case& c : cases) {
    f.bar.ShowPosition(c.caption, c.position, c.count);
    EXPECT_EQ(f.Row(), PositionRow(c.text)) << c.text;
  }
  EXPECT_EQ(RowAttrs(f.screen, 25), std::vector<uint8_t>(80, kBar));
}

// The exact yes and no characters, Enter and Esc end the wait; other keys are read and dropped.
// 0x4F00 has the code of O in its high byte and 0 in the low one, so looking at the wrong byte
// would take it for a no.
TEST(StatusBarTest, AskAnswersOnlyToItsKeysEnterAndEsc) {
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    bool answered;
    bool answer;  // as left; starts as the opposite of what a yes would give
    size_t left;  // keys still unread
  };
  const Case cases[] = {
      {"yes key", {'A'}, true, true, 0},
      {"no key", {'O'}, true, false, 0},
      {"Enter stands for yes", {pc::kEnter}, true, true, 0},
      {"Esc leaves the answer", {pc::kEsc, 'A'}, false, false, 1},
      {"lower case ignored", {'a', 'o', 'O'}, true, false, 0},
      {"function and cursor keys ignored", {pc::kF1, pc::kUp, pc::kLeft, 'A', 'x'}, true, true, 1},
      {"an extended key's scan code is not a character",
       {0x4F00 /* 'O' as scan */, 'A'},
       true,
       true,
       0},
  };
  for (const Case& c : cases) {
    BarFixture f;
    f.bar.ShowPosition("View All", 5, 120);
    const std::string before = f.Row();
    f.screen.SetAttributes(3, 25, 10, 0x4E);  // restoring puts the bar's attribute back
    f.Push(c.keys);
    f.WatchEnd();
    bool answer = false;
    EXPECT_EQ(f.bar.Ask("File exist. Append/Overwrite ? (A/o)", 'A', 'O', answer), c.answered)
        << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(f.keyboard.Remaining(), c.left) << c.name;
    EXPECT_EQ(f.keyboard.ReadsPastEnd(), 0u) << c.name;
    EXPECT_EQ(f.Row(), before) << c.name;
    EXPECT_EQ(RowAttrs(f.screen, 25), std::vector<uint8_t>(80, kBar)) << c.name;
  }
}

// With no keys pushed, the first read already ends the script, so rowAtEnd holds the question. The
// Esc then makes Ask return false, and answer keeps its true.
TEST(StatusBarTest, AskShowsTheQuestionWhileWaiting) {
  BarFixture f;
  f.WatchEnd();
  bool answer = true;
  EXPECT_FALSE(f.bar.Ask("Write Marked/Current ? (M/c)", 'M', 'C', answer));
  EXPECT_EQ(f.rowAtEnd, PositionRow("Write Marked/Current ? (M/c)"));
  EXPECT_TRUE(answer);
}

// escaped starts as false and text is typed before the Esc, so the test shows that the flag is set
// and that the typed text reaches neither the caller nor the bar's own pattern.
TEST(StatusBarTest, PromptPatternEscRestoresTheRowAndChangesNothing) {
  BarFixture f;
  f.bar.ShowPosition("View All", 5, 120);
  const std::string before = f.Row();
  f.bar.pattern = "Old";
  std::string callerPattern = "OLD";
  f.Push({'n', 'e', 'w', pc::kEsc});
  bool escaped = false;
  f.bar.PromptPattern(callerPattern, escaped);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(callerPattern, "OLD");
  EXPECT_EQ(f.bar.pattern, "Old");
  EXPECT_EQ(f.Row(), before);
  EXPECT_FALSE(f.screen.CursorVisible());
}

// One accepted text ends up in three forms: the row keeps it as typed, blanks included;
// bar.pattern has it trimmed; the caller gets it trimmed and in capitals.
TEST(StatusBarTest, AcceptedPatternIsFoldedAndStaysOnTheBar) {
  BarFixture f;
  f.bar.ShowPosition("View All", 5, 120);
  std::string callerPattern;
  bool escaped = true;
  f.keyboard.Type("  m\xa0il ");  // Cyrillic small a folds to capital A (0x80)
  f.Push({pc::kEnter});
  f.bar.PromptPattern(callerPattern, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(callerPattern, "M\x80IL");
  EXPECT_EQ(f.bar.pattern, "m\xa0il");  // kept as typed, trimmed
  EXPECT_EQ(f.Row().substr(0, 16), "Search:  m\xa0il   ");
  EXPECT_EQ(f.Row().substr(72), "F1-Help ") << "the field ends short of the hint";
  EXPECT_FALSE(f.screen.CursorVisible());

  // The next prompt opens with the last pattern; Enter at once accepts it.
  f.Push({pc::kEnter});
  // Cleared so that the result has to come from the bar's own pattern.
  callerPattern.clear();
  f.bar.PromptPattern(callerPattern, escaped);
  EXPECT_EQ(callerPattern, "M\x80IL");

  // Emptied with Backspace: an empty pattern, not an escape.
  f.Push({pc::kBackspace, pc::kBackspace, pc::kBackspace, pc::kBackspace, pc::kEnter});
  f.bar.PromptPattern(callerPattern, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(callerPattern, "");
}

TEST(StatusBarTest, PromptsShowTheCursorOnlyWhileEditing) {
  BarFixture f;
  f.bar.pattern = "abc";
  f.WatchEnd();
  std::string callerPattern;
  bool escaped = false;
  f.bar.PromptPattern(callerPattern, escaped);
  EXPECT_TRUE(f.cursorShownAtEnd);
  EXPECT_EQ(f.cursorColumnAtEnd, 11) << "behind \"Search:abc\"";
  EXPECT_FALSE(f.screen.CursorVisible());
}

// A character typed first replaces the whole offered name, while a cursor key first keeps it for
// editing. From behind OUT.TXT four Lefts stop before the dot, Backspace takes the T, and T and 2
// are inserted, giving OUT2.TXT. Esc leaves the old name even after typing.
TEST(StatusBarTest, PromptFileNameEditsInPlaceAndAlwaysRestores) {
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    bool escaped;
    std::string fileName;
  };
  const Case cases[] = {
      {"Enter keeps the name", {pc::kEnter}, false, "OUT.TXT"},
      {"a new name", {'a', '.', 't', pc::kEnter}, false, "a.t"},
      {"edited",
       {pc::kLeft, pc::kLeft, pc::kLeft, pc::kLeft, pc::kBackspace, 'T', '2', pc::kEnter},
       false,
       "OUT2.TXT"},
      {"Esc keeps the name", {'x', pc::kEsc}, true, "OUT.TXT"},
  };
  for (const Case& c : cases) {
    BarFixture f;
    f.bar.ShowPosition("View All", 5, 120);
    const std::string before = f.Row();
    f.Push(c.keys);
    std::string fileName = "OUT.TXT";
    EXPECT_EQ(f.bar.PromptFileName(fileName), c.escaped) << c.name;
    EXPECT_EQ(fileName, c.fileName) << c.name;
    EXPECT_EQ(f.Row(), before) << c.name;
    EXPECT_FALSE(f.screen.CursorVisible()) << c.name;
  }
}

// The label's 14 characters leave columns 15 to 80, which is 66 cells. A cursor behind the text
// needs one of them, so 65 characters show, and a name of 200 starts at offset 135. After Home the
// text fills all 66. Of 300 typed characters 255 are kept, so the view starts at offset 190.
TEST(StatusBarTest, PromptFileNameScrollsALongNameInAFieldOfWidthMinus15) {
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  const std::string name = typed.substr(0, 200);
  struct Case {
    const char* name;
    std::string keys;
    std::vector<PcKey> after;
    std::string row;  // when the script runs out
    int cursorColumn;
  };
  const Case cases[] = {
      {"the end in view", name, {}, name.substr(135) + " ", 80},
      {"Home shows the start", name, {pc::kHome}, name.substr(0, 66), 15},
      {"Home, then End", name, {pc::kHome, pc::kEnd}, name.substr(135) + " ", 80},
      {"at most 255 characters", typed, {}, typed.substr(190, 65) + " ", 80},
  };
  for (const Case& c : cases) {
    BarFixture f;
    f.WatchEnd();
    f.keyboard.Type(c.keys);
    f.Push(c.after);
    std::string fileName;
    EXPECT_TRUE(f.bar.PromptFileName(fileName)) << c.name;  // the script ends in Esc
    EXPECT_EQ(f.rowAtEnd, "Write to file:" + c.row) << c.name;
    EXPECT_EQ(f.cursorColumnAtEnd, c.cursorColumn) << c.name;
  }
  BarFixture f;
  f.keyboard.Type(name);
  // Typing replaces OUT.TXT; Home and Delete then work on the part that had scrolled out of view,
  // and all 200 characters come back.
  f.Push({pc::kHome, pc::kDelete, 'A', pc::kEnter});
  std::string fileName = "OUT.TXT";
  EXPECT_FALSE(f.bar.PromptFileName(fileName));
  EXPECT_EQ(fileName, "A" + name.substr(1));
}

// The bar is on row 2 of 3, with x above and below to catch a write that runs over. The widths lie
// around the 7 characters of "F1-Help" and "Search:" and the 14 of the file name label.
TEST(StatusBarTest, NarrowScreensKeepEveryWriteOnTheBarRow) {
  for (int columns : {1, 5, 7, 8, 12, 15, 16}) {
    VirtualConsole v(columns, 3);
    for (int row = 1; row <= 3; ++row) v.screen.FillCells(columns, 'x', row, 1, 0x07);
    StatusBar bar(v.console, 1, 2, columns, 2, kBar);
    bar.ShowPosition("View All", 5, 120);
    bool answer = false;
    v.keyboard.Push(pc::kEnter);
    EXPECT_TRUE(bar.Ask("Write Marked/Current ? (M/c)", 'M', 'C', answer));
    std::string pattern;
    bool escaped = true;
    v.keyboard.Type("abcdefghijklmnopqrstuvwxyz");
    v.keyboard.Push(pc::kEnter);
    bar.PromptPattern(pattern, escaped);
    // All 26 letters come back although the widest bar here has 16 columns: the field's width does
    // not limit the text.
    EXPECT_EQ(pattern, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") << columns;
    std::string fileName = "OUT.TXT";
    v.keyboard.Push('n');
    v.keyboard.Push(pc::kEnter);
    EXPECT_FALSE(bar.PromptFileName(fileName));
    EXPECT_EQ(fileName, "n") << columns;
    EXPECT_EQ(RowChars(v.screen, 1), std::string(columns, 'x')) << columns;
    EXPECT_EQ(RowChars(v.screen, 3), std::string(columns, 'x')) << columns;
  }
}

}  // namespace
}  // namespace tamrix
