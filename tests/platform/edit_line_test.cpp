/*
 * Drives EditLine with scripted keys on a virtual console and checks the text it gives back, the
 * row it draws and where the cursor stands. Edit is the common path: it queues the keys, takes a
 * picture of the screen when the script runs out, and returns that with the result. A script
 * ending in Enter tests the accepted text; one without it tests the display, as the keyboard's Esc
 * then ends the editing.
 */
#include "platform/edit_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::RowAttrs;
using testing::RowChars;
using testing::VirtualConsole;

// Three attributes that differ from each other and from the 0x07 the tests fill with, so a cell
// drawn in the wrong one shows.
constexpr EditLineStyle kStyle{0x30, 0x1F, 0x4E};

// The AtEnd fields keep their defaults when the script holds Enter or Esc, since the keyboard is
// then never asked for a key it doesn't have.
struct EditRun {
  bool escaped = false;
  std::string text;
  // As the script ran out (the keyboard then answers Esc).
  std::string rowAtEnd;
  std::vector<uint8_t> attrsAtEnd;
  int cursorColumnAtEnd = 0;
  int cursorRowAtEnd = 0;
};

// Edits text with the prompt at (row, col) of the screen; the keys end with
// the script (and Esc after it) unless they hold Enter or Esc themselves.
EditRun Edit(VirtualConsole& v, std::string text, const std::vector<PcKey>& keys, int maxLen = 20,
             std::string_view prompt = "Find:", int row = 3, int col = 5, int fieldWidth = -1) {
  EditRun run;
  run.text = std::move(text);
  for (PcKey key : keys) v.keyboard.Push(key);
  // The picture has to be taken here, while EditLine waits for a key: by then each scripted key
  // has been drawn, and on return the cursor is put back.
  v.keyboard.OnExhausted([&] {
    run.rowAtEnd = RowChars(v.screen, row);
    run.attrsAtEnd = RowAttrs(v.screen, row);
    run.cursorColumnAtEnd = v.screen.CursorColumn();
    run.cursorRowAtEnd = v.screen.CursorRow();
  });
  // By default the field has one cell more than maxLen, so that the cursor can stand after a full
  // text.
  EditLine(v.screen, v.keyboard, prompt, row, col, maxLen, fieldWidth < 0 ? maxLen + 1 : fieldWidth,
           kStyle, run.escaped, run.text);
  return run;
}

