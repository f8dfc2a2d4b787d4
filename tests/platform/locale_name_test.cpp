/*
 * Checks file-name conversion between the locale's character set and CP866, with LC_ALL held at a
 * known value for the length of each test.
 */
#include "platform/locale_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

namespace tamrix {
namespace {

const std::string kAnswerUtf8 = "Папка/Ответ.txt";
const std::string kAnswerCp866 = "\x8F\xA0\xAF\xAA\xA0/\x8E\xE2\xA2\xA5\xE2.txt";

TEST(LocaleNameTest, Utf8LocaleConvertsBothWays) {
  const testing::ScopedEnv locale("LC_ALL", "C.UTF-8");
  EXPECT_EQ(LocaleCharset(), "UTF-8");
  EXPECT_EQ(LocaleNameToCp866(kAnswerUtf8), kAnswerCp866);
  EXPECT_EQ(Cp866NameToLocale(kAnswerCp866), kAnswerUtf8);
  // 0xFF occurs in no UTF-8 sequence, so it alone turns into one '?' and the text around it
  // survives.
  EXPECT_EQ(LocaleNameToCp866("bad\xFF.msg"), "bad?.msg");
  EXPECT_EQ(Cp866NameToLocale("OUT.TXT"), "OUT.TXT");
}

TEST(LocaleNameTest, CLocaleKeepsTheBytesItCannotWrite) {
  const testing::ScopedEnv locale("LC_ALL", "C");
  EXPECT_EQ(Cp866NameToLocale(kAnswerCp866), kAnswerCp866);
  EXPECT_EQ(LocaleNameToCp866("plain.msg"), "plain.msg");
}

}  // namespace
}  // namespace tamrix
