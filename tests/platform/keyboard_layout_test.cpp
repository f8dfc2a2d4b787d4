#include "platform/keyboard_layout.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(KeyboardLayout, CyrillicOnTheKeyOfALatinLetterKeepsItsCase) {
  struct Case {
    char latin;
    uint8_t cyrillic;
  };
  // Н and н are kept apart from the Latin H they fold to.
  for (const Case c : {Case{'S', 0x9B}, {'s', 0xEB}, {'F', 0x80}, {'f', 0xA0}, {'L', 0x84},
                       {'W', 0x96}, {'Y', 0x8D}, {'y', 0xAD}, {'Q', 0x89}, {'M', 0x9C}}) {
    EXPECT_EQ(CyrillicOnKey(c.latin), c.cyrillic) << c.latin;
  }
  // No Latin letter, or a key without a Cyrillic letter.
  for (const char other : {'1', ';', '\\', '/', ' ', '\0'}) EXPECT_EQ(CyrillicOnKey(other), 0) << other;
}

TEST(KeyboardLayout, AKeyIsFoundByEitherLayoutInEitherCase) {
  for (const char32_t ch : {U'x', U'X', U'ч', U'Ч'}) {
    const LayoutKey* key = LayoutKeyFor(ch);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->altScan, 0x2D);
  }
  EXPECT_EQ(LayoutKeyFor(U'ё')->latin, U'`');
  EXPECT_EQ(LayoutKeyFor(U'Ё')->latin, U'`');
  EXPECT_EQ(LayoutKeyFor(U'ß'), nullptr);
  EXPECT_TRUE(IsAltScan(0x2D));
  EXPECT_FALSE(IsAltScan(0x3B));  // F1's scan code
}

}  // namespace
}  // namespace tamrix