TEST(EditLineTest, EditingKeys) {
  constexpr PcKey kEnter = pc::kEnter, kLeft = pc::kLeft, kRight = pc::kRight;
  constexpr PcKey kHome = pc::kHome, kEnd = pc::kEnd, kBs = pc::kBackspace, kDel = pc::kDelete;
  struct Case {
    const char* name;
    std::string initial;
    std::vector<PcKey> keys;
    int maxLen;
    std::string result;
  };
  // Editing starts with the cursor after the text, and a printable key pressed first replaces it
  // all. Any cursor or deleting key ends that state: "abc", Left, x gives "abxc". The control
  // character 1 does not replace either, but is inserted at the cursor. Blanks are trimmed at both
  // ends only, so "  a b " gives "a b".
  const Case cases[] = {
      {"Enter keeps the text", "old", {kEnter}, 20, "old"},
      {"a first printable key replaces the text", "old", {'n', 'e', 'w', kEnter}, 20, "new"},
      {"End, then typing appends", "old", {kEnd, 'x', kEnter}, 20, "oldx"},
      {"Home, then typing inserts in front", "old", {kHome, 'x', kEnter}, 20, "xold"},
      {"Left, then typing inserts", "abc", {kLeft, 'x', kEnter}, 20, "abxc"},
      {"Backspace first deletes", "abc", {kBs, kEnter}, 20, "ab"},
      {"Backspace after Left", "abc", {kLeft, kBs, kEnter}, 20, "ac"},
      {"Backspace at the start", "abc", {kHome, kBs, 'x', kEnter}, 20, "xabc"},
      {"Delete under the cursor", "abc", {kHome, kDel, kEnter}, 20, "bc"},
      {"Delete at the end", "abc", {kEnd, kDel, kEnter}, 20, "abc"},
      {"Left stops at the start", "ab", {kHome, kLeft, kLeft, 'x', kEnter}, 20, "xab"},
      {"Right stops at the end", "ab", {kHome, kRight, kRight, kRight, 'x', kEnter}, 20, "abx"},
      {"other extended keys are ignored",
       "ab",
       {kEnd, pc::kF1, pc::kUp, pc::kPgDn, pc::kCtrlLeft, 'c', kEnter},
       20,
       "abc"},
      {"maxLen is kept", "", {'a', 'b', 'c', 'd', kEnter}, 3, "abc"},
      {"a full text takes no insertion", "abc", {kHome, 'x', kRight, 'y', kEnter}, 3, "abc"},
      {"room made by Delete is used", "abc", {kHome, kDel, 'x', kEnter}, 3, "xbc"},
      {"an initial text longer than maxLen is cut", "abcdef", {kEnter}, 4, "abcd"},
      {"maxLen 0 takes nothing", "", {'a', kEnter}, 0, ""},
      {"Enter trims blanks", "", {' ', ' ', 'a', ' ', 'b', ' ', kEnter}, 20, "a b"},
      {"an initial text is trimmed too", "  x  ", {kEnter}, 20, "x"},
      {"blanks only give an empty text", "", {' ', ' ', kEnter}, 20, ""},
      {"a control character is inserted", "ab", {1, kEnter}, 20, "ab\x01"},
      {"CP866 letters are characters", "", {0x8F, 0xE0, 0xA8, kEnter}, 20, "\x8F\xE0\xA8"},
  };
  for (const Case& c : cases) {
    VirtualConsole v;
    const EditRun run = Edit(v, c.initial, c.keys, c.maxLen);
    EXPECT_FALSE(run.escaped) << c.name;
    EXPECT_EQ(run.text, c.result) << c.name;
    // No read past the script means that Enter itself ended the editing, not the Esc that would
    // follow.
    EXPECT_EQ(v.keyboard.ReadsPastEnd(), 0u) << c.name;
  }
}

TEST(EditLineTest, EscGivesTheTextBack) {
  VirtualConsole v;
  // The blanks around "old" must come back as well: Esc gives the text as it was passed in, not
  // the trimmed form Enter would give.
  const EditRun run = Edit(v, "  old ", {'n', 'e', 'w', pc::kLeft, pc::kBackspace, pc::kEsc});
  EXPECT_TRUE(run.escaped);
  EXPECT_EQ(run.text, "  old ");
}

// A change of size shows the prompt where relayout says, with the text,
// the cursor and the field's scroll kept; a relayout that refuses ends the
// editing as Esc does.
TEST(EditLineTest, AResizeMovesThePromptAndKeepsTheEdit) {
  for (const bool relaid : {true, false}) {
    VirtualConsole v;
    // With this on, the change of size reaches the editor as a key in its turn, after Home and
    // Right and before the X.
    v.keyboard.SetResizeKeyEnabled(true);
    v.keyboard.Push(pc::kHome);
    v.keyboard.Push(pc::kRight);
    v.keyboard.PushResize(40, 10);
    v.keyboard.Push('X');
    std::string rowAtEnd;
    int cursorRowAtEnd = 0;
    int cursorColumnAtEnd = 0;
    v.keyboard.OnExhausted([&] {
      rowAtEnd = RowChars(v.screen, 10);
      cursorRowAtEnd = v.screen.CursorRow();
      cursorColumnAtEnd = v.screen.CursorColumn();
    });
    const EditRelayout relayout = [&](EditPlace& place) {
      int columns = 0;
      int rows = 0;
      // The new size is fetched and given to the screen before the place is set, as the prompt's
      // new row is the last of the resized screen.
      EXPECT_TRUE(v.keyboard.TakeResize(columns, rows));
      v.screen.Resize(columns, rows);
      // Row 10, column 2 and a field of six cells, in place of row 3, column 5 and 21 cells.
      place = {rows, 2, 6};
      return relaid;
    };
    bool escaped = false;
    std::string text = "abcdefgh";
    EditLine(v.screen, v.keyboard, "Find:", 3, 5, 20, 21, kStyle, escaped, text, false, relayout);
    // Both ways end as escaped, for different reasons: the relaid edit runs out of keys and gets
    // Esc, the refused one stops at once. So the text comes back without the X.
    EXPECT_TRUE(escaped) << relaid;
    EXPECT_EQ(text, "abcdefgh") << relaid;
    if (relaid) {
      // The prompt from column 2, a field of six cells, the cursor after the X.
      EXPECT_EQ(rowAtEnd.substr(0, 13), " Find:aXbcde ");
      // The prompt takes columns 2 to 6 and the field starts at 7. Home, Right and X leave the
      // cursor at position 2 of the text, which is column 9.
      EXPECT_EQ(cursorRowAtEnd, 10);
      EXPECT_EQ(cursorColumnAtEnd, 9);
    } else {
      // The one key left over is the X, which was never read.
      EXPECT_EQ(v.keyboard.Remaining(), 1u) << "the editing ended at the resize";
    }
  }
}

