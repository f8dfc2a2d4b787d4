#include "search/message_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/cp866.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Random dumps for comparing ScanMessage with a plain reading of the lines.
class RandomDump {
 public:
  explicit RandomDump(unsigned seed) : random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Past one buffer and a little: lines of 0 to 1500 bytes, many near the
  // 255-character cut, ending in CR LF, LF or CR; in some dumps a 0x1A lies
  // in the last part, with more text after it.
  std::string Make() {
    bytes_.clear();
    while (bytes_.size() < MessageFile::kBufferSize + 40000) {
      const int roll = Pick(0, 99);
      const int length = roll < 70   ? Pick(0, 30)
                         : roll < 90 ? Pick(30, 100)
                         : roll < 98 ? Pick(240, 270)
                                     : Pick(270, 1500);
      for (int i = 0; i < length; ++i) bytes_ += RandomByte(kLineBytes);
      bytes_ += kLineEnds[Pick(0, 3)];
    }
    if (Pick(0, 1) == 0) {
      bytes_.insert(static_cast<size_t>(Pick(static_cast<int>(MessageFile::kBufferSize) - 3000,
                                             static_cast<int>(bytes_.size()))),
                    1, '\x1A');
    }
    return bytes_;
  }

  // The file's line starts as ReadLine meets them, and the lines whole.
  void ReadLines(MessageFile& file) {
    starts_ = {0};
    lines_.clear();
    file.Seek(0);
    while (!file.AtEnd()) {
      lines_.emplace_back();
      file.ReadWholeLine(lines_.back());
      starts_.push_back(file.Tell());
    }
  }

  // An entry mostly at a line start, sometimes anywhere, or one buffer
  // before a line start, a line end's last byte or the 0x1A (a buffer
  // filled from bodyPos ends there) with its lines often reaching just
  // that far; a pattern often cut near column 255 of the last line shown
  // or the first one not shown. The file reads those lines.
  void MakeCase(MessageFile& file, MessageEntry& entry, std::string& pattern) {
    const size_t line = static_cast<size_t>(Pick(0, static_cast<int>(lines_.size()) - 1));
    entry.bodyPos = starts_[line];
    const int lengthRoll = Pick(0, 9);
    entry.bodyLines = lengthRoll == 0  ? Pick(-3, 0)
                      : lengthRoll < 7 ? Pick(1, 40)
                      : lengthRoll < 9 ? Pick(41, 4000)
                                       : INT32_MAX;
    const int roll = Pick(0, 9);
    if (roll == 0) entry.bodyPos = Pick(0, static_cast<int>(bytes_.size()) + 10);
    if (roll == 1) {
      const size_t sub = bytes_.find('\x1A');
      const int64_t at = sub != std::string::npos && Pick(0, 2) == 0 ? static_cast<int64_t>(sub)
                                                                     : starts_[line] - Pick(0, 1);
      entry.bodyPos = std::max<int64_t>(at - static_cast<int64_t>(MessageFile::kBufferSize), 0);
      if (Pick(0, 1) == 0) entry.bodyLines = LinesThrough(file, entry.bodyPos, at) + Pick(-1, 1);
    }
    std::string text = lines_[static_cast<size_t>(Pick(0, static_cast<int>(lines_.size()) - 1))];
    if (entry.bodyLines > 0 && entry.bodyLines <= 4000 && Pick(0, 3) > 0) {
      file.Seek(entry.bodyPos);
      for (int32_t i = 1; i < entry.bodyLines + Pick(0, 1); ++i) file.SkipLine();
      file.ReadWholeLine(text);
    }
    entry.flags = static_cast<uint16_t>(Pick(0, 0xFFFF));
    const int length = Pick(1, 64);
    const int sourceRoll = Pick(0, 3);
    if (sourceRoll < 2 && !text.empty()) {
      const int cut = std::min(length, static_cast<int>(text.size()));
      const int latest = static_cast<int>(text.size()) - cut;
      const int nearCut = static_cast<int>(MessageFile::kMaxLine) - cut + Pick(-2, 2);
      const int column = sourceRoll == 0 ? std::clamp(nearCut, 0, latest) : Pick(0, latest);
      pattern = text.substr(static_cast<size_t>(column), static_cast<size_t>(cut));
    } else if (sourceRoll == 2) {  // anywhere in the file, line ends and all
      pattern = bytes_.substr(static_cast<size_t>(Pick(0, static_cast<int>(bytes_.size()) - 1)),
                              static_cast<size_t>(length));
    } else {
      pattern.clear();
      for (int i = 0; i < std::min(length, 6); ++i) pattern += RandomByte(kPatternBytes);
    }
    pattern = FoldString(pattern);
  }

 private:
  // Letters in both cases (both Cyrillic EN fold to Latin H), IO in both
  // forms (never folded together), blanks and a form feed.
  static constexpr std::string_view kLineBytes = "aAbBhH\x8D\xAD\x80\xA0\x90\xE0\xF0\xF1 \t\x0C";
  static constexpr std::string_view kPatternBytes = "aAbBhH\x8D\xAD\xF0\xF1 \r\n\x1A";
  static constexpr std::string_view kLineEnds[] = {"\r\n", "\r\n", "\n", "\r"};

