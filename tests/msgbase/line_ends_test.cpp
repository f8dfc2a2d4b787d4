/*
 * Checks line-end counting and line-end bit masks against plain loops over single bytes. Model
 * works out the expected count, Counted puts the real call's result in the same form, and
 * ExpectAsModel compares the two from many starts, so that one text is tried in many alignments.
 * Fixed texts put line ends and stops at awkward places; seeded random ones add mixtures that
 * repeat on each run.
 */
#include "msgbase/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tamrix {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// What CountLineEndsToStop gives, byte by byte.
struct Count {
  int64_t ends;
  ptrdiff_t at;  // where p is left, from the start of the bytes
  bool stopped;
  bool operator==(const Count&) const = default;
};

// GoogleTest finds this by argument-dependent lookup to print a failed comparison, so it has to
// stay in the namespace of Count.
void PrintTo(const Count& c, std::ostream* out) {
  *out << "{" << c.ends << " ends, at " << c.at << (c.stopped ? ", stopped}" : "}");
}

Count Model(const std::string& bytes, size_t from, char mark) {
  // Only whole steps are counted. In a text of 3 * kLineStep + 4 bytes, start 1 leaves out the
  // last 3 bytes and start 4 leaves out none.
  const size_t steps = (bytes.size() - from) / kLineStep;
  const size_t limit = from + steps * kLineStep;
  Count count{0, static_cast<ptrdiff_t>(limit), false};
  for (size_t i = from; i < limit; ++i) {
    const char c = bytes[i];
    // The byte before is read even at the first position, so from must be at least 1. The end mark
    // stops the count anywhere, the other mark only at the start of a line.
    if (c == kEndOfFileMark || (c == mark && IsLineEnd(bytes[i - 1]))) {
      return {count.ends, static_cast<ptrdiff_t>(i), true};
    }
    // A CR LF pair counts once, at its CR, so CR CR LF gives 2. An LF whose CR lies just before
    // the start adds nothing.
    if (c == '\r' || (c == '\n' && bytes[i - 1] != '\r')) ++count.ends;
  }
  return count;
}

Count Counted(const std::string& bytes, size_t from, char mark) {
  const char* p = bytes.data() + from;
  bool stopped = false;
  const int64_t ends = CountLineEndsToStop(p, bytes.data() + bytes.size(), mark, stopped);
  return {ends, p - bytes.data(), stopped};
}

// Every start within two steps of the bytes' beginning against the model
// (ctest runs it on each vector implementation).
void ExpectAsModel(const std::string& bytes, char mark) {
  for (size_t from = 1; from <= 2 * kLineStep && from < bytes.size(); ++from) {
    ASSERT_EQ(Counted(bytes, from, mark), Model(bytes, from, mark)) << "from " << from;
  }
}

TEST(LineEndsTest, CountsToTheFirstStopAsTheModel) {
  const std::string filler(3 * kLineStep, 'x');
  const struct {
    const char* name;
    std::string bytes;
    char mark;
  } cases[] = {
      {"no line end", filler, '\x0C'},
      {"CR LF pairs",
       "\n" + std::string(100, 'a') +
           [] {
             std::string s;
             for (int i = 0; i < 60; ++i) s += "ab\r\n";
             return s;
           }(),
       '\x0C'},
      {"CR LF split over a step edge", "\n" + std::string(62, 'a') + "\r\n" + filler, '\x0C'},
      {"mark not at a line start", "\n" + std::string(70, 'a') + "\x0C" + filler, '\x0C'},
      {"mark after LF", "\n" + std::string(70, 'a') + "\n\x0C" + filler, '\x0C'},
      {"mark after a lone CR", "\n" + std::string(70, 'a') + "\r\x0C" + filler, '\x0C'},
      {"mark first after a line end before the start", "\n\x0C" + filler, '\x0C'},
      {"end mark", "\n" + std::string(90, 'a') + "\r\n\x1A" + filler, '\x0C'},
      {"end mark as the mark", "\n" + std::string(90, 'a') + "\r\r\n\x1A" + filler, '\x1A'},
      {"high mark", "\n" + std::string(90, 'a') + "\xC4\r\n\xC4" + filler, '\xC4'},
      {"stop in the last part step is not seen", "\n" + filler + "\r\n\x0C", '\x0C'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAsModel(c.bytes, c.mark);
  }
}

TEST(LineEndsTest, RandomMixesCountAsTheModel) {
  std::mt19937 random(7);
  const char bytes[] = {'\r', '\n', '\x0C', '\x1A', 'a', '\xC4', '\0'};
  for (int round = 0; round < 200; ++round) {
    std::string text(static_cast<size_t>(1 + random() % 400), 'a');
    // Mostly letters, so that stops are rare enough for long counts.
    for (char& c : text) {
      // Even rounds draw only CR, LF and 0x0C, so no 0x1A cuts their counts short.
      if (random() % 8 == 0) c = bytes[random() % (round % 2 == 0 ? 3 : 7)];
    }
    SCOPED_TRACE(round);
    ExpectAsModel(text, round % 3 == 0 ? '\x1A' : '\x0C');
  }
}

// The bits of a few steps at once, against the bytes one at a time, from
// starts that are not aligned (ctest runs it on each vector implementation).
TEST(LineEndsTest, TheBitsOfStepsMarkTheLineEnds) {
  std::mt19937 random(11);
  const char bytes[] = {'\r', '\n', '\x1A', '\x1D', '\x0B', 'a', '\xC4', '\0'};
  std::string text(5 * kLineStep, 'a');
  for (char& c : text) c = bytes[random() % sizeof(bytes)];
  // With the start below one step and at most four steps read, the reads end within the five steps
  // of text.
  for (size_t from = 0; from < kLineStep; from += 7) {
    for (int count = 1; count <= 4; ++count) {
      std::vector<uint64_t> bits(static_cast<size_t>(count));
      LineEndBitsOfSteps(text.data() + from, count, bits.data());
      for (size_t i = 0; i < static_cast<size_t>(count) * kLineStep; ++i) {
        const char c = text[from + i];
        const bool lineEnd = c == '\r' || c == '\n' || c == kEndOfFileMark;
        // The lowest bit stands for the first byte: byte kLineStep + 3 is bit 3 of bits[1].
        ASSERT_EQ((bits[i / kLineStep] >> (i % kLineStep) & 1) != 0, lineEnd)
            << "from " << from << ", byte " << i << " of " << count << " steps";
      }
    }
  }
}

}  // namespace
}  // namespace tamrix