TEST(EditLineTest, ShowsPromptFieldAndCursor) {
  VirtualConsole v;
  // The row is filled first, so that a cell written outside the prompt and the field would show.
  v.screen.FillCells(80, 'x', 3, 1, 0x07);
  v.screen.SetWindow({10, 10, 20, 20});  // the editor counts from the screen, not the area
  v.screen.SetCursor(7, 7);
  const EditRun run = Edit(v, "a\x02z", {pc::kLeft}, 5);
  // Prompt in columns 5-9, the field of 5 characters and the cursor cell in 10-15.
  EXPECT_EQ(run.rowAtEnd.substr(0, 17), std::string("xxxxFind:a\x02z   xx"));
  // Seventeen cells: four untouched, five of the prompt, a, the control character and z, three
  // blanks of the field, two untouched.
  std::vector<uint8_t> attrs(4, 0x07);
  attrs.insert(attrs.end(), 5, kStyle.promptAttr);
  attrs.insert(attrs.end(), {kStyle.textAttr, kStyle.ctrlAttr, kStyle.textAttr});
  attrs.insert(attrs.end(), 3, kStyle.textAttr);
  attrs.insert(attrs.end(), 2, 0x07);
  EXPECT_EQ(std::vector<uint8_t>(run.attrsAtEnd.begin(), run.attrsAtEnd.begin() + 17), attrs);
  EXPECT_EQ(run.cursorRowAtEnd, 3);
  EXPECT_EQ(run.cursorColumnAtEnd, 12) << "on the z, after one Left";
  EXPECT_EQ(v.screen.CursorRow(), 7) << "the cursor is put back";
  EXPECT_EQ(v.screen.GetWindow(), (ScreenRect{10, 10, 20, 20}));
}

TEST(EditLineTest, CursorFollowsTheEditPosition) {
  struct Case {
    std::vector<PcKey> keys;
    int column;
  };
  // "Find:" in columns 5-9; the text starts in column 10.
  const Case cases[] = {
      {{}, 13},
      {{pc::kHome}, 10},
      {{pc::kHome, pc::kRight}, 11},
      {{'q'}, 11},
      {{pc::kEnd, pc::kBackspace}, 12},
  };
  for (const Case& c : cases) {
    VirtualConsole v;
    EXPECT_EQ(Edit(v, "abc", c.keys).cursorColumnAtEnd, c.column);
  }
}

