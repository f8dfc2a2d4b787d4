/*
 * Tests how settings are parsed from the text of a control file and how that file is found. The
 * parsing tests go from single number and colour lines to whole files: fourteen value lines in a
 * fixed order, then an optional [tamrix] section of named settings. The search tests lay out
 * temporary directories and environment variables, and check the order of the places and that only
 * regular files count. The last ones run ReadSettings itself, which joins both halves, in a
 * directory of their own. Value lines never make parsing fail here, while a bad line in the
 * section does, with its line number.
 */
#include "msgbase/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "msgbase/join_lines.h"
#include "platform/system_services.h"
#include "support/peak_memory.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::PeakMemory;
using testing::ScopedEnv;
using testing::TempDir;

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

// The second and third characters must be upper-case hex digits; the first may be anything and
// what follows is ignored. Otherwise the default passed in, 0x33 here, comes back.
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

// Nine colours, the separator at index 9, then four numbers. The colours and numbers all differ,
// so two settings read in the wrong order cannot pass unnoticed.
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
  // From the line "$0C": number lines take hex as well.
  EXPECT_EQ(s.fieldColumn, 12);
}

TEST(SettingsTest, ControlFileWithAnyLineEndAndComments) {
  std::vector<std::string> commented;
  for (const std::string& line : kValueLines) {
    // Two comment lines before each value make 42 lines of the 14. They must not count as values,
    // or every later setting would shift.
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
    // New for each case, so that values read in an earlier one cannot satisfy the checks.
    Settings settings;
    EXPECT_TRUE(ParseSettings(c.contents, settings).ok());
    ExpectAllValuesRead(settings);
  }
}

TEST(SettingsTest, ControlFileThatEndsEarly) {
  const Settings defaults;
  // Three colours, then the end (here a 0x1A): the other colours keep
  // their defaults, the separator is empty and the numbers are 0.
  Settings settings;
  EXPECT_TRUE(ParseSettings("$1E\r\n;c\r\n$17\r\n$70\r\n\x1A"
                            "$0A\r\n",
                            settings)
                  .ok());
  EXPECT_EQ(settings.barColour, 0x1E);
  EXPECT_EQ(settings.headerColour, 0x70);
  // The fourth colour line, $0A, stands behind the 0x1A and would have set this one had the data
  // not ended there.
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
  // The 9 is the fourteenth line, so it reaches fieldColumn only if each empty line before it
  // takes up its own place.
  EXPECT_TRUE(ParseSettings(JoinLines({"", "$17", "", "", "", "", "", "", "", "", "", "", "", "9"}),
                            settings)
                  .ok());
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
  EXPECT_TRUE(ParseSettings(JoinLines(lines), settings).ok());
  EXPECT_EQ(settings.separator, std::string(255, '\xC4'));
  // The 45 characters cut off are dropped with their line; they do not spill into the next value.
  EXPECT_EQ(settings.headerLines, 4);
}

// The fourteen value lines of the sample's defaults, then extra lines.
std::string WithSection(const std::vector<std::string>& extra) {
  std::vector<std::string> lines = {"$1F", "$07", "$07",      "$09", "$0E", "$8F", "$07",
                                    "$07", "$1F", "\x0C\xC4", "3",   "1",   "0",   "9"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  return JoinLines(lines);
}

TEST(SettingsTest, TheTamrixSectionSetsWhatTheValueLinesCannot) {
  Settings settings;
  // The marker and the names match in any letter case, blanks and tabs around them are dropped,
  // and a comment may follow a value.
  ASSERT_TRUE(ParseSettings(
                  WithSection({"; not read: no marker yet", "kludges = hidden", " [TAMRIX] ", "",
                               "; a comment", "  KLUDGES=hidden ; inline comment",
                               "tearlineColour = $08", "originColour\t=\t$0B", "SeenByColour = $03",
                               "kludgecolour = $08", "quote2Colour = $06", "maxCopy = 20G"}),
                  settings)
                  .ok());
  EXPECT_TRUE(settings.kludgesHidden);
  EXPECT_EQ(settings.tearlineColour, 0x08);
  EXPECT_EQ(settings.originColour, 0x0B);
  EXPECT_EQ(settings.seenbyColour, 0x03);
  EXPECT_EQ(settings.kludgeColour, 0x08);
  EXPECT_EQ(settings.quote2Colour, 0x06);
  // G is a binary unit: 20 * 2^30 bytes.
  EXPECT_EQ(settings.maxCopy, uint64_t{20} << 30);

  // Without the marker the lines after the fourteenth are not read.
  Settings plain;
  // Parsing succeeds although "nonsense" would be an error within a section.
  ASSERT_TRUE(ParseSettings(WithSection({"kludges = hidden", "nonsense"}), plain).ok());
  EXPECT_FALSE(plain.kludgesHidden);
  // These settings are optional values and stay empty when no line sets them, which differs from
  // holding a default colour.
  EXPECT_FALSE(plain.tearlineColour.has_value());
  EXPECT_FALSE(plain.maxCopy.has_value());
}

TEST(SettingsTest, ASettingThatDoesNotParseNamesItsLine) {
  // The bad line is number 16, after fourteen value lines and the marker. A missing "=" and an
  // empty value give different errors, and 99999999999T, about 1.1 * 10^23 bytes, is refused
  // because it does not fit in 64 bits.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"colour = $0E", "line 16: unknown setting 'colour'"},
      {"kludges = maybe", "line 16: bad value 'maybe': kludges are 'shown' or 'hidden'"},
      {"kludges", "line 16: 'name = value' expected"},
      {"tearlineColour = $0e",
       "line 16: bad value '$0e': a colour is written as on a colour line ($1F)"},
      {"originColour = 0E",
       "line 16: bad value '0E': a colour is written as on a colour line ($1F)"},
      {"maxCopy = 12Q",
       "line 16: bad value '12Q': a size is a number of bytes, with K, M, G or T after it (20G)"},
      {"maxCopy = 99999999999T",
       "line 16: bad value '99999999999T': a size is a number of bytes, with K, M, G or T after it "
       "(20G)"},
      {"maxCopy =",
       "line 16: bad value '': a size is a number of bytes, with K, M, G or T after it (20G)"},
  };
  for (const auto& c : cases) {
    Settings settings;
    const Result<void> parsed = ParseSettings(WithSection({"[tamrix]", c.line}), settings);
    ASSERT_FALSE(parsed.ok()) << c.line;
    EXPECT_EQ(parsed.error().what, c.error);
  }
}

