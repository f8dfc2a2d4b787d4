#include "input/code_page_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "letters_in_cp1251.h"
#include "msgbase/settings.h"
#include "platform/text_converter.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::LettersInCp1251;
using testing::ReadFile;

// Russian prose (UTF-8 here, converted to each page in the tests).
const std::string kProse =
    "Вчера вечером я наконец настроил новый модем и дозвонился до станции с первого раза. "
    "Скорость держится хорошо, обрывов почти нет, и почта приходит за несколько минут. "
    "Если у кого-то есть вопросы по настройке, пишите сюда, постараюсь ответить всем.\r\n"
    "Следующая встреча пойнтов будет в субботу у Андрея, приносите свои дискеты.\r\n";

const std::string kShort = "Привет всем! Как дела?\r\n";

std::string From(std::string_view utf8, CodePage page) {
  TextConverter converter;
  EXPECT_TRUE(converter.Open("UTF-8", std::string(CodePageName(page))));
  return converter.ConvertWhole(utf8);
}

// The standard output of a command (the dump generators).
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(CodePageDetectorTest, RealTextInEachPage) {
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1251, CodePage::Koi8r, CodePage::Utf8}) {
    SCOPED_TRACE(std::string(CodePageName(page)));
    EXPECT_EQ(DetectCodePage(From(kProse, page)), page);
    EXPECT_EQ(DetectCodePage(From("Subject: test\r\n" + kProse + "-- \r\nIvan\r\n", page)), page);
  }
  // A stray byte in UTF-8 text leaves it UTF-8; many make it no UTF-8.
  EXPECT_EQ(DetectCodePage(kProse + "\xFF" + kProse), CodePage::Utf8);
  std::string broken = kProse;
  for (size_t i = 0; i < broken.size(); i += 9) broken[i] = '\xFF';
  EXPECT_NE(DetectCodePage(broken), CodePage::Utf8);
  // One short line is enough for UTF-8, and too little to leave CP866 for.
  EXPECT_EQ(DetectCodePage(kShort), CodePage::Utf8);
  EXPECT_EQ(DetectCodePage(From(kShort, CodePage::Cp866)), CodePage::Cp866);
}

TEST(CodePageDetectorTest, WithoutEvidenceCp866Wins) {
  std::mt19937 random(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"ascii", "From: Ivan\r\nHello all, the modem works.\r\n"},
      {"nul bytes", std::string(100000, '\0')},
      {"random bytes", noise},
      // A CP866 letter and two box characters spell a CJK ideograph in UTF-8.
      {"cp866 that is valid utf-8", "\xE4\xB0\xB1 \xE5\xB2\xB3"},
      {"box drawing frames and rules",
       "\xC9" + std::string(70, '\xCD') + "\xBB\r\n\xBA menu \xBA\r\n\x0C" + std::string(70, '\xC4') +
           "\r\n" + std::string(40, '\xFE') + "\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DetectCodePage(bytes), CodePage::Cp866);
  }
}

// Every CP866 dump the project has stays CP866, and the same dump written
// in another page is taken for that page.
TEST(CodePageDetectorTest, ProjectDumpsInEveryPage) {
  const std::filesystem::path source(TAMRIX_SOURCE_DIR);
  std::vector<std::pair<std::string, std::string>> dumps;
  dumps.emplace_back("sample.msg", ReadFile(source / "samples/sample.msg"));
  for (const char* kind : {"browse", "hostile"}) {
    const std::filesystem::path out = std::filesystem::path(TAMRIX_BINARY_DIR) / "detector_fixture";
    CommandOutput("python3 " + (source / "tests/e2e/make_fixture.py").string() + " " + kind + " " +
        out.string());
    dumps.emplace_back(kind, ReadFile(out));
  }
  for (const char* options : {"--seed 1", "--seed 2 --cyrillic-ratio 0", "--seed 3 --cyrillic-ratio 1",
                              "--seed 4 --cyrillic-ratio 0.05 --long-lines 0.5"}) {
    dumps.emplace_back(options, CommandOutput("python3 " + (source / "bench/gen_dump.py").string() +
                                    " --messages 300 " + options));
  }
  for (const auto& item : std::filesystem::directory_iterator(source / "fuzz/corpus/loader")) {
    dumps.emplace_back(item.path().filename().string(), ReadFile(item.path()));
  }
  for (const auto& [name, cp866] : dumps) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(cp866.empty() && name == "sample.msg");
    EXPECT_EQ(DetectCodePage(cp866), CodePage::Cp866);
    // Without its separator lines too.
    EXPECT_EQ(DetectCodePage(cp866, kDefaultSeparator), CodePage::Cp866);
    TextConverter toUtf8;
    ASSERT_TRUE(toUtf8.Open("CP866", "UTF-8"));
    const std::string utf8 = toUtf8.ConvertWhole(cp866);
    // Too little Russian text (a seed of a few lines): nothing tells the pages apart.
    if (std::count_if(utf8.begin(), utf8.end(), [](char c) { return c == '\xD0' || c == '\xD1'; }) <
        100) {
      continue;
    }
    for (const CodePage page : {CodePage::Cp1251, CodePage::Koi8r, CodePage::Utf8}) {
      EXPECT_EQ(DetectCodePage(From(utf8, page)), page) << CodePageName(page);
      EXPECT_EQ(DetectCodePage(From(utf8, page), kDefaultSeparator), page) << CodePageName(page);
    }
  }
}