TEST(EditLineTest, AFieldWiderThanTheScreenScrollsInsideIt) {
  VirtualConsole v(20, 4);
  const std::string typed = "abcdefghij";
  std::vector<PcKey> keys(typed.begin(), typed.end());
  // "Write to file:" takes columns 1-14, leaving six cells of the field.
  EditRun run = Edit(v, "", keys, 65, "Write to file:", 4, 1);
  // The cursor after ten letters needs a cell too, so five letters and a blank are left to see in
  // the six cells.
  EXPECT_EQ(run.rowAtEnd, "Write to file:fghij ");
  EXPECT_EQ(run.cursorColumnAtEnd, 20);

  keys.push_back(pc::kHome);
  VirtualConsole home(20, 4);
  run = Edit(home, "", keys, 65, "Write to file:", 4, 1);
  EXPECT_EQ(run.rowAtEnd, "Write to file:abcdef");
  EXPECT_EQ(run.cursorColumnAtEnd, 15);

  // The keys still hold the Home from above, so Delete takes the a, hidden while the end of the
  // text was shown, and End and k work on the whole text again.
  keys.insert(keys.end(), {pc::kDelete, pc::kEnd, 'k', pc::kEnter});
  VirtualConsole edit(20, 4);
  run = Edit(edit, "", keys, 65, "Write to file:", 4, 1);
  EXPECT_EQ(run.text, "bcdefghijk");
}

TEST(EditLineTest, AFieldNarrowerThanMaxLenScrollsAndLeavesTheRestOfTheRow) {
  VirtualConsole v(30, 2);
  v.screen.FillCells(30, 'x', 2, 1, 0x07);
  std::vector<PcKey> keys;
  for (char c : std::string("abcdefghij")) keys.push_back(static_cast<uint8_t>(c));
  // "P:" in columns 1-2, a field of six cells in 3-8.
  EditRun run = Edit(v, "", keys, 255, "P:", 2, 1, 6);
  // The x cells from column 9 on belong to the rest of the row and must survive the scrolling.
  EXPECT_EQ(run.rowAtEnd.substr(0, 10), "P:fghij xx");
  EXPECT_EQ(run.cursorColumnAtEnd, 8);
  keys.insert(keys.end(), {pc::kHome, pc::kRight, pc::kEnter});
  VirtualConsole home(30, 2);
  run = Edit(home, "", keys, 255, "P:", 2, 1, 6);
  EXPECT_EQ(run.text, "abcdefghij");
}

TEST(EditLineTest, APromptPastTheScreenEdgeStillEdits) {
  VirtualConsole v(10, 2);
  v.screen.FillCells(10, 'x', 1, 1, 0x07);
  const EditRun run = Edit(v, "old", {pc::kEnd, 'x', pc::kEnter}, 20, "A long prompt:", 2, 4);
  // The prompt needs columns 4 to 17 of a screen of ten, which leaves no cell for the field. The
  // text is still edited, the prompt is cut at the edge, and nothing runs over into another row.
  EXPECT_EQ(run.text, "oldx");
  EXPECT_EQ(RowChars(v.screen, 1), std::string(10, 'x'));
  EXPECT_EQ(RowChars(v.screen, 2), "   A long ");
}

TEST(EditLineTest, RandomKeysKeepTheTextWithinMaxLen) {
  // None of these keys ends the editing, so the Enter added after the forty random ones is always
  // reached.
  const PcKey keys[] = {'a',       'Z',        ' ',       0xA0,     1,           pc::kBackspace,
                        pc::kLeft, pc::kRight, pc::kHome, pc::kEnd, pc::kDelete, pc::kF1,
                        pc::kUp};
  std::mt19937 random(1182);
  for (int trial = 0; trial < 200; ++trial) {
    // Widths start at 1, so in some trials the prompt "P:" alone fills or passes the row. With
    // maxLen from 0 to 11, the seven letters of "initial" are at times too long from the start.
    const int columns = 1 + static_cast<int>(random() % 30);
    const int maxLen = static_cast<int>(random() % 12);
    VirtualConsole v(columns, 2);
    std::vector<PcKey> script;
    for (int i = 0; i < 40; ++i) script.push_back(keys[random() % std::size(keys)]);
    script.push_back(pc::kEnter);
    const int col = 1 + static_cast<int>(random() % static_cast<unsigned>(columns));
    const EditRun run = Edit(v, "initial", script, maxLen, "P:", 2, col);
    EXPECT_LE(static_cast<int>(run.text.size()), maxLen) << "trial " << trial;
    EXPECT_EQ(v.keyboard.ReadsPastEnd(), 0u) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tamrix
