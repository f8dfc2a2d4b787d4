#include "msgbase/message_page.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/join_lines.h"
#include "msgbase/loader.h"
#include "msgbase/parallel_load.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::TempDir;

// "Привет" in the pages that hold it, and the same word in CP866.
constexpr std::string_view kCp866Word = "\x8F\xE0\xA8\xA2\xA5\xE2";
constexpr std::string_view kCp1251Word = "\xCF\xF0\xE8\xE2\xE5\xF2";
constexpr std::string_view kKoi8Word = "\xF0\xD2\xC9\xD7\xC5\xD4";
constexpr std::string_view kUtf8Word = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
// "Grüße 10° ╡" in CP437, its CP850 reading "Grüße 10° Á", and "Grüße 10° µ"
// in Latin-1; in CP866, which lacks ü, ß, Á and µ.
constexpr std::string_view kIbmText = "Gr\x81\xE1" "e 10\xF8 \xB5";
constexpr std::string_view kLatin1Text = "Gr\xFC\xDF" "e 10\xB0 \xB5";
constexpr std::string_view kCp437InCp866 = "Gr??e 10\xF8 \xB5";
constexpr std::string_view kCp850InCp866 = "Gr??e 10\xF8 ?";
constexpr std::string_view kLatin1InCp866 = "Gr??e 10\xF8 ?";

TEST(PageOfCharsetTest, NamesInAnyCaseTheLevelIgnored) {
  struct Case {
    std::string_view chrs;
    std::string_view codepage;
    std::optional<CodePage> page;
  };
  const std::vector<Case> cases = {
      {"CP866 2", "", CodePage::Cp866},        {"+7_FIDO 2", "", CodePage::Cp866},
      {"+7", "", CodePage::Cp866},             {" fido7\t2", "", CodePage::Cp866},
      {"CP1251 2", "", CodePage::Cp1251},      {"Windows-1251 2", "", CodePage::Cp1251},
      {"KOI8-R 2", "", CodePage::Koi8r},       {"koi8-u 2", "", CodePage::Koi8r},
      {"KOI8 2", "", CodePage::Koi8r},         {"utf-8 4", "", CodePage::Utf8},
      {"CP437 2", "", CodePage::Cp437},        {"Cp850 2", "", CodePage::Cp850},
      {"LATIN-1 2", "", CodePage::Latin1},     {"ISO-8859-1 2", "", CodePage::Latin1},
      {"IBMPC 2", "437", CodePage::Cp437},     {"ibmpc 2", " 850 ", CodePage::Cp850},
      {"IBMPC 2", "866", CodePage::Cp866},     {"IBMPC 2", "", std::nullopt},
      {"IBMPC 2", "1252", std::nullopt},       {"ASCII 1", "", std::nullopt},
      {"MAC 2", "", std::nullopt},             {"CP1251X 2", "", std::nullopt},
      {"", "", std::nullopt},                  {"437 2", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageOfCharset(c.chrs, c.codepage), c.page) << c.chrs << " / " << c.codepage;
  }
}

// A message whose From, To and Subj lines and a body line after its
// opening lines hold text.
std::vector<std::string> MessageLines(int number, const std::vector<std::string>& opening,
                                      std::string_view text) {
  std::vector<std::string> lines = {"\x0C\xC4 " + std::to_string(number),
                                    "From:   " + std::string(text), "To:     All",
                                    "Subj:   " + std::string(text), "Date:   1 Jan 27"};
  lines.insert(lines.end(), opening.begin(), opening.end());
  lines.push_back(std::string(text));
  lines.push_back("");
  return lines;
}

struct PageCase {
  std::vector<std::string> opening;  // the body's lines before the text
  std::string_view text;             // as the message has it
  std::string_view shown;            // in CP866
  std::optional<CodePage> page;      // kept for the message; none: the dump's
};

struct LoadedDump {
  // The messages of cases in a dump of page (the image as given).
  LoadedDump(const std::vector<std::string>& messages, CodePage page = CodePage::Cp866) {
    std::vector<std::string> lines = {"Lead line"};
    for (const std::string& message : messages) lines.push_back(message);
    lines.insert(lines.end(), {"", ""});
    const std::string path = dir.Write("dump.msg", JoinLines(lines));
    PreparedDump dump;
    dump.descriptor = UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    dump.codePage = page;
    EXPECT_TRUE(file.Open(std::move(dump)));
    EXPECT_FALSE(LoadMessages(file, settings, messages_, {}));
  }