TEST(SettingsTest, ReadSettingsNamesTheFileOfABadSetting) {
  TempDir dir;
  dir.Write("TAMRIX.CTL", WithSection({"[tamrix]", "kludges = shown", "speed = 11"}));
  testing::InDirectory here(dir.Path());
  Settings settings;
  const Result<void> read = ReadSettings(settings);
  ASSERT_FALSE(read.ok());
  // Fourteen value lines, the marker and the good kludges line come first, hence 17. The name has
  // no directory because the current one is searched with an empty prefix.
  EXPECT_EQ(read.error().what, "TAMRIX.CTL: line 17: unknown setting 'speed'");
}

TEST(SettingsTest, FindControlFileTakesTheFirstRegularFileInOrder) {
  TempDir root;
  // Every place holds a control file; each one found is then replaced by
  // something that is not a regular file, and the next place wins.
  const std::string named = root.Write("named.ctl", "");
  std::vector<std::string> directories;
  for (const char* name : {"current", "config", "program", "etc"}) {
    ASSERT_EQ(mkdir(root.Path(name).c_str(), 0755), 0);
    // The search puts the file name straight after these strings, so they must end in a slash.
    directories.push_back(root.Path(name) + "/");
  }
  root.Write("current/TAMRIX.CTL", "");
  root.Write("config/tamrix.ctl", "");  // any letter case
  root.Write("program/Tamrix.Ctl", "");
  root.Write("program/TAMRIX.CTL.bak", "");
  root.Write("etc/TAMRIX.CTL", "");
  const ControlFilePlaces places{named, directories};

  // The old file has to go first, since mkfifo and mkdir both fail on a path that exists.
  const auto replace = [&](const std::string& path, bool withFifo) {
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(withFifo ? mkfifo(path.c_str(), 0644) : mkdir(path.c_str(), 0755), 0);
  };
  const std::string expected[] = {named, directories[0] + "TAMRIX.CTL",
                                  directories[1] + "tamrix.ctl", directories[2] + "Tamrix.Ctl",
                                  directories[3] + "TAMRIX.CTL"};
  // Each round finds the best place left and then spoils it: even rounds put a FIFO there, odd
  // ones a directory. After the fifth round no regular file with a fitting name remains.
  for (size_t i = 0; i < std::size(expected); ++i) {
    std::string path;
    ASSERT_TRUE(FindControlFile(places, path)) << i;
    EXPECT_EQ(path, expected[i]);
    replace(expected[i], i % 2 == 0);
  }
  std::string path;
  EXPECT_FALSE(FindControlFile(places, path));
  // A named file that is missing is passed over like the others.
  EXPECT_FALSE(FindControlFile({root.Path("missing.ctl"), {}}, path));
}

TEST(SettingsTest, FindControlFilePrefersTheExactNameAmongCases) {
  TempDir dir;
  dir.Write("tamrix.ctl", "");
  dir.Write("TAMRIX.ctl", "");
  std::string path;
  ASSERT_TRUE(FindControlFile({"", {dir.Path() + "/"}}, path));
  // 'T' (0x54) sorts before 't' (0x74).
  EXPECT_EQ(path, dir.Path("TAMRIX.ctl"));  // the first in byte order
  dir.Write("TAMRIX.CTL", "");
  ASSERT_TRUE(FindControlFile({"", {dir.Path() + "/"}}, path));
  EXPECT_EQ(path, dir.Path("TAMRIX.CTL"));
}