  // The number of lines read from offset from until the byte at offset at
  // has been passed.
  static int32_t LinesThrough(MessageFile& file, int64_t from, int64_t at) {
    file.Seek(from);
    int32_t lines = 0;
    for (; !file.AtEnd() && file.Tell() <= at; ++lines) file.SkipLine();
    return lines;
  }

  char RandomByte(std::string_view from) {
    return from[static_cast<size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
  }

  std::mt19937 random_;
  std::string bytes_;
  std::vector<int64_t> starts_;
  std::vector<std::string> lines_;
};

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", static_cast<uint8_t>(c));
    text += digits;
  }
  return text;
}

// Each case is scanned from a freshly opened file (its buffer starts at
// bodyPos) and from one file kept over all the cases of the dump.
TEST(MessageSearchTest, ScanMessageAgreesWithReadingLineByLine) {
  TempDir dir;
  int hits = 0;
  int misses = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    RandomDump dump(seed);
    const std::string path = dir.Path("random.msg");
    WriteFile(path, dump.Make());
    MessageFile reference;
    MessageFile kept;
    ASSERT_TRUE(reference.Open(path) && kept.Open(path));
    dump.ReadLines(reference);
    for (int round = 0; round < 250; ++round) {
      MessageEntry entry;
      std::string pattern;
      dump.MakeCase(reference, entry, pattern);
      const SkipTable table = BuildSkipTable(pattern);
      const bool expected = ReferenceHit(reference, entry, pattern);
      const uint16_t flags =
          static_cast<uint16_t>((entry.flags & ~kHitGroup) | (expected ? kHitFlag : 0));
      SCOPED_TRACE(::testing::Message()
                   << "seed " << seed << " round " << round << " bodyPos " << entry.bodyPos
                   << " bodyLines " << entry.bodyLines << " pattern " << Hex(pattern));
      MessageFile fresh;
      ASSERT_TRUE(fresh.Open(path));
      for (MessageFile* file : {&fresh, &kept}) {
        MessageEntry scanned = entry;
        EXPECT_EQ(ScanMessage(scanned, *file, pattern, table), expected);
        EXPECT_EQ(scanned.flags, flags);
      }
      if (::testing::Test::HasFailure()) return;
      (expected ? hits : misses) += 1;
    }
  }
  // The cases did exercise both outcomes.
  EXPECT_GT(hits, 200);
  EXPECT_GT(misses, 200);
}

// A body from the file's start whose last line holds the pattern, with
// the first buffer-full of the file ending in the given bytes: found when
// all its lines are shown (if the case says so), never with one line less.
// The first line's length moves the end over every place in a 16-byte block.
TEST(MessageSearchTest, LinesAtTheEndOfTheBuffer) {
  struct Case {
    const char* name;
    std::string beforeEnd;
    std::string afterEnd;
    bool hit;
  };
  const Case cases[] = {
      {"CR LF split by the end", "x\r", "\nneedle\r\n", true},
      {"lone CR last", "x\r", "needle\r\n", true},
      {"lone CR last, CR LF next", "x\r", "\r\nneedle\r\n", true},
      {"LF last", "x\n", "needle\r\n", true},
      {"line across the end", "xxnee", "dle\r\n", true},
      {"ends by column 255 across the end", std::string(249, 'x') + "nee", "dle\r\n", true},
      {"ends past column 255 across the end", std::string(250, 'x') + "nee", "dle\r\n", false},
      {"0x1A first after the end", "x\r\n", "\x1Aneedle\r\n", false},
  };
  TempDir dir;
  const std::string pattern = "NEEDLE";
  const SkipTable table = BuildSkipTable(pattern);
  for (const Case& c : cases) {
    for (size_t shift = 0; shift < 16; ++shift) {
      SCOPED_TRACE(::testing::Message() << c.name << ", shift " << shift);
      std::string bytes(40 + shift, '.');
      bytes += "\r\n";
      while (bytes.size() + 102 + c.beforeEnd.size() <= MessageFile::kBufferSize) {
        bytes += std::string(98, '.') + "\r\n";
      }
      bytes += std::string(MessageFile::kBufferSize - bytes.size() - c.beforeEnd.size() - 2, '.');
      bytes += "\r\n" + c.beforeEnd + c.afterEnd;
      ASSERT_EQ(bytes.size(), MessageFile::kBufferSize + c.afterEnd.size());
      WriteFile(dir.Path("edge.msg"), bytes);
      MessageFile file;
      ASSERT_TRUE(file.Open(dir.Path("edge.msg")));
      int32_t lines = 0;
      for (; !file.AtEnd(); ++lines) file.SkipLine();
      for (const int32_t shown : {lines, lines - 1}) {
        MessageFile fresh;
        ASSERT_TRUE(fresh.Open(dir.Path("edge.msg")));
        MessageEntry entry;
        entry.bodyLines = shown;
        EXPECT_EQ(ScanMessage(entry, fresh, pattern, table), c.hit && shown == lines) << shown;
      }
    }
  }
}

}  // namespace
}  // namespace tamrix::testing