  // The body's line after the first skipped ones, read as the viewer reads it.
  std::string BodyLine(int index, size_t skipped) {
    const MessageEntry& entry = messages_.At(index);
    file.Seek(entry.bodyPos);
    for (size_t k = 0; k < skipped; ++k) file.SkipLine();
    std::string line;
    if (MessageText* read = text.For(messages_.Pages(), entry)) {
      read->ReadLine(file, line);
    } else {
      file.ReadLine(line);
    }
    return line;
  }
  std::string Field(FieldKind kind, int index) {
    const MessageEntry& entry = messages_.At(index);
    return FieldValue(kind, entry, file, settings, text.For(messages_.Pages(), entry));
  }

  TempDir dir;
  Settings settings;
  MessageFile file;
  MessageList messages_;
  MessageText text;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + (&line == &lines.back() ? "" : "\r\n");
  return joined;
}

TEST(MessagePageTest, EachMessageIsReadInThePageItsKludgeNames) {
  const std::vector<PageCase> cases = {
      {{"\x01" "CHRS: CP866 2"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: +7_FIDO 2"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: +7 2"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: FIDO7 2"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: CP1251 2"}, kCp1251Word, kCp866Word, CodePage::Cp1251},
      {{"\x01" "CHRS: windows-1251 2"}, kCp1251Word, kCp866Word, CodePage::Cp1251},
      {{"\x01" "CHRS: KOI8-R 2"}, kKoi8Word, kCp866Word, CodePage::Koi8r},
      {{"\x01" "CHRS: koi8-u 2"}, kKoi8Word, kCp866Word, CodePage::Koi8r},
      {{"\x01" "CHRS: KOI8 2"}, kKoi8Word, kCp866Word, CodePage::Koi8r},
      {{"\x01" "MSGID: 2:5020/1 1a", "\x01" "CHRS: UTF-8 4"}, kUtf8Word, kCp866Word,
       CodePage::Utf8},
      {{"\x01" "CHARSET: utf-8"}, kUtf8Word, kCp866Word, CodePage::Utf8},
      {{"AREA:R50.SYSOP", "\x01" "CHRS: UTF-8 4"}, kUtf8Word, kCp866Word, CodePage::Utf8},
      {{"\x01" "CHRS: CP437 2"}, kIbmText, kCp437InCp866, CodePage::Cp437},
      {{"\x01" "CHRS: CP850 2"}, kIbmText, kCp850InCp866, CodePage::Cp850},
      {{"\x01" "CHRS: LATIN-1 2"}, kLatin1Text, kLatin1InCp866, CodePage::Latin1},
      {{"\x01" "CHRS: IBMPC 2", "\x01" "CODEPAGE: 437"}, kIbmText, kCp437InCp866,
       CodePage::Cp437},
      {{"\x01" "CODEPAGE: 850", "\x01" "CHRS: IBMPC 2"}, kIbmText, kCp850InCp866,
       CodePage::Cp850},
      // The dump's page: the bytes as they stand.
      {{"\x01" "CHRS: IBMPC 2"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: ASCII 1"}, kCp866Word, kCp866Word, std::nullopt},
      {{"\x01" "CHRS: X-UNKNOWN 1"}, kUtf8Word, kUtf8Word, std::nullopt},
      // Only the lines that open the body count.
      {{"Hello", "\x01" "CHRS: UTF-8 4"}, kUtf8Word, kUtf8Word, std::nullopt},
  };
  std::vector<std::string> messages;
  for (size_t i = 0; i < cases.size(); ++i) {
    messages.push_back(Joined(MessageLines(static_cast<int>(i), cases[i].opening, cases[i].text)));
  }
  LoadedDump dump(messages);
  ASSERT_EQ(dump.messages_.Count(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const PageCase& c = cases[i];
    const int index = static_cast<int>(i);
    SCOPED_TRACE(c.opening.back());
    EXPECT_EQ(dump.messages_.Pages().Of(dump.messages_.At(index)), c.page);
    EXPECT_EQ(dump.BodyLine(index, c.opening.size()), c.shown);
    std::string from = "From:   " + std::string(c.shown);
    NormaliseField(FieldKind::From, dump.settings.fieldColumn, from);
    EXPECT_EQ(dump.Field(FieldKind::From, index), from);
    // The loader's keys are those of the converted values.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_EQ(dump.messages_.FieldKeyOf(FieldKind::From, index) ==
                    dump.messages_.FieldKeyOf(FieldKind::From, static_cast<int>(j)),
                c.shown == cases[j].shown)
          << "against message " << j;
    }
  }
}

TEST(MessagePageTest, AHeaderLineInUtf8IsConvertedBeforeItsValueIsCut) {
  // Cyrillic takes two bytes a letter in UTF-8: a value cut at 25 bytes
  // before conversion would lose half the name.
  const std::string name = "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F \xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F "
                           "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F";  // "Женя Женя Женя"
  LoadedDump dump({Joined(MessageLines(1, {"\x01" "CHRS: UTF-8 4"}, name))});
  std::string from = "From:   \x86\xA5\xAD\xEF \x86\xA5\xAD\xEF \x86\xA5\xAD\xEF";
  NormaliseField(FieldKind::From, dump.settings.fieldColumn, from);
  EXPECT_EQ(dump.Field(FieldKind::From, 0), from);
  EXPECT_EQ(from.find_first_not_of(' ', 14), std::string::npos);  // all three names
}

TEST(MessagePageTest, InADumpOfAnotherPageTheImageIsTakenBackToItFirst) {
  // A CP1251 dump's image holds the KOI8-R message's bytes read as CP1251.
  const std::string image = "\xE0\x92\x89\x97\x85\x94";
  LoadedDump dump({Joined(MessageLines(1, {"\x01" "CHRS: KOI8-R 2"}, image)),
                   Joined(MessageLines(2, {"\x01" "CHRS: CP1251 2"}, kCp866Word))},
                  CodePage::Cp1251);
  EXPECT_EQ(dump.BodyLine(0, 1), kCp866Word);
  EXPECT_EQ(dump.messages_.Pages().Of(dump.messages_.At(1)), std::nullopt);
  EXPECT_EQ(dump.BodyLine(1, 1), kCp866Word);
}

// Of so many messages some open their bodies at the end of a read's
// chunk, where the kludges are read on after the header lines were read.
TEST(MessagePageTest, AParallelLoadKeepsThePagesAndKeysTheWholeScanKeeps) {
  const std::vector<std::string> names = {"UTF-8 4", "CP866 2", "KOI8-R 2", "ASCII", "CP1251 2"};
  std::vector<std::string> messages;
  for (int i = 0; i < 3000; ++i) {
    const std::string opening = "\x01" "CHRS: " + names[static_cast<size_t>(i) % names.size()];
    messages.push_back(
        Joined(MessageLines(i, {opening}, std::string(kUtf8Word) + " " + std::to_string(i))));
  }
  LoadedDump whole(messages);
  MessageList parts;
  ASSERT_FALSE(LoadInParts(whole.file, whole.settings, parts, {}, 4, 1));
  ASSERT_EQ(parts.Count(), whole.messages_.Count());
  int tagged = 0;
  for (int i = 0; i < parts.Count(); ++i) {
    const std::optional<CodePage> page = whole.messages_.Pages().Of(whole.messages_.At(i));
    EXPECT_EQ(parts.Pages().Of(parts.At(i)), page) << "message " << i;
    // Each key stands for the value read back from the file.
    const std::string from = whole.Field(FieldKind::From, i);
    EXPECT_EQ(whole.messages_.FieldKeyOf(FieldKind::From, i),
              whole.messages_.FieldKeyTable().NumberOf(from))
        << "message " << i;
    EXPECT_EQ(parts.FieldKeyOf(FieldKind::From, i), parts.FieldKeyTable().NumberOf(from))
        << "message " << i;
    tagged += page ? 1 : 0;
  }
  EXPECT_EQ(tagged, 1800);  // UTF-8, KOI8-R and CP1251: three in five
}

}  // namespace
}  // namespace tamrix