TEST(SettingsTest, DefaultPlacesComeFromTheEnvironment) {
  // Asked for at run time, because it depends on where the test program lies.
  const std::string program = ProgramDirectory();
  struct Case {
    const char* name;
    const char* namedFile;
    const char* configHome;
    const char* home;
    std::vector<std::string> directories;
  };
  // The empty first directory is the current one. The second case gives HOME a trailing slash,
  // which must not be doubled in the path.
  const Case cases[] = {
      {"XDG_CONFIG_HOME",
       "/x/my.ctl",
       "/cfg",
       "/home/u",
       {"", "/cfg/tamrix/", program, "/etc/tamrix/"}},
      {"~/.config",
       nullptr,
       nullptr,
       "/home/u/",
       {"", "/home/u/.config/tamrix/", program, "/etc/tamrix/"}},
      {"a relative XDG_CONFIG_HOME is ignored",
       nullptr,
       "cfg",
       "/home/u",
       {"", "/home/u/.config/tamrix/", program, "/etc/tamrix/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These live for one round of the loop, so the variables of one case do not carry over into
    // the next.
    const ScopedEnv named("TAMRIX_CTL", c.namedFile);
    const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
    const ScopedEnv home("HOME", c.home);
    const ControlFilePlaces places = DefaultControlFilePlaces();
    EXPECT_EQ(places.namedFile, c.namedFile != nullptr ? c.namedFile : "");
    EXPECT_EQ(places.directories, c.directories);
  }
}

// Runs in a directory and goes back to where it was; no control file is
// named and no configuration directory is known, so only the directory's
// own control file counts (and the program's and /etc's, which tests
// leave alone).
class InDirectory {
 public:
  // With XDG_CONFIG_HOME set to the directory itself, the configuration place becomes its tamrix/
  // subdirectory and HOME is not consulted.
  explicit InDirectory(const std::string& path)
      : named_("TAMRIX_CTL", nullptr), config_("XDG_CONFIG_HOME", path.c_str()), in_(path) {}

 private:
  // Members are destroyed in reverse order: the directory is left first, then the two variables
  // are given up.
  ScopedEnv named_;
  ScopedEnv config_;
  testing::InDirectory in_;
};

TEST(SettingsTest, ReadSettingsFromTheCurrentDirectory) {
  TempDir current;
  const InDirectory in(current.Path());
  std::vector<std::string> lines = kValueLines;
  lines[0] = "$1E" + std::string(300, ' ');  // lines longer than 255 count cut
  // The line is now 4 + 300 = 304 characters long; the cut at 255 keeps "=== " and 251 of the
  // added ones.
  lines[9] += std::string(300, '=');
  current.Write("tamrix.ctl", JoinLines(lines));
  Settings settings;
  EXPECT_TRUE(ReadSettings(settings).ok());
  EXPECT_EQ(settings.separator, "=== " + std::string(251, '='));
  // Put back to the short form so that the shared check can compare all the other values.
  settings.separator = "=== ";
  ExpectAllValuesRead(settings);
}

TEST(SettingsTest, ReadSettingsKeepsTheDefaultsWithoutARegularFile) {
  TempDir current;
  const InDirectory in(current.Path());
  ASSERT_EQ(mkfifo("TAMRIX.CTL", 0644), 0);  // no writer: opening it would wait
  ASSERT_EQ(mkdir("tamrix.ctl", 0755), 0);
  // SIGALRM ends the process by default.
  alarm(10);  // a wait ends the test instead of hanging it
  Settings settings;
  // A value set by the caller, to show that ReadSettings leaves the settings as they were rather
  // than resetting them.
  settings.barColour = 0x42;
  EXPECT_TRUE(ReadSettings(settings).ok());
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
  EXPECT_EQ(settings.barColour, 0x42);
  EXPECT_EQ(settings.separator, Settings{}.separator);
}

TEST(SettingsTest, ReadSettingsOfAHugeOneLineFileInBoundedMemory) {
  TempDir current;
  const InDirectory in(current.Path());
  // A colour, then one line of 300 MB (zero bytes of a sparse file) and a
  // second colour line behind it, past what is read.
  const std::string path = current.Write("TAMRIX.CTL", "$4E");
  // Extends the file with zero bytes right after "$4E", so they belong to that first line. The
  // colour is still read, as only its first three characters count.
  ASSERT_EQ(truncate(path.c_str(), 300ll << 20), 0);
  // Opening with in as well as out keeps the contents, and ate starts writing at the end. The
  // temporary stream closes with the statement, so the bytes are in the file before it is read.
  std::ofstream(path, std::ios::in | std::ios::out | std::ios::ate) << "\r\n$17\r\n";
  // Taken before the read, so that the difference is what the read adds to the peak: it must stay
  // below 16 MiB for a file of 300.
  const uint64_t before = PeakMemory();
  Settings settings;
  EXPECT_TRUE(ReadSettings(settings).ok());
  EXPECT_LT(PeakMemory() - before, 16u << 20);
  EXPECT_EQ(settings.barColour, 0x4E);
  // Would be 0x17 if the reader had gone on to the second line.
  EXPECT_EQ(settings.bodyColour, Settings{}.bodyColour);
  EXPECT_EQ(settings.separator, "");  // missing, as in a file that ends early
}

}  // namespace
}  // namespace tamrix
