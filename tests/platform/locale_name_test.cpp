#include "platform/locale_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tamrix {
namespace {

// Sets LC_ALL for one test (the names read the environment's locale).
class LocaleSetting {
 public:
  explicit LocaleSetting(const char* locale) {
    const char* old = std::getenv("LC_ALL");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("LC_ALL", locale, 1);
  }
  ~LocaleSetting() {
    if (had_) {
      setenv("LC_ALL", old_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

const std::string kAnswerUtf8 = "Папка/Ответ.txt";
const std::string kAnswerCp866 = "\x8F\xA0\xAF\xAA\xA0/\x8E\xE2\xA2\xA5\xE2.txt";

TEST(LocaleNameTest, Utf8LocaleConvertsBothWays) {
  const LocaleSetting locale("C.UTF-8");
  EXPECT_EQ(LocaleCharset(), "UTF-8");
  EXPECT_EQ(LocaleNameToCp866(kAnswerUtf8), kAnswerCp866);
  EXPECT_EQ(Cp866NameToLocale(kAnswerCp866), kAnswerUtf8);
  EXPECT_EQ(LocaleNameToCp866("bad\xFF.msg"), "bad?.msg");
  EXPECT_EQ(Cp866NameToLocale("OUT.TXT"), "OUT.TXT");
}

TEST(LocaleNameTest, CLocaleKeepsTheBytesItCannotWrite) {
  const LocaleSetting locale("C");
  EXPECT_EQ(Cp866NameToLocale(kAnswerCp866), kAnswerCp866);
  EXPECT_EQ(LocaleNameToCp866("plain.msg"), "plain.msg");
}

}  // namespace
}  // namespace tamrix