// A CP1251 dump whose letters alone were converted from CP866 keeps the
// separator lines' box drawing, which reads as "ДДДД" in CP1251: those lines
// must not count, or the page is lost (as it is for sample.msg when they do).
TEST(CodePageDetectorTest, Cp1251WithCp866SeparatorLines) {
  const std::filesystem::path source(TAMRIX_SOURCE_DIR);
  const std::string sample = LettersInCp1251(ReadFile(source / "samples/sample.msg"));
  EXPECT_EQ(DetectCodePage(sample), CodePage::Cp866);
  EXPECT_EQ(DetectCodePage(sample, kDefaultSeparator), CodePage::Cp1251);
  for (const char* options : {"--seed 1", "--seed 3 --cyrillic-ratio 1"}) {
    SCOPED_TRACE(options);
    const std::string dump = CommandOutput("python3 " + (source / "bench/gen_dump.py").string() +
                                           " --messages 300 " + options);
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(DetectCodePage(LettersInCp1251(dump), kDefaultSeparator), CodePage::Cp1251);
  }
  // Fed in small pieces, a separator cut by a piece's end is still left out.
  CodePageDetector pieces(kDefaultSeparator);
  for (size_t i = 0; i < sample.size(); i += 7) pieces.Add(std::string_view(sample).substr(i, 7));
  EXPECT_EQ(pieces.Result(), CodePage::Cp1251);
}

// Separator lines drawn in CP866 around UTF-8 text do not count, whole or
// fed in pieces: counted, their box drawing is enough malformed UTF-8 to
// lose the page.
TEST(CodePageDetectorTest, PageOfTheTextBetweenSeparatorLines) {
  const std::string rule = "\x0C" + std::string(70, '\xC4') + "\r\n";
  const std::string message = "From:   Андрей\r\nTo:     Всем\r\nSubj:   Модем\r\n\r\n" + kProse;
  const std::vector<std::tuple<const char*, std::string, CodePage>> cases = {
      {"utf-8 under cp866 rules", rule + message + rule + message, CodePage::Utf8},
      // A message left in CP866 among UTF-8 ones: its letters are a few
      // malformed bytes more.
      {"cp866 message among utf-8 ones",
       rule + From(message.substr(0, message.find("\r\n\r\n")), CodePage::Cp866) + "\r\n" + rule +
           message + rule + message,
       CodePage::Utf8},
  };
  for (const auto& [name, dump, page] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DetectCodePage(dump, kDefaultSeparator), page);
    CodePageDetector pieces(kDefaultSeparator);
    for (size_t i = 0; i < dump.size(); i += 5) pieces.Add(std::string_view(dump).substr(i, 5));
    EXPECT_EQ(pieces.Result(), page);
  }
}

TEST(CodePageDetectorTest, DecidesEarlyOnlyOnAClearLead) {
  const std::string cp866 = From(kProse, CodePage::Cp866);
  CodePageDetector detector;
  detector.Add(cp866);
  EXPECT_FALSE(detector.Decided());
  while (!detector.Decided()) detector.Add(cp866);
  EXPECT_EQ(detector.Result(), CodePage::Cp866);
  EXPECT_GT(detector.Score(CodePage::Cp866), 1000);
  EXPECT_LT(detector.Score(CodePage::Cp1251), 0);
  EXPECT_LT(detector.Score(CodePage::Koi8r), 0);

  CodePageDetector ascii;
  const std::string line(1000, 'a');
  while (!ascii.Decided()) ascii.Add(line);  // decided by the sample's size
  EXPECT_EQ(ascii.Result(), CodePage::Cp866);
}

TEST(CodePageDetectorTest, ParsesCharsetNames) {
  EXPECT_EQ(ParseCodePage("utf-8"), CodePage::Utf8);
  EXPECT_EQ(ParseCodePage("UTF8"), CodePage::Utf8);
  EXPECT_EQ(ParseCodePage("koi8-r"), CodePage::Koi8r);
  EXPECT_EQ(ParseCodePage("Windows-1251"), CodePage::Cp1251);
  EXPECT_EQ(ParseCodePage("ibm866"), CodePage::Cp866);
  EXPECT_EQ(ParseCodePage("latin1"), std::nullopt);
  EXPECT_EQ(ParseCodePage(""), std::nullopt);
}

}  // namespace
}  // namespace tamrix
