/*
 * Checks which commands the keys reach and how small a screen the settings allow. Lookups go
 * through CommandFor, which gives null for a key without a command; equal pointers mean that one
 * entry serves both keys. A pass over the 16-bit key codes shows that no two entries claim the
 * same key.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

#include "app/help_window.h"
#include "app/screen_fit.h"
#include "platform/cp866.h"

namespace tamrix {
namespace {

// Typed characters arrive folded, as ReadKeyCode forms them.
KeyCode Typed(uint8_t ch) { return KeyCode::Of(ch); }

TEST(CommandTable, LettersWorkInEitherCaseAndOnTheRussianLayout) {
  struct Case {
    char latin;
    uint8_t cyrillicSmall;
  };
  // Case is spelled out once because the loop deduces the list's element type from it.
  for (const Case c : {Case{'S', 0xEB},
                       {'F', 0xA0},
                       {'T', 0xA5},
                       {'J', 0xAE},
                       {'L', 0xA4},
                       {'W', 0xE6},
                       {'G', 0xAF},
                       {'Q', 0xA9}}) {
    const Command* command = CommandFor(Typed(static_cast<uint8_t>(c.latin)));
    ASSERT_NE(command, nullptr) << c.latin;
    EXPECT_EQ(CommandFor(Typed(static_cast<uint8_t>(c.latin + 0x20))), command) << c.latin;
    EXPECT_EQ(CommandFor(Typed(c.cyrillicSmall)), command) << c.latin;
    EXPECT_EQ(CommandFor(Typed(FoldCase(c.cyrillicSmall))), command) << c.latin;
  }
  EXPECT_EQ(CommandFor(Typed('X')), nullptr);  // Alt-X quits, the letter does nothing
}

TEST(CommandTable, TheKeysOfOtherProgramsDoWhatTheirCommandsDo) {
  const struct {
    KeyCode key;
    KeyCode same;
  } cases[] = {{Typed('q'), KeyCode::Of(pc::kAltX)}, {Typed('/'), Typed('S')}};
  for (const auto& c : cases) {
    const Command* command = CommandFor(c.key);
    ASSERT_NE(command, nullptr);
    // Comparing run and fullViewOnly instead of the pointers lets an alias key have an entry of
    // its own.
    EXPECT_EQ(command->run, CommandFor(c.same)->run);
    EXPECT_EQ(command->fullViewOnly, CommandFor(c.same)->fullViewOnly);
  }
}

TEST(CommandTable, NoKeyGivesTwoCommands) {
  // The counter is an int: a 16-bit one would wrap from 0xFFFF to 0 and never end the loop.
  for (int key = 1; key <= 0xFFFF; ++key) {
    int commands = 0;
    for (const Command& command : Commands()) {
      commands += command.keys.Takes(KeyCode::Of(static_cast<PcKey>(key)));
    }
    EXPECT_LE(commands, 1) << std::hex << key;
  }
}

TEST(CommandTable, TheMinimumScreenHoldsTheHelpWindowAndTheBands) {
  Settings settings;
  EXPECT_EQ(HelpLines().size(), 15u);
  // With default settings the help window's 19 rows set the minimum; with 20 header lines the
  // bands need 1 + 20 + 1 + 1 + 1 = 24 rows and decide instead.
  EXPECT_EQ(MinRows(settings), HelpWindow::Height());
  EXPECT_EQ(ScreenTooSmall(48, 19, settings), "");
  EXPECT_EQ(ScreenTooSmall(47, 19, settings), "screen too small: 47x19, needs 48x19");
  EXPECT_EQ(ScreenTooSmall(48, 18, settings), "screen too small: 48x18, needs 48x19");
  settings.headerLines = 20;  // title, 20 header lines, rule, one body row, status
  EXPECT_EQ(ScreenTooSmall(48, 23, settings), "screen too small: 48x23, needs 48x24");
}

}  // namespace
}  // namespace tamrix
