#include "msgbase/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using fixtures::TempDir;

TEST(SettingsTest, NumberLines) {
  const struct {
    const char* line;
    uint8_t value;
  } cases[] = {
      {"5", 5},
      {" 5", 5},
      {"   +7", 7},
      {"5 ", 0},
      {"$10", 16},
      {"$ff", 255},
      {"$1F", 31},
      {"300", 44},
      {"-1", 255},
      {"-$10", 240},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"+-5", 0},
      {"5a", 0},
      {"$1G", 0},
      {"\t5", 0},
      {"1234567890123456789012345678901234567890", 0xD2},  // its low 8 bits
      {"$123456789ABCDEF0123456789ABCDEF0123456789", 0x89},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumberLine(c.line), c.value) << '"' << c.line << '"';
  }
}

TEST(SettingsTest, ColourLines) {
  const struct {
    const char* line;
    uint8_t value;
  } cases[] = {
      {"$1F", 0x1F}, {"x1F", 0x1F}, {"$4E and more", 0x4E}, {" 09", 0x09}, {"$1f", 0x33},
      {"$1", 0x33},  {"", 0x33},    {"$G0", 0x33},          {"$-1", 0x33},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseColourLine(c.line, 0x33), c.value) << '"' << c.line << '"';
  }
}

const std::vector<std::string> kValueLines = {"$1E", "$17", "$70",  "$0A", "$0B", "$4F", "$30",
                                              "$06", "$5F", "=== ", "4",   "0",   "1",   "$0C"};

void ExpectAllValuesRead(const Settings& s) {
  EXPECT_EQ(s.barColour, 0x1E);
  EXPECT_EQ(s.bodyColour, 0x17);
  EXPECT_EQ(s.headerColour, 0x70);
  EXPECT_EQ(s.ruleColour, 0x0A);
  EXPECT_EQ(s.quoteColour, 0x0B);
  EXPECT_EQ(s.matchColour, 0x4F);
  EXPECT_EQ(s.helpColour, 0x30);
  EXPECT_EQ(s.contentsColour, 0x06);
  EXPECT_EQ(s.cursorBarColour, 0x5F);
  EXPECT_EQ(s.separator, "=== ");  // the trailing blank belongs to it
  EXPECT_EQ(s.separatorLength(), 4);
  EXPECT_EQ(s.headerLines, 4);
  EXPECT_EQ(s.leadLines, 0);
  EXPECT_EQ(s.fieldOffset, 1);
  EXPECT_EQ(s.fieldColumn, 12);
}

TEST(SettingsTest, ControlFileWithAnyLineEndAndComments) {
  std::vector<std::string> commented;
  for (const std::string& line : kValueLines) {
    commented.insert(commented.end(), {";", "; comment before " + line, line});
  }
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"crlf", JoinLines(kValueLines)},
      {"cr", JoinLines(kValueLines, "\r")},
      {"lf", JoinLines(kValueLines, "\n")},
      {"no final line end", JoinLines(kValueLines).substr(0, JoinLines(kValueLines).size() - 2)},
      {"comments", JoinLines(commented)},
      {"lines after the last value", JoinLines(kValueLines) + "$FF\r\n7\r\n"},
      {"0x1A after the last value", JoinLines(kValueLines) + "\x1A"
                                                             "garbage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    ParseSettings(c.contents, settings);
    ExpectAllValuesRead(settings);
  }
}

TEST(SettingsTest, ControlFileThatEndsEarly) {
  const Settings defaults;
  // Three colours, then the end (here a 0x1A): the other colours keep
  // their defaults, the separator is empty and the numbers are 0.
  Settings settings;
  ParseSettings(
      "$1E\r\n;c\r\n$17\r\n$70\r\n\x1A"
      "$0A\r\n",
      settings);
  EXPECT_EQ(settings.barColour, 0x1E);
  EXPECT_EQ(settings.headerColour, 0x70);
  EXPECT_EQ(settings.ruleColour, defaults.ruleColour);
  EXPECT_EQ(settings.cursorBarColour, defaults.cursorBarColour);
  EXPECT_EQ(settings.separator, "");
  EXPECT_EQ(settings.headerLines, 0);
  EXPECT_EQ(settings.leadLines, 0);
  EXPECT_EQ(settings.fieldOffset, 0);
  EXPECT_EQ(settings.fieldColumn, 0);
}

TEST(SettingsTest, EmptyLinesAreValueLines) {
  // An empty colour line keeps the default; an empty separator line and
  // empty number lines are an empty separator and zeros.
  Settings settings;
  ParseSettings(JoinLines({"", "$17", "", "", "", "", "", "", "", "", "", "", "", "9"}), settings);
  EXPECT_EQ(settings.barColour, Settings{}.barColour);
  EXPECT_EQ(settings.bodyColour, 0x17);
  EXPECT_EQ(settings.separator, "");
  EXPECT_EQ(settings.headerLines, 0);
  EXPECT_EQ(settings.fieldColumn, 9);
}

TEST(SettingsTest, SeparatorIsCutTo255Characters) {
  std::vector<std::string> lines = kValueLines;
  lines[9] = std::string(300, '\xC4');
  Settings settings;
  ParseSettings(JoinLines(lines), settings);
  EXPECT_EQ(settings.separator, std::string(255, '\xC4'));
  EXPECT_EQ(settings.headerLines, 4);
}

// Runs in a directory and goes back to where it was.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(SettingsTest, FindControlFileLooksInTheCurrentDirectoryFirst) {
  TempDir current;
  TempDir program;
  const std::string programDirectory = program.Path() + "/";
  const InDirectory in(current.Path());
  std::string path;
  EXPECT_FALSE(FindControlFile("TAMRIX.CTL", programDirectory, path));
  EXPECT_EQ(path, "TAMRIX.CTL");
  program.Write("TAMRIX.CTL", "");
  EXPECT_TRUE(FindControlFile("TAMRIX.CTL", programDirectory, path));
  EXPECT_EQ(path, programDirectory + "TAMRIX.CTL");
  EXPECT_FALSE(FindControlFile("TAMRIX.CTL", "", path));  // no program directory known
  current.Write("TAMRIX.CTL", "");
  EXPECT_TRUE(FindControlFile("TAMRIX.CTL", programDirectory, path));
  EXPECT_EQ(path, "TAMRIX.CTL");
}

TEST(SettingsTest, ReadSettingsFromTheCurrentDirectory) {
  TempDir current;
  const InDirectory in(current.Path());
  std::vector<std::string> lines = kValueLines;
  lines[13] = std::string(300, ' ') + "$0C";  // a number line longer than 255
  current.Write("TAMRIX.CTL", JoinLines(lines));
  Settings settings;
  ReadSettings(settings);
  ExpectAllValuesRead(settings);
}

TEST(SettingsTest, ReadSettingsKeepsTheDefaultsWhenTheFileDoesNotOpen) {
  TempDir current;
  const InDirectory in(current.Path());
  ASSERT_EQ(mkdir("TAMRIX.CTL", 0755), 0);  // exists, but is no file
  Settings settings;
  settings.barColour = 0x42;
  ReadSettings(settings);
  EXPECT_EQ(settings.barColour, 0x42);
  EXPECT_EQ(settings.separator, Settings{}.separator);
}

}  // namespace
}  // namespace tamrix
