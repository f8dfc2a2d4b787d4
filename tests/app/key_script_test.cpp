/*
 * Checks that a script of key names, quoted text and raw codes becomes the expected key codes in
 * order, and that a bad script gives an explained error.
 */
#include "app/key_script.h"

#include <gtest/gtest.h>

#include "platform/key_decoder.h"

namespace tamrix {
namespace {

TEST(KeyScriptTest, NamesTextRepetitionAndRawCodes) {
  const auto keys = ParseKeyScript("Right*3 C-End \"Жa b\" s F1 M-x 0x4D00 \"q\\\"\"*2 BTab");
  ASSERT_TRUE(keys) << keys.error().what;
  // Ж becomes its CP866 byte 0x86, 0x4D00 is the code of the right arrow, and *2 repeats the whole
  // quoted text.
  const std::vector<PcKey> expected = {pc::kRight, pc::kRight, pc::kRight, pc::kCtrlEnd, 0x86, 'a',
                                       ' ',        'b',        's',        pc::kF1,      pc::kAltX,
                                       pc::kRight, 'q',        '"',        'q',          '"',
                                       pc::kShiftTab};
  EXPECT_EQ(*keys, expected);
}

TEST(KeyScriptTest, AltWithAnyLetterAndTheThirdFunctionKeys) {
  // ч shares a key with X on the Russian layout, hence the same code.
  const auto keys = ParseKeyScript("M-X M-f M-t M-j M-ч F3 S-F3");
  ASSERT_TRUE(keys) << keys.error().what;
  const std::vector<PcKey> expected = {pc::kAltX,      AltKeyFor(U'f'), AltKeyFor(U't'),
                                       AltKeyFor(U'j'), pc::kAltX,      pc::kF3,
                                       pc::kShiftF3};
  EXPECT_EQ(*keys, expected);
  EXPECT_EQ(AltKeyFor(U'f'), 0x2100);
}

TEST(KeyScriptTest, BadScriptsNameTheirFault) {
  // 0x10000 is one more than 16 bits hold.
  for (const char* script : {"Righ", "\"open", "Right*x", "0x", "0x10000", "ab", "M-", "M-ab"}) {
    const auto keys = ParseKeyScript(script);
    ASSERT_FALSE(keys) << script;
    EXPECT_FALSE(keys.error().what.empty()) << script;
  }
}

}  // namespace
}  // namespace tamrix
