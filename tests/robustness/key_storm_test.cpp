// Key storms: long deterministic random key scripts over generated dumps and
// hostile files, with the view's invariants checked at every key (see
// CheckViewer). 2 000 keys per file; 100 000 with TAMRIX_LONG_TESTS=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>

#include "msgbase/settings.h"
#include "robustness/viewer_check.h"
#include "robustness/viewer_keys.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {
namespace {

const std::string kSeparator = "\x0C" + std::string(40, '\xC4');

std::string Pick(std::mt19937_64& random, std::initializer_list<std::string_view> choices) {
  return std::string(choices.begin()[random() % choices.size()]);
}

// Messages with shared senders and subjects (threads, filter hits), quotes,
// Cyrillic text, long lines, empty bodies and both kinds of line end.
std::string GeneratedDump(uint64_t seed, int messages, const std::string& separator = kSeparator) {
  std::mt19937_64 random(seed);
  std::string dump = "Lead line\r\n";
  for (int m = 0; m < messages; ++m) {
    const std::string end = random() % 4 == 0 ? "\n" : "\r\n";
    dump += separator + end;
    dump += "From:   " +
            Pick(random, {"Sysop", "sysop", "Ivan Petrov", "\x80\xAD\xA4\xE0\xA5\xA9", ""}) + end;
    dump += "To:     " + Pick(random, {"All", "Sysop", "\x88\xA2\xA0\xAD"}) + end;
    dump += "Subj:   " +
            Pick(random,
                 {"Hello", "Re: hello", "RE: Re:   HELLO", "Modems", "", " Re: x",
                  std::string_view("A very long subject that goes on past fifty characters.")}) +
            end;
    dump += "Date:   22 Dec 26" + end;
    const int lines = static_cast<int>(random() % 40);
    for (int l = 0; l < lines; ++l) {
      dump += Pick(random, {"Some text with hello in it", "> quoted line", "IV> initials quote", "",
                            "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!", "\x0C not quite a separator",
                            "tab\there and \x07 bell"});
      if (random() % 25 == 0) dump += std::string(300 + random() % 400, 'w');
      dump += end;
    }
  }
  return dump;
}

std::string RandomBytes(uint64_t seed, size_t size) {
  std::mt19937_64 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

Settings WithSeparator(std::string separator) {
  Settings settings;
  settings.separator = std::move(separator);
  return settings;
}

// The header as high as the screen allows: a body of one row.
Settings HeaderLines(uint8_t lines) {
  Settings settings;
  settings.headerLines = lines;
  return settings;
}

// A control file with every value at its top (the header as high as the
// largest screen, 255 rows, can lay out) or at its bottom (black on black,
// an empty separator: every line begins a message; no header or lead lines).
Settings ControlFile(bool highest) {
  std::string text;
  for (int colour = 0; colour < 9; ++colour) text += highest ? "$FF\r\n" : "$00\r\n";
  text += (highest ? "\x0C" + std::string(254, '\xC4') : std::string()) + "\r\n";
  text += highest ? "251\r\n255\r\n255\r\n255\r\n" : "0\r\n0\r\n0\r\n0\r\n";
  Settings settings;
  EXPECT_TRUE(ParseSettings(text, settings).ok());
  return settings;
}

struct StormCase {
  const char* name;
  std::function<std::string()> dump;
  Settings settings;
  int columns;
  int rows;
};

void PrintTo(const StormCase& storm, std::ostream* out) { *out << storm.name; }

// The storm's seed, from its name (FNV-1a), the same with every compiler.
uint64_t Seed(std::string_view name) {
  uint64_t hash = 14695981039346656037u;
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
  return hash;
}

const StormCase kCases[] = {
    {"generated", [] { return GeneratedDump(1, 300); }, Settings{}, 80, 25},
    {"generated_wide", [] { return GeneratedDump(2, 120); }, Settings{}, 132, 43},
    {"generated_smallest_screen", [] { return GeneratedDump(8, 200); }, Settings{}, 48, 19},
    {"one_body_row", [] { return GeneratedDump(9, 60); }, HeaderLines(15), 48, 19},
    {"random_bytes", [] { return RandomBytes(3, 64 << 10); }, Settings{}, 80, 25},
    {"random_bytes_one_byte_separator", [] { return RandomBytes(4, 64 << 10); },
     WithSeparator("\x0C"), 80, 25},
    {"single_line_of_50_megabytes", [] { return std::string(50 << 20, '\xC4'); }, Settings{}, 80,
     25},
    {"body_line_of_50_megabytes",
     [] {
       return "Lead\r\n" + kSeparator + "\r\nFrom: a\r\nTo: b\r\nSubj: c\r\nDate\r\n" +
              std::string(50 << 20, 'x');
     },
     Settings{}, 80, 25},
    {"empty_lines_100000",
     [] {
       std::string d;
       for (int i = 0; i < 100000; ++i) d += "\r\n";
       return d;
     },
     Settings{}, 80, 25},
    {"only_separators",
     [] {
       std::string d;
       for (int i = 0; i < 20000; ++i) d += kSeparator + "\r\n";
       return d;
     },
     Settings{}, 80, 25},
    {"eof_mark_first", [] { return "\x1A" + GeneratedDump(5, 50); }, Settings{}, 80, 25},
    {"highest_settings", [] { return GeneratedDump(6, 40, ControlFile(true).separator); },
     ControlFile(true), 255, 255},
    {"lowest_settings", [] { return GeneratedDump(7, 40); }, ControlFile(false), 48, 19},
};

class KeyStorm : public ::testing::TestWithParam<StormCase> {};

TEST_P(KeyStorm, InvariantsHoldAtEveryKey) {
  const char* longTests = std::getenv("TAMRIX_LONG_TESTS");
  const size_t keys = longTests != nullptr && std::string_view(longTests) == "1" ? 100000 : 2000;
  const StormCase& storm = GetParam();
  testing::TempDir scratch;
  ViewerCase run{scratch.Write("storm.msg", storm.dump()), storm.settings, storm.columns,
                 storm.rows};
  EXPECT_EQ(CheckViewer(run, StormKeys(Seed(storm.name), keys, storm.columns, storm.rows)), "");
}

INSTANTIATE_TEST_SUITE_P(Files, KeyStorm, ::testing::ValuesIn(kCases),
                         testing::CaseName());

}  // namespace
}  // namespace tamrix::robustness
